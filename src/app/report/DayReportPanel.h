#pragma once
// The day report on the left of the main window: the Moon with its phase
// shadow and the texts over it, the new and full moon instants, the Moon's
// position with the sign picture (or the ecliptic wheel with the Moon's
// marker), the sign glyph, the rising or falling Moon and the day quality.
//
// A view only: the main window computes the report and hands each value over
// in the order of the report's steps.

#include <QFrame>
#include <QImage>
#include <QPoint>
#include <QString>

#include <array>
#include <memory>

#include "app/report/DrawPhase.h"
#include "app/report/PanelParts.h"

class QLabel;

namespace noctiva::app {

class ShadowLabel;
class SkyFactsLines;
class VoidOfCourseLines;

class DayReportPanel : public QFrame {
    Q_OBJECT

  public:
    // Size of the panel in pixels; the window places it at (4, 39). The
    // Moon's rise, transit and set take the last kSkyHeight pixels, below
    // the picture.
    static constexpr int kSkyHeight = 46;
    static constexpr int kWidth = 192;
    // The void-of-course Moon's two rows take the kVoidHeight pixels below
    // those.
    static constexpr int kVoidHeight = 26;
    // The Moon's distance, the day's apsis and eclipses, under those.
    static constexpr int kSkyFactsHeight = 90;  // SkyFactsLines::kHeight
    static constexpr int kHeight = 484 + kSkyHeight + kVoidHeight + kSkyFactsHeight;

    explicit DayReportPanel(QWidget* parent = nullptr);
    ~DayReportPanel() override;

    // The lunar day number ("15").
    void SetLunarDay(const QString& text);
    // Draws the Moon of the phase angle in degrees (DrawPhase).
    void ShowPhase(float angle);
    // "Видимость Луны: 99 %".
    void SetVisibility(const QString& text);

    // The visual part of the ecliptic switch: the Moon's marker is visible
    // exactly while the display is on; switching it on paints the ecliptic
    // wheel under the Moon and sets the picture tag to "-1". Switching it off
    // leaves the wheel until the next ShowSignPicture.
    void SetEclipticOn(bool on);
    bool eclipticOn() const { return picture_->eclipticOn(); }
    // Puts the marker's centre on the circle of radius 800 twips around
    // (1360, 5430) twips of the picture: 0 degrees at the top, growing
    // clockwise. A longitude that is not a finite number leaves it in place.
    void PlaceEclipticMarker(float longitude);
    // Paints the picture of sign 1..12 under the Moon unless the picture tag
    // already names that sign; then the tag becomes the sign. Does nothing
    // for a sign out of range or while the ecliptic display is on (the wheel
    // stays).
    void ShowSignPicture(int sign);
    // "" at start, "-1" after the ecliptic wheel, else the sign index.
    QString pictureTag() const { return picture_->pictureTag(); }
    // How many times a sign picture has been painted.
    int signPaintCount() const { return picture_->signPaintCount(); }

    // The Moon's position in its sign ("12° 34' Овна"), also the tooltip of
    // the sign glyph.
    void SetPosition(const QString& text);
    // The glyph of sign 1..12; an empty caption for any other value.
    void SetSignGlyph(int sign);
    // Local date-time texts of the previous and next new and full moons.
    // Each label carries its instant (a local serial); a click hands it over.
    void SetEvents(const std::array<QString, 4>& texts, const std::array<double, 4>& instants);
    // Texts alone: a click on them does nothing.
    void SetEvents(const QString& prevNew, const QString& nextNew, const QString& prevFull,
                   const QString& nextFull);
    // The phase text; its lines may be joined by CR LF.
    void SetPhaseText(const QString& text);
    // 1: the rising Moon icon, 2: the falling one; any other value hides both.
    void SetRising(int vn);
    // "День тепла".
    void SetQuality(const QString& text);
    // The Moon's rise, upper transit and set at the place, one per line
    // (core::MoonDayLines); a line too wide for the panel ends in "…", its
    // tooltip and accessible name being the whole line.
    void SetMoonSky(const QString& lines);

    // Captions of the yellow copies.
    QString lunarDayText() const;
    QString visibilityText() const;
    QString positionText() const;
    QString phaseText() const;
    QString qualityText() const;
    QString glyphText() const;
    // The lines under the picture, whole, as SetMoonSky was given them.
    QString moonSkyText() const;
    // The labels of those lines: rise, transit and set.
    const std::array<QLabel*, 3>& moonSkyLines() const { return sky_->lines(); }
    // 0 previous new moon, 1 next new moon, 2 previous full moon, 3 next full
    // moon; "" for any other index.
    QString eventText(int which) const;

    bool risingShown() const;
    bool fallingShown() const;
    bool markerShown() const;
    // The marker's centre in twips of the picture.
    QPoint markerCentre() const { return picture_->markerCentre(); }
    // The Moon picture as drawn, without the texts over it.
    QImage phaseImage() const { return moon_->phaseImage(); }

    // The parts, for the window's hover and colour handling and for tests.
    QWidget* reportPicture() const;
    QWidget* moonPicture() const;
    QWidget* marker() const;
    ShadowLabel* shadowLabel(const QString& yellowName) const;
    QLabel* eventLabel(int which) const;
    // The void-of-course Moon's lines, below the Moon's rise and set.
    VoidOfCourseLines* voidOfCourse() const { return voidOfCourse_; }
    // The distance, apsis and eclipse lines at the bottom.
    SkyFactsLines* skyFacts() const { return skyFacts_; }

  signals:
    // A click on one of the four event labels, with its caption.
    void eventClicked(double instant);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void AddEvents();

    QLabel* reportPicture_ = nullptr;  // the picture that the parts below lie on
    std::unique_ptr<ReportPicture> picture_;
    std::unique_ptr<MoonDisc> moon_;
    std::unique_ptr<SignLines> signLines_;
    std::unique_ptr<MoonSkyLines> sky_;
    VoidOfCourseLines* voidOfCourse_ = nullptr;
    SkyFactsLines* skyFacts_ = nullptr;
    std::array<QLabel*, 4> events_{};  // previous new, next new, previous full, next full
    QLabel* newMoonIcon_ = nullptr;
    QLabel* fullMoonIcon_ = nullptr;
};

}  // namespace noctiva::app
