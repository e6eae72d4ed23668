/*
 * Connects the top-bar pickers to the Selection both ways. An edit in a picker becomes one Select
 * with a single field replaced. Selection::changed calls Show, which writes the value back into
 * the pickers with their signals blocked, so the update does not loop.
 */
#include "app/SelectionPickers.h"

#include <QSignalBlocker>
#include <algorithm>

#include "app/DatePickers.h"
#include "app/Navigation.h"
#include "app/Selection.h"

namespace noctiva::app {

// Example: selected 10 Feb 2023 at 14:05:30 with day 31 gives 28 Feb 2023 at 14:05:30.
core::DateSerial WithDayOf(core::DateSerial selected, int day) {
    const core::CivilTime c = core::CivilFromSerial(selected);
    return core::SerialFromCivil(c.year, c.month,
                                 std::clamp(day, 1, core::DaysInMonth(c.year, c.month)), c.hour,
                                 c.minute, c.second);
}

core::DateSerial WithTimeOf(core::DateSerial selected, int hour, int minute) {
    const core::CivilTime c = core::CivilFromSerial(selected);
    // Year, month, day and seconds come from the selection; only hour and minute come from the
    // picker.
    return core::SerialFromCivil(c.year, c.month, c.day, hour, minute, c.second);
}

SelectionPickers::SelectionPickers(Selection& selection, const Pickers& pickers, QObject* parent)
    : QObject(parent), selection_(selection), pickers_(pickers) {
    // Show also runs for Reselect, when the value has not changed.
    QObject::connect(&selection_, &Selection::changed, this, &SelectionPickers::Show);
    // The user's edits: only the field the picker shows counts.
    QObject::connect(pickers_.day, &QDateTimeEdit::dateTimeChanged, this,
                     [this](const QDateTime& dt) {
                         // Only the day is read from the picker's date; its month and year are
                         // ignored.
                         selection_.Select(WithDayOf(selection_.value(), dt.date().day()));
                     });
    QObject::connect(pickers_.month, &QDateTimeEdit::dateTimeChanged, this,
                     [this](const QDateTime& dt) {
                         selection_.Select(WithMonth(selection_.value(), dt.date().month()));
                     });
    QObject::connect(pickers_.year, &QDateTimeEdit::dateTimeChanged, this,
                     [this](const QDateTime& dt) {
                         selection_.Select(WithYear(selection_.value(), dt.date().year()));
                     });
    QObject::connect(
        pickers_.time, &QDateTimeEdit::dateTimeChanged, this, [this](const QDateTime& dt) {
            selection_.Select(WithTimeOf(selection_.value(), dt.time().hour(), dt.time().minute()));
        });
}

void SelectionPickers::Show(core::DateSerial v) {
    const QDateTime shown = DateTimeOfSerial(v);
    for (DatePicker* p :
         {pickers_.day, static_cast<DatePicker*>(pickers_.month), pickers_.year, pickers_.time}) {
        // A picker that already holds the value keeps its text, and with it
        // the place where the user is typing.
        if (p->dateTime() != shown) {
            // Without the blocker, setting the picker would emit dateTimeChanged and turn the
            // display update back into a Select.
            const QSignalBlocker quiet(p);
            p->setDateTime(shown);
        }
        // The refused state is cleared on every picker after each announcement, including pickers
        // whose value did not change.
        p->setRefused(false);
    }
}

}  // namespace noctiva::app
