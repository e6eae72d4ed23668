/*
 * Runs a single-shot half-second timer whose expiry deletes it and emits splashCanClose;
 * StartSplashClock starts it at most once.
 */
#include "app/WindowLife.h"

#include <QTimer>

namespace noctiva::app {

WindowLife::WindowLife(QObject* parent) : QObject(parent) {
    splashTimer_ = new QTimer(this);
    splashTimer_->setInterval(500);
    splashTimer_->setSingleShot(true);
    QObject::connect(splashTimer_, &QTimer::timeout, this, [this] {
        splashTimer_->deleteLater();
        // Null from here on, so StartSplashClock does nothing.
        splashTimer_ = nullptr;
        emit splashCanClose();
    });
}

void WindowLife::StartSplashClock() {
    if (splashTimer_ && !splashTimer_->isActive()) {
        splashTimer_->start();
    }
}

}  // namespace noctiva::app
