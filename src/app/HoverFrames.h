#pragma once
// The hover frames: filled rectangles drawn behind a hovered button of the
// window. Frame 0 serves the top bar, 1 the category bar, 2 the month header
// and 3 the calendar page's commands.

#include <QFrame>
#include <QObject>
#include <array>

#include "app/SchemeColors.h"

namespace noctiva::app {

class HoverFrames : public QObject {
    Q_OBJECT
  public:
    static constexpr int kCount = 4;

    // Frame 0 starts on `window`, the others on `calendarPage`; the object
    // belongs to `window`.
    HoverFrames(QWidget* window, QWidget* calendarPage, const SchemeColors& scheme);

    // Puts frame `index` behind `target`, 3 pixels around it, in its container.
    void ShowFrame(QWidget* target, int index);
    // Moves the frames out of sight, keeping their size.
    void HideFrames();
    QFrame* frame(int index) const { return frames_[static_cast<size_t>(index)]; }

  private:
    std::array<QFrame*, kCount> frames_{};
};

}  // namespace noctiva::app
