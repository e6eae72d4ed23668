#pragma once
// The tooltip of a calendar cell: the lunar days that begin and the signs the
// Moon enters on the cell's date, with their local times, one per line, then
// the Moon's rise, upper transit and set at the place. The text is made when
// the pointer asks for it (core::DayChangesText, core::MoonDayLines), so a
// rebuild of the month costs nothing more.

#include <QObject>
#include <QString>
#include <functional>
#include <string>
#include <vector>

#include "core/Spans.h"
#include "core/TimeBase.h"

namespace noctiva::app {

class CalendarPage;
class Selection;

class DayChangesTips : public QObject {
    Q_OBJECT
  public:
    DayChangesTips(CalendarPage& calendar, Selection& selection, const core::ZoneSource& zone,
                   QObject* parent = nullptr);

    // The tooltip of cell 0..41 of the month shown: the changes, then the
    // Moon's rise, upper transit and set at the place; "" for a cell without
    // a day.
    QString textOf(int index) const;
    // The place and how lunar days are counted (by age, at the zone's city,
    // until set).
    void SetSky(core::LunarDayRule rule) { rule_ = std::move(rule); }
    // Whether the hover balloon shows a cell's note now: the cell's tooltip
    // then stays away, so that it never covers the balloon's title.
    void setBalloonShown(std::function<bool()> shown) { balloonShown_ = std::move(shown); }
    // More lines of a date, after the Moon's rise and set ("" for none).
    using DateLines = std::function<std::string(int year, int month, int day)>;
    void AddLines(DateLines lines) { moreLines_.push_back(std::move(lines)); }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    CalendarPage& calendar_;
    Selection& selection_;
    const core::ZoneSource& zone_;
    core::LunarDayRule rule_;
    std::function<bool()> balloonShown_;
    std::vector<DateLines> moreLines_;
};

}  // namespace noctiva::app
