#include "app/report/VoidOfCourseLines.h"

#include <QLabel>

#include "platform/Fonts.h"

namespace noctiva::app {

VoidOfCourseLines::VoidOfCourseLines(QWidget* parent, int width, int rowHeight) : QWidget(parent) {
    setObjectName(QStringLiteral("VoidOfCourse"));
    resize(width, kRows * rowHeight);
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        auto* row = new QLabel(this);
        row->setObjectName(QStringLiteral("VoidOfCourse%1").arg(i));
        row->setFont(platform::UiFont(8.25));
        row->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
        row->setGeometry(0, static_cast<int>(i) * rowHeight, width, rowHeight);
        // The tooltip is the whole widget's.
        row->setAttribute(Qt::WA_TransparentForMouseEvents);
        rows_[i] = row;
    }
}

void VoidOfCourseLines::Show(const QStringList& lines, const QString& toolTip) {
    lines_ = lines;
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        const auto at = static_cast<qsizetype>(i);
        QLabel* row = rows_[i];
        const QString text = at < lines.size() ? lines[at] : QString();
        row->setText(row->fontMetrics().elidedText(text, Qt::ElideRight, row->width()));
        row->setAccessibleName(text);
    }
    setToolTip(toolTip);
    setAccessibleDescription(toolTip);
}

}  // namespace noctiva::app
