/*
 * Stops the caret blinking after a quiet spell. The constructor keeps the desktop's flash time
 * and, when it is above 0, filters the application's events and starts a single-shot timer whose
 * timeout sets the flash time to 0. Wake restores the flash time and restarts the timer.
 */
#include "platform/CaretBlink.h"

#include <QEvent>
#include <QGuiApplication>
#include <QStyleHints>

namespace noctiva::platform {

CaretBlink::CaretBlink(QObject* application, int blinkMs)
    : QObject(application), flashTime_(QGuiApplication::styleHints()->cursorFlashTime()) {
    rest_.setSingleShot(true);
    rest_.setInterval(blinkMs);
    QObject::connect(&rest_, &QTimer::timeout, this,
                     [] { QGuiApplication::styleHints()->setCursorFlashTime(0); });
    // With a desktop flash time of 0 nothing is filtered and the timer never starts, so the caret
    // stays steady.
    if (flashTime_ > 0) {
        application->installEventFilter(this);
        rest_.start();
    }
}

bool CaretBlink::blinking() const {
    return QGuiApplication::styleHints()->cursorFlashTime() > 0;
}

void CaretBlink::Wake() {
    if (!blinking()) {
        QGuiApplication::styleHints()->setCursorFlashTime(flashTime_);
    }
    rest_.start();
}

bool CaretBlink::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::MouseButtonPress:
        case QEvent::InputMethod:
            Wake();
            break;
        default:
            break;
    }
    // The event always goes on to its target; input only wakes the blink.
    return QObject::eventFilter(watched, event);
}

}  // namespace noctiva::platform
