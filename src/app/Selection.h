#pragma once
// The selected local instant: the day picker's value, the month, year and
// time pickers that show parts of it, and the gate that keeps the day report
// and the calendar rebuild from running while the four are being set.
//
// Every change of the day picker's value is announced once through
// `changed`; the calendar selects the day's cell, the balloon takes the new
// day and the day report runs, in the order they subscribed. The other three
// pickers announce a change of the field they show.

#include <QObject>
#include <QPointer>
#include <QTime>

#include "app/DatePickers.h"
#include "core/TimeBase.h"

namespace noctiva::app {

class Selection : public QObject {
    Q_OBJECT
  public:
    // The pickers by the field they show, to say which ones a change sets.
    enum Picker : unsigned {
        kDay = 1,    // DTPicker1: the selected instant itself
        kMonth = 2,  // DTPicker2
        kYear = 4,   // DTPicker3
        kTime = 8,   // DTPicker4
        kAllPickers = kDay | kMonth | kYear | kTime,
    };

    struct Pickers {
        DatePicker* day = nullptr;
        MonthPicker* month = nullptr;
        DatePicker* year = nullptr;
        DatePicker* time = nullptr;
    };

    Selection(const Pickers& pickers, QObject* parent = nullptr);

    // The selected instant (the day picker's value), or the whole value that
    // another picker holds.
    core::DateSerial value(Picker picker = kDay) const;
    // The gate (`Tag` "ok"): open once the four pickers hold one value; closed
    // from creation until the first `SetTime`.
    bool gateOpen() const { return gateOpen_; }

    // Sets the chosen pickers to dt in the order day, month, year, time; each
    // picker whose value changes announces it at once.
    void set(core::DateSerial dt, unsigned pickers);
    // Sets the four pickers to dt under the closed gate (`SetTime`): the
    // announcements in between neither report nor rebuild.
    void SetTime(core::DateSerial dt);
    // Announces the selected instant again although it did not change (the
    // day-picker change rule run directly).
    void announce();

    // Closes the gate for its lifetime; the gate is open after it.
    class ClosedGate {
      public:
        explicit ClosedGate(Selection& s) : s_(&s) { s_->gateOpen_ = false; }
        ~ClosedGate() {
            if (s_) {
                s_->gateOpen_ = true;
            }
        }
        ClosedGate(const ClosedGate&) = delete;
        ClosedGate& operator=(const ClosedGate&) = delete;

      private:
        QPointer<Selection> s_;
    };

    // Holds the day picker's announcements back while the calendar rebuilds
    // its grid (it has no cell to select meanwhile). When the last hold ends,
    // the selected instant is announced once, changed or not.
    class Hold {
      public:
        explicit Hold(Selection& s) : s_(&s) { ++s_->holds_; }
        ~Hold() {
            if (s_ && --s_->holds_ == 0) {
                s_->announce();
            }
        }
        Hold(const Hold&) = delete;
        Hold& operator=(const Hold&) = delete;

      private:
        QPointer<Selection> s_;
    };

    // The pickers themselves, for keyboard focus and for tests that edit them
    // as the user does.
    const Pickers& pickers() const { return pickers_; }

  signals:
    // The selected instant changed, or is announced again.
    void changed(core::DateSerial value);
    // The month, the year, or the hour and minute shown by their picker changed.
    void monthPicked();
    void yearPicked();
    void timePicked();

  private:
    void dayPickerChanged();

    Pickers pickers_;
    bool gateOpen_ = false;
    int holds_ = 0;
};

}  // namespace noctiva::app
