#pragma once
// The tooltip of a calendar cell: the lunar days that begin and the signs the
// Moon enters on the cell's date, with their local times, one per line. The
// text is made when the pointer asks for it (core::DayChangesText), so a
// rebuild of the month costs nothing more.

#include <QObject>
#include <QString>

#include "core/TimeBase.h"

namespace noctiva::app {

class CalendarPage;
class Selection;

class DayChangesTips : public QObject {
    Q_OBJECT
  public:
    DayChangesTips(CalendarPage& calendar, Selection& selection, const core::ZoneSource& zone,
                   QObject* parent = nullptr);

    // The tooltip of cell 0..41 of the month shown: "" for a cell without a
    // day or a date without a change.
    QString textOf(int index) const;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    CalendarPage& calendar_;
    Selection& selection_;
    const core::ZoneSource& zone_;
};

}  // namespace noctiva::app
