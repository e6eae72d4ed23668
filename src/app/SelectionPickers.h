#pragma once
// The four date and time pickers of the top bar as views of the selected
// instant: the day picker shows its day, the others its month, year and time
// of day. A change of the selection reaches them without a word back; a
// value the user sets in one of them becomes one command on the selection.

#include <QObject>

#include "core/TimeBase.h"

namespace noctiva::app {

class DatePicker;
class MonthPicker;
class Selection;

class SelectionPickers : public QObject {
    Q_OBJECT
  public:
    struct Pickers {
        DatePicker* day = nullptr;
        MonthPicker* month = nullptr;
        DatePicker* year = nullptr;
        DatePicker* time = nullptr;
    };

    SelectionPickers(Selection& selection, const Pickers& pickers, QObject* parent = nullptr);

    const Pickers& pickers() const { return pickers_; }

  private:
    // The selection moved: each picker whose value differs shows the new one.
    void Show(core::DateSerial v);

    Selection& selection_;
    Pickers pickers_;
};

// The instant `selected` with its day, month, year or hour and minute taken
// from what a picker holds; the day comes down to the month's last day where
// the month is shorter, the seconds stay.
core::DateSerial WithDayOf(core::DateSerial selected, int day);
core::DateSerial WithTimeOf(core::DateSerial selected, int hour, int minute);

}  // namespace noctiva::app
