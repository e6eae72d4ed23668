#pragma once
// Placing a top-level window by its outer rectangle, frame included, while the
// window manager frames it.

#include <QElapsedTimer>
#include <QMargins>
#include <QObject>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QTimer>

#include <functional>

class QWidget;

namespace noctiva::platform {

// How far a top-level window's frame reaches past its client area on each
// side; none when the window has no frame or the window manager has not
// framed it yet.
QMargins FrameMargins(const QWidget* window);

// Brings a hidden or minimised top-level window back to the front, normal
// size. Where a client cannot lift its own window out of the minimised state
// (Wayland, which does not even say that a window was minimised), a window
// that is not the active one is mapped afresh, then asks for the focus
// through whatever activation the platform offers.
void BringForward(QWidget* window);

// The client rectangle of a window of client size `client` whose outer
// rectangle, `frame` wider on each side, has its top-left corner at
// `outerTopLeft`.
QRect ClientRectForOuter(QPoint outerTopLeft, QSize client, const QMargins& frame);

// Keeps a top-level window's outer rectangle where `outerTopLeft` wants it
// (given the outer size, it answers the outer top-left corner). The frame
// comes from the window manager: on X11 its size is known only some time
// after the window is mapped. Until then the window is placed as if its frame
// were like `like`'s (a framed window of ours, normally the same frame, so the
// window does not jump); for a short while after each show it is placed again
// as soon as its own frame is known and differs. A move by the user after
// that is left alone. A child of the window, which owns it.
class OuterPlacement : public QObject {
  public:
    using Rule = std::function<QPoint(QSize outerSize)>;
    OuterPlacement(QWidget* window, const QWidget* like, Rule outerTopLeft);

    // Places the window now (also when its size has changed).
    void Place();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void check();

    QWidget* window_;
    const QWidget* like_;
    Rule rule_;
    QTimer poll_;
    QElapsedTimer since_;
    int corrections_ = 0;
    int inPlace_ = 0;  // looks in a row that found the window in place
};

}  // namespace noctiva::platform
