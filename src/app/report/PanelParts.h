#pragma once
// The parts of the day report panel, each with the widgets and state of what
// it shows: the large picture (background, sign picture or ecliptic wheel with
// its marker), the Moon with its phase and the texts over it, the lines about
// the sign (position, glyph, rising or falling Moon, day quality), and the
// Moon's rise, transit and set below the picture.

#include <QImage>
#include <QPoint>
#include <QString>

#include <array>

#include <QSize>
#include <QStringView>

class QLabel;
class QWidget;

namespace noctiva::app {

class ShadowLabel;

// A picture of the program's set as a label at `pos`, with its tooltip.
QLabel* PictureLabel(QWidget* parent, QStringView name, QPoint pos, QSize size,
                     const QString& toolTip);

// The black picture with the background, into which the sign picture or the
// ecliptic wheel is painted, and the wheel's marker.
class ReportPicture {
  public:
    // The picture lies on `panel`; the marker is added later (AddMarker), so
    // that it lies over everything else on the picture.
    explicit ReportPicture(QWidget* panel);

    QLabel* label() const { return label_; }
    void AddMarker();

    void SetEclipticOn(bool on);
    bool eclipticOn() const { return eclipticOn_; }
    void PlaceEclipticMarker(float longitude);
    void ShowSignPicture(int sign);
    QString pictureTag() const { return pictureTag_; }
    int signPaintCount() const { return signPaintCount_; }
    QPoint markerCentre() const { return markerCentre_; }
    QLabel* marker() const { return marker_; }

  private:
    void paintLargePicture(const QImage& picture);

    QLabel* label_ = nullptr;   // background, sign picture or wheel, the controls below
    QLabel* marker_ = nullptr;  // the Moon on the ecliptic wheel
    QImage background_;         // the bare background, to restore under a new picture
    QString pictureTag_;
    int signPaintCount_ = 0;
    bool eclipticOn_ = false;
    QPoint markerCentre_;
};

// The Moon with its phase shadow, and the texts over it: the caption, the
// lunar day, the visibility and the phase text.
class MoonDisc {
  public:
    // Everything lies on `picture`.
    explicit MoonDisc(QWidget* picture);

    void ShowPhase(float angle);
    void SetPhaseText(const QString& text);
    QLabel* picture() const { return picture_; }
    // The disc with its phase, as shown.
    QImage phaseImage() const;

    ShadowLabel* caption = nullptr;
    ShadowLabel* lunarDay = nullptr;
    ShadowLabel* visibility = nullptr;
    ShadowLabel* phase = nullptr;

  private:
    QLabel* picture_ = nullptr;
    QImage disc_;
};

// The Moon's position above the sign picture, and the bottom row: the rising
// or falling Moon, the day quality and the sign glyph.
class SignLines {
  public:
    // The position; the bottom row comes with AddBottomRow.
    explicit SignLines(QWidget* picture);
    void AddBottomRow(QWidget* picture);

    void SetPosition(const QString& text);
    void SetSignGlyph(int sign);
    void SetRising(int vn);

    ShadowLabel* position = nullptr;
    ShadowLabel* glyph = nullptr;
    ShadowLabel* quality = nullptr;
    QLabel* risingIcon = nullptr;
    QLabel* fallingIcon = nullptr;
};

// The Moon's rise, transit and set below the picture, one line each.
class MoonSkyLines {
  public:
    static constexpr int kRows = 3;
    // The lines lie on `panel`, below the picture.
    explicit MoonSkyLines(QWidget* panel);

    void SetLines(const QString& lines);
    QString text() const;
    const std::array<QLabel*, kRows>& lines() const { return lines_; }

  private:
    std::array<QLabel*, kRows> lines_{};
    std::array<QString, kRows> texts_;  // their whole texts
};

}  // namespace noctiva::app
