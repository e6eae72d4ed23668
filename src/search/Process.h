#pragma once
// The progress strip: shows that a long operation runs without knowing how
// far it has come. A block moves along the strip by 6 pixels at each sign of
// progress (the operation sends one at most every 50 ms), leaving a growing
// bar behind it, and starts again near the left end once it nears the right
// end.

#include <QImage>
#include <QWidget>

namespace noctiva::search {

class Process : public QWidget {
    Q_OBJECT
  public:
    static constexpr int kWidth = 155;  // outer size of the control
    static constexpr int kHeight = 15;
    static constexpr int kStripWidth = 150;  // the strip drawn inside, at (1, 1)
    static constexpr int kStripHeight = 13;
    static constexpr int kBlockWidth = 38;
    static constexpr int kStep = 6;        // pixels per tick
    static constexpr int kRestartPos = 2;  // where a new sweep begins
    static constexpr int kTickMs = 50;     // the least time between two signs of progress

    explicit Process(QWidget* parent = nullptr);

    // Clears the drawing to the empty strip; the block position is kept.
    void ProgressReset();
    // Lets the signs of progress move the block, from the kept position.
    void ProgressPlay();
    // Stops the block; the drawing stays as it is.
    void ProgressStop();
    // A sign of progress: one step while playing, nothing otherwise.
    void Advance();

    // One step of the animation.
    void Tick();

    bool running() const { return running_; }
    // The left edge of the block on the strip, in pixels.
    int stripPos() const { return StripPos; }
    // What the strip shows now (150 × 13).
    const QImage& strip() const { return canvas_; }

  private:
    void DrawEmptyStrip();

    QWidget* surface_ = nullptr;  // the strip's surface, showing canvas_
    bool running_ = false;        // between ProgressPlay and ProgressStop
    QImage stripPicture_;         // the empty strip picture
    QImage blockPicture_;         // the moving block picture
    QImage canvas_;               // what has been drawn on the strip so far
    int StripPos = 0;
};

}  // namespace noctiva::search
