#include "search/Process.h"

#include <QPainter>

#include "pictures.h"
#include "platform/Twips.h"

namespace noctiva::search {

namespace {

// The block restarts once its left edge reaches 113 1/3 pixels (1700 twips):
// from 0 it stands at 6 ... 108, from 2 at 2, 8 ... 110, so a sweep is 19 ticks.
constexpr double kRestartAt = platform::TwipsToFractionalPixels(1700);

// Paints the strip's image; nothing else is drawn on it.
class StripSurface : public QWidget {
  public:
    StripSurface(QWidget* parent, const QImage& image) : QWidget(parent), image_(image) {
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.drawImage(0, 0, image_);
    }

  private:
    const QImage& image_;
};

}  // namespace

Process::Process(QWidget* parent) : QWidget(parent) {
    resize(kWidth, kHeight);
    stripPicture_ = pictures::render(u"progress_strip", QSize(kStripWidth, kStripHeight));
    blockPicture_ = pictures::render(u"progress_block", QSize(kBlockWidth, kStripHeight));
    canvas_ = QImage(kStripWidth, kStripHeight, QImage::Format_ARGB32_Premultiplied);
    surface_ = new StripSurface(this, canvas_);
    surface_->setGeometry(1, 1, kStripWidth, kStripHeight);
    DrawEmptyStrip();
}

void Process::DrawEmptyStrip() {
    canvas_.fill(Qt::white);
    {
        QPainter p(&canvas_);
        p.drawImage(0, 0, stripPicture_);
    }
    // The corners take the colour of the panel face, so that they blend in.
    const QRgb face = palette().color(QPalette::Button).rgb();
    for (const QPoint corner :
         {QPoint(0, 0), QPoint(0, kStripHeight - 1), QPoint(kStripWidth - 1, 0),
          QPoint(kStripWidth - 1, kStripHeight - 1)}) {
        canvas_.setPixel(corner, face);
    }
    surface_->update();
}

void Process::ProgressReset() {
    DrawEmptyStrip();
}

void Process::ProgressPlay() {
    running_ = true;
}

void Process::ProgressStop() {
    running_ = false;
}

void Process::Advance() {
    if (running_) {
        Tick();
    }
}

void Process::Tick() {
    StripPos += kStep;
    if (StripPos >= kRestartAt) {
        StripPos = kRestartPos;
        DrawEmptyStrip();
    }
    {
        QPainter p(&canvas_);
        p.drawImage(StripPos, 0, blockPicture_);
    }
    surface_->update();
}

}  // namespace noctiva::search
