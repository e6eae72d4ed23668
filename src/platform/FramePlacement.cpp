#include "platform/FramePlacement.h"

#include <QEvent>
#include <QGuiApplication>
#include <QWidget>
#include <QWindow>

namespace noctiva::platform {

namespace {

// How long after a show the window follows its frame at most, how often it
// looks, how many looks find it in place before it stops (the window manager
// takes a moment to carry out a move), and how many times at most it moves
// itself (a window manager that keeps the window elsewhere is not fought).
constexpr int kSettleMs = 2000;
constexpr int kPollMs = 20;
constexpr int kLooksInPlace = 3;
constexpr int kMostCorrections = 4;

}  // namespace

QMargins FrameMargins(const QWidget* window) {
    if (window == nullptr || !window->isWindow()) {
        return {};
    }
    const QWindow* handle = window->windowHandle();
    if (handle != nullptr && handle->handle() != nullptr) {
        return handle->frameMargins();
    }
    const QRect outer = window->frameGeometry();
    const QRect inner = window->geometry();
    return {inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
            outer.bottom() - inner.bottom()};
}

void BringForward(QWidget* window) {
    if (window == nullptr) {
        return;
    }
    // The compositor does not tell a client that its window was minimised:
    // a window that is not the active one may be out of sight.
    if (QGuiApplication::platformName().startsWith(QLatin1String("wayland")) &&
        !window->isActiveWindow()) {
        window->hide();
    }
    window->showNormal();
    window->raise();
    window->activateWindow();
}

QRect ClientRectForOuter(QPoint outerTopLeft, QSize client, const QMargins& frame) {
    return {outerTopLeft + QPoint(frame.left(), frame.top()), client};
}

OuterPlacement::OuterPlacement(QWidget* window, const QWidget* like, Rule outerTopLeft)
    : QObject(window), window_(window), like_(like), rule_(std::move(outerTopLeft)) {
    poll_.setInterval(kPollMs);
    QObject::connect(&poll_, &QTimer::timeout, this, [this] { check(); });
    window_->installEventFilter(this);
}

void OuterPlacement::Place() {
    const QMargins own = window_->isVisible() ? FrameMargins(window_) : QMargins();
    const bool framed = !own.isNull();
    const QMargins frame = framed ? own : FrameMargins(like_);
    const QSize outer = window_->size().grownBy(frame);
    const QRect wanted = ClientRectForOuter(rule_(outer), window_->size(), frame);
    if (window_->geometry() != wanted) {
        window_->setGeometry(wanted);  // the client rectangle: no frame guessed by the toolkit
    }
}

void OuterPlacement::check() {
    const bool late = since_.isValid() && since_.elapsed() > kSettleMs;
    if (late || corrections_ >= kMostCorrections || inPlace_ >= kLooksInPlace) {
        poll_.stop();
        return;
    }
    if (FrameMargins(window_).isNull()) {
        return;  // not framed yet (or never: no window manager)
    }
    const QRect before = window_->geometry();
    Place();
    if (window_->geometry() != before) {
        ++corrections_;
        inPlace_ = 0;
    } else {
        ++inPlace_;
    }
}

bool OuterPlacement::eventFilter(QObject* watched, QEvent* event) {
    if (watched == window_) {
        switch (event->type()) {
            case QEvent::Show:
                corrections_ = 0;
                inPlace_ = 0;
                since_.start();
                Place();
                poll_.start();
                break;
            case QEvent::Hide:
                poll_.stop();
                break;
            default:
                break;
        }
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace noctiva::platform
