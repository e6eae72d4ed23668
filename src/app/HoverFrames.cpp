#include "app/HoverFrames.h"

#include "platform/Twips.h"

namespace noctiva::app {

using platform::TwipsToPixels;

HoverFrames::HoverFrames(QWidget* window, QWidget* calendarPage, const SchemeColors& scheme)
    : QObject(window) {
    for (size_t i = 0; i < Shape4.size(); ++i) {
        Shape4[i] = new QFrame(i == 0 ? window : calendarPage);
        Shape4[i]->setStyleSheet(QStringLiteral("QFrame{background:%1;border:1px solid %2;}")
                                     .arg(scheme.light.name(), scheme.dark.name()));
        Shape4[i]->resize(40, 20);
    }
}

void HoverFrames::ShowCur(QWidget* selOb, int index) {
    QFrame* frame = Shape4[static_cast<size_t>(index)];
    if (frame == nullptr || selOb == nullptr) {
        return;
    }
    if (frame->parentWidget() != selOb->parentWidget()) {
        frame->setParent(selOb->parentWidget());
    }
    frame->setGeometry(selOb->geometry().adjusted(-3, -3, 3, 3));
    frame->show();
    frame->stackUnder(selOb);
}

void HoverFrames::HideCur() {
    for (QFrame* frame : Shape4) {
        if (frame != nullptr) {
            frame->move(TwipsToPixels(-4335), TwipsToPixels(-675));
        }
    }
}

}  // namespace noctiva::app
