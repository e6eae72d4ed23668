/*
 * Builds one word-wrapping label that fills the widget, which is kRows rows high. Show stores the
 * lines and puts them into the label's text and accessible name, with the tooltip set on the whole
 * widget. fits measures the wrapped text against that height.
 */
#include "app/report/VoidOfCourseLines.h"

#include <QLabel>

#include "platform/Fonts.h"

namespace noctiva::app {

VoidOfCourseLines::VoidOfCourseLines(QWidget* parent, int width, int rowHeight) : QWidget(parent) {
    setObjectName(QStringLiteral("VoidOfCourse"));
    resize(width, kRows * rowHeight);
    label_ = new QLabel(this);
    label_->setFont(platform::UiFont(8.25));
    label_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    label_->setWordWrap(true);
    // Runs after the resize, so the label's height is kRows times rowHeight, which fits() compares
    // against.
    label_->setGeometry(rect());
    // The tooltip is the whole widget's.
    label_->setAttribute(Qt::WA_TransparentForMouseEvents);
}

void VoidOfCourseLines::Show(const QStringList& lines, const QString& toolTip) {
    lines_ = lines;
    label_->setText(text());
    label_->setAccessibleName(text());
    setToolTip(toolTip);
    setAccessibleDescription(toolTip);
}

bool VoidOfCourseLines::fits() const {
    return label_->heightForWidth(label_->width()) <= label_->height();
}

}  // namespace noctiva::app
