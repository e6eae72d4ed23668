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
    // A row is a line of the font, at least kRowHeight.
    const auto scaled = [this](int pixels) { return platform::ScaledPixels(this, pixels); };
    const int width = scaled(width_);
    const int unit = std::max(scaled(kRowHeight), rows_.front()->fontMetrics().lineSpacing());
    const int total = std::max(1, scaled(kHeight) / unit);
    int row = 0;
    for (qsizetype i = 0; i < lines.size() && row < total && row < kRows; ++i) {
        const QString& text = lines[i];
        QLabel* label = rows_[static_cast<size_t>(row)];
        label->setWordWrap(true);
        const auto heightOf = [label, width](const QString& t) {
            label->setText(t);
            return label->heightForWidth(width);
        };
        const int needed = std::max(1, (heightOf(text) + unit - 1) / unit);
        const int after = static_cast<int>(lines.size() - i - 1);
        const int span = std::clamp(std::min(needed, total - row - after), 1, total - row);
        QString shown = text;
        if (span < needed) {
            // Shortened until its wrapped lines fit the rows it has.
            const QFontMetrics metrics = label->fontMetrics();
            for (int room = span * width - width / 4; room > 0; room -= width / 10) {
                shown = metrics.elidedText(text, Qt::ElideRight, room);
                if (heightOf(shown) <= span * unit) {
                    break;
                }
            }
        }
        label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        label->setGeometry(0, row * unit, width, span * unit);
        label->setText(shown);
        label->setToolTip(shown == text ? kToolTip : text);
        label->setAccessibleName(text);
        label->show();
        row += span;
    }
}

}  // namespace noctiva::app
