#include "app/report/SkyFactsLines.h"

#include <QLabel>
#include <algorithm>

#include "platform/Fonts.h"
#include "platform/LayoutScale.h"

namespace noctiva::app {

namespace {

const QString kToolTip = QStringLiteral("Расстояние до Луны, перигей и апогей, затмения");

}  // namespace

SkyFactsLines::SkyFactsLines(QWidget* parent, int width) : QWidget(parent), width_(width) {
    setObjectName(QStringLiteral("SkyFacts"));
    setFixedSize(width, kHeight);
    for (int i = 0; i < kRows; ++i) {
        auto* row = new QLabel(this);
        row->setObjectName(QStringLiteral("SkyFact%1").arg(i));
        row->setFont(platform::UiFont(8.25));
        row->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
        row->hide();
        rows_.push_back(row);
    }
}

void SkyFactsLines::SetLines(const QStringList& lines) {
    lines_ = lines;
    for (QLabel* label : rows_) {
        label->hide();
        label->clear();
    }
    // A line wider than a row takes as many rows as it needs while the
    // lines after it keep one each; what still does not fit is cut with "…".
    const auto scaled = [this](int pixels) { return platform::ScaledPixels(this, pixels); };
    const int width = scaled(width_);
    int row = 0;
    for (qsizetype i = 0; i < lines.size() && row < kRows; ++i) {
        const QString& text = lines[i];
        QLabel* label = rows_[static_cast<size_t>(row)];
        const QFontMetrics metrics = label->fontMetrics();
        const int needed = std::max(
            1, metrics.boundingRect(QRect(0, 0, width, 10000), Qt::TextWordWrap, text).height() /
                   std::max(1, metrics.lineSpacing()));
        const int after = static_cast<int>(lines.size() - i - 1);
        const int span = std::clamp(std::min(needed, kRows - row - after), 1, kRows - row);
        QString shown = text;
        if (span < needed) {
            // About the room of `span` rows, less a margin for the wrapping.
            shown = metrics.elidedText(text, Qt::ElideRight, span * width - width / 4);
        }
        label->setGeometry(0, scaled(row * kRowHeight), width, scaled(span * kRowHeight));
        label->setWordWrap(span > 1);
        label->setText(shown);
        label->setToolTip(shown == text ? kToolTip : text);
        label->setAccessibleName(text);
        label->show();
        row += span;
    }
}

}  // namespace noctiva::app
