/*
 * Frames with the scheme's light fill and dark border, shown behind whatever widget the pointer is
 * on. The frame at index 0 starts on the window and the others start on the calendar page.
 * ShowFrame moves a frame to the target's parent, around and under the target. HideFrames moves
 * every frame off to negative coordinates.
 */
#include "app/HoverFrames.h"

#include "platform/Twips.h"

namespace noctiva::app {

using platform::TwipsToPixels;

HoverFrames::HoverFrames(QWidget* window, QWidget* calendarPage, const SchemeColors& scheme)
    : QObject(window) {
    for (size_t i = 0; i < frames_.size(); ++i) {
        frames_[i] = new QFrame(i == 0 ? window : calendarPage);
        frames_[i]->setStyleSheet(QStringLiteral("QFrame{background:%1;border:1px solid %2;}")
                                      .arg(scheme.light.name(), scheme.dark.name()));
        frames_[i]->resize(40, 20);
    }
}

void HoverFrames::ShowFrame(QWidget* target, int index) {
    QFrame* frame = frames_[static_cast<size_t>(index)];
    if (frame == nullptr || target == nullptr) {
        return;
    }
    // The frame is moved to the target's parent, so its geometry is in the same coordinates as the
    // target's.
    if (frame->parentWidget() != target->parentWidget()) {
        frame->setParent(target->parentWidget());
    }
    // Three pixels larger on each side, with the target stacked above it: for example, a 20×10
    // target gets a 26×16 frame that shows as a border.
    frame->setGeometry(target->geometry().adjusted(-3, -3, 3, 3));
    frame->show();
    frame->stackUnder(target);
}

void HoverFrames::HideFrames() {
    for (QFrame* frame : frames_) {
        if (frame != nullptr) {
            // The frames are not hidden but moved to negative coordinates left of and above their
            // parent's origin, with the position given in twips.
            frame->move(TwipsToPixels(-4335), TwipsToPixels(-675));
        }
    }
}

}  // namespace noctiva::app
