/*
 * Keeps a fixed-size window on its screen. FitToScreen is the pure sizing rule. ScreenFit applies
 * that rule to one window: Fit asks for the size, wraps the window's children into a scroll area
 * on the first overflow, fixes the window's size and pulls it back onto the available area. The
 * event filter runs Fit again once the frame margins become known or change. A screenChanged
 * connection, made once the native window exists, does the same after a move to another screen.
 * Focus changes scroll the newly focused widget into view.
 */
#include "app/ScreenFit.h"

#include <QApplication>
#include <QEvent>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QWidget>
#include <QWindow>
#include <algorithm>

namespace noctiva::app {

// Example: an available area of 1000×700 with a frame of 8,30,8,8 leaves 984×662. Content of
// 900×800 overflows vertically only, and 900+17 still fits, so the result is 917×662 with
// scrolling.
FittedWindow FitToScreen(QSize content, QMargins frame, QRect available, int scrollBar) {
    const int maxWidth = available.width() - frame.left() - frame.right();
    const int maxHeight = available.height() - frame.top() - frame.bottom();
    bool vertical = content.height() > maxHeight;
    bool horizontal = content.width() > maxWidth;
    if (!vertical && !horizontal) {
        return {content, false};
    }
    // A scroll bar takes room that the other direction may then lack.
    if (vertical && content.width() + scrollBar > maxWidth) {
        horizontal = true;
    }
    if (horizontal && content.height() + scrollBar > maxHeight) {
        vertical = true;
    }
    const int width = std::min(content.width() + (vertical ? scrollBar : 0), maxWidth);
    const int height = std::min(content.height() + (horizontal ? scrollBar : 0), maxHeight);
    // The floor of 1 keeps the size positive when the frame alone is larger than the available
    // area.
    return {QSize(std::max(width, 1), std::max(height, 1)), true};
}

// The size is read once, here, so the window must already have its final fixed size; later changes
// to it are not seen.
ScreenFit::ScreenFit(QWidget* window) : QObject(window), window_(window), content_(window->size()) {
    window_->installEventFilter(this);
    connect(qApp, &QApplication::focusChanged, this,
            [this](QWidget*, QWidget* now) { FocusChanged(now); });
}

void ScreenFit::Fit() {
    QScreen* screen = window_->screen();
    if (!screen) {
        return;
    }
    // windowHandle is null until the native window exists; the flag makes the screenChanged
    // connection happen only once.
    if (!screenWatched_ && window_->windowHandle()) {
        screenWatched_ = true;
        connect(window_->windowHandle(), &QWindow::screenChanged, this, [this] { Fit(); });
    }
    // Kept so that eventFilter can tell when the window manager reports different margins.
    frame_ = window_->windowHandle() ? window_->windowHandle()->frameMargins() : QMargins();
    const int scrollBar = window_->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    const FittedWindow fitted =
        FitToScreen(content_, frame_, screen->availableGeometry(), scrollBar);
    // A window that fits and was never wrapped is left untouched. Once wrapped, the scroll area
    // stays, and the window returns to its content size.
    if (!fitted.scrolls && !area_) {
        return;
    }
    if (!area_) {
        Wrap();
    }
    if (window_->size() != fitted.client) {
        window_->setFixedSize(fitted.client);
    }
    area_->setGeometry(window_->rect());
    if (!fitted.scrolls) {
        return;
    }
    // A window as large as the screen lies on it whole, where it opened.
    const QRect available = screen->availableGeometry();
    const QRect outer = QRect(window_->pos(), fitted.client).marginsAdded(frame_);
    QPoint corner = outer.topLeft();
    // The max keeps the clamp range non-empty. On a 1280-wide area, a 1300-wide outer rectangle
    // gets an upper bound of max(0, -20) = 0, so its left edge wins.
    corner.setX(std::clamp(corner.x(), available.left(),
                           std::max(available.left(), available.right() + 1 - outer.width())));
    corner.setY(std::clamp(corner.y(), available.top(),
                           std::max(available.top(), available.bottom() + 1 - outer.height())));
    if (corner != outer.topLeft()) {
        window_->move(corner);
    }
}

void ScreenFit::Wrap() {
    area_ = new QScrollArea(window_);
    area_->setFrameShape(QFrame::NoFrame);
    area_->setFocusPolicy(Qt::NoFocus);  // the keyboard walk stays as it was
    area_->setObjectName(QStringLiteral("windowScroll"));
    auto* content = new QWidget;  // owned by the scroll area below
    content->setFixedSize(content_);
    content->setMouseTracking(window_->hasMouseTracking());
    // The children keep their places and their stacking order; those that
    // were hidden stay hidden.
    const QObjectList children = window_->children();
    for (QObject* child : children) {
        auto* w = qobject_cast<QWidget*>(child);
        if (!w || w == area_ || w->isWindow()) {
            continue;
        }
        // Only a child hidden on purpose stays hidden. setParent hides every widget it moves, so
        // visibility must be set again afterwards.
        const bool hidden = w->isHidden() && w->testAttribute(Qt::WA_WState_ExplicitShowHide);
        const QPoint at = w->pos();
        w->setParent(content);
        w->move(at);
        w->setVisible(!hidden);
    }
    area_->setWidget(content);
    // Both bars feed one signal, so listeners learn of any scroll.
    connect(area_->horizontalScrollBar(), &QScrollBar::valueChanged, this, &ScreenFit::scrolled);
    connect(area_->verticalScrollBar(), &QScrollBar::valueChanged, this, &ScreenFit::scrolled);
    // The window's own background goes on under the content.
    area_->viewport()->setAutoFillBackground(false);
    content->setAutoFillBackground(false);
    area_->setGeometry(window_->rect());
    area_->setVisible(true);
}

void ScreenFit::FocusChanged(QWidget* now) {
    // Only widgets inside the scrolled content are brought into view, with an 8-pixel margin.
    if (area_ && now && area_->widget() && area_->widget()->isAncestorOf(now)) {
        area_->ensureWidgetVisible(now, 8, 8);
    }
}

bool ScreenFit::eventFilter(QObject* watched, QEvent* event) {
    if (watched == window_) {
        const QEvent::Type type = event->type();
        // The window manager tells the frame only once the window is shown.
        if ((type == QEvent::Show || type == QEvent::Move || type == QEvent::WindowActivate) &&
            window_->windowHandle() && window_->windowHandle()->frameMargins() != frame_) {
            Fit();
        }
    }
    // The event is never consumed; the window still receives it.
    return QObject::eventFilter(watched, event);
}

}  // namespace noctiva::app
