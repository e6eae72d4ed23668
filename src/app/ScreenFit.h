#pragma once
// Keeps the fixed-size main window within its screen: where the window, its
// frame included, would be wider or taller than the screen's available
// area, its content goes into a scroll area that fills what the screen
// offers, and the keyboard focus scrolls into view. Where it fits, nothing
// changes.

#include <QMargins>
#include <QObject>
#include <QRect>
#include <QSize>

class QScrollArea;
class QWidget;

namespace noctiva::app {

struct FittedWindow {
    QSize client;          // the window's size without its frame
    bool scrolls = false;  // the content no longer fits and scrolls
};

// The client size of a window whose content is `content` pixels and whose
// frame takes `frame`, on a screen area of `available`; a scroll bar is
// `scrollBar` pixels wide and takes its place where it is needed.
FittedWindow FitToScreen(QSize content, QMargins frame, QRect available, int scrollBar);

class ScreenFit : public QObject {
    Q_OBJECT
  public:
    // `window` has its fixed size and all its children.
    explicit ScreenFit(QWidget* window);

    // Fits the window to the screen it is on (or will open on); again when
    // the window learns its frame or moves to another screen.
    void Fit();
    // The scroll area, once the window needed one.
    QScrollArea* scrollArea() const { return area_; }

  signals:
    // The content scrolled: what was placed beside it no longer is.
    void scrolled();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void Wrap();
    void FocusChanged(QWidget* now);

    QWidget* window_;
    QSize content_;  // the window's own fixed size: the whole layout
    QMargins frame_;
    QScrollArea* area_ = nullptr;  // a child of the window, once it needs one
    bool screenWatched_ = false;
};

}  // namespace noctiva::app
