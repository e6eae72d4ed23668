#pragma once
// The marks of the month grid for eclipses, perigee, apogee and supermoons:
// a thin strip along a day cell's left edge, its upper half for an eclipse
// (solid when the place sees it, dotted when it does not), its lower half
// for a perigee, an apogee or a supermoon. The marks of a month come from
// core::MonthDayMarks, kept for the month, place and rule last shown; the
// cell's tooltip gains the day's facts (core::ComputeDaySky).

#include <QObject>
#include <QString>
#include <array>
#include <optional>

#include "app/CalendarPage.h"
#include "core/DaySky.h"
#include "core/Place.h"
#include "core/TimeBase.h"

namespace noctiva::app {

class SkyMarkStrip;

class SkyMarks : public QObject {
    Q_OBJECT
  public:
    SkyMarks(CalendarPage& calendar, const core::ZoneSource& zone, QObject* parent = nullptr);

    // The place and the supermoon rule; the grid's marks follow at once.
    void SetSky(const core::Place& place, core::SupermoonRule rule);
    // Marks the cells of the month the grid shows (after each build).
    void Show(int year, int month);

    // The day's apsis, eclipse and supermoon lines for a cell's tooltip, one
    // per line; "" for a day without them.
    QString TipLines(int year, int month, int day) const;
    // What the strip of cell 0..41 shows: "" for none, else the parts
    // joined by "+": "eclipse", "eclipse-unseen", "perigee", "apogee",
    // "supermoon", "micromoon".
    QString markOf(int index) const;
    // How many months were computed (the cache's misses), for tests.
    int computedMonths() const { return computed_; }

  private:
    struct Key {
        int year = 0;
        int month = 0;
        double latitude = 0;
        double longitude = 0;
        core::SupermoonRule rule = core::SupermoonRule::Off;
        bool operator==(const Key&) const = default;
    };
    const std::array<core::DayMark, 31>& MarksOf(int year, int month);

    CalendarPage& calendar_;
    const core::ZoneSource& zone_;
    core::Place place_;
    core::SupermoonRule rule_ = core::SupermoonRule::Off;
    std::optional<Key> cachedKey_;
    std::array<core::DayMark, 31> cached_{};
    std::optional<std::pair<int, int>> shown_;  // year and month on the grid
    int computed_ = 0;
    // Each cell's strip, made at the first month shown (the cells stay).
    std::array<SkyMarkStrip*, CalendarPage::kCells> strips_{};
};

}  // namespace noctiva::app
