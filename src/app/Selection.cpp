#include "app/Selection.h"

namespace noctiva::app {

Selection::Selection(const Pickers& pickers, QObject* parent) : QObject(parent), pickers_(pickers) {
    QObject::connect(pickers_.day, &QDateTimeEdit::dateTimeChanged, this,
                     [this] { dayPickerChanged(); });
    // The other three announce a change of the field they show.
    QObject::connect(pickers_.month, &QDateTimeEdit::dateTimeChanged, this,
                     [this, last = pickers_.month->date().month()](const QDateTime& dt) mutable {
                         if (dt.date().month() != last) {
                             last = dt.date().month();
                             emit monthPicked();
                         }
                     });
    QObject::connect(pickers_.year, &QDateTimeEdit::dateTimeChanged, this,
                     [this, last = pickers_.year->date().year()](const QDateTime& dt) mutable {
                         if (dt.date().year() != last) {
                             last = dt.date().year();
                             emit yearPicked();
                         }
                     });
    QObject::connect(pickers_.time, &QDateTimeEdit::dateTimeChanged, this,
                     [this, last = pickers_.time->time()](const QDateTime& dt) mutable {
                         const QTime t(dt.time().hour(), dt.time().minute());
                         if (t != last) {
                             last = t;
                             emit timePicked();
                         }
                     });
}

core::DateSerial Selection::value(Picker picker) const {
    switch (picker) {
        case kMonth:
            return pickers_.month->serial();
        case kYear:
            return pickers_.year->serial();
        case kTime:
            return pickers_.time->serial();
        default:
            return pickers_.day->serial();
    }
}

void Selection::set(core::DateSerial dt, unsigned pickers) {
    if ((pickers & kDay) != 0) {
        pickers_.day->setSerial(dt);
    }
    if ((pickers & kMonth) != 0) {
        pickers_.month->setSerial(dt);
    }
    if ((pickers & kYear) != 0) {
        pickers_.year->setSerial(dt);
    }
    if ((pickers & kTime) != 0) {
        pickers_.time->setSerial(dt);
    }
}

void Selection::SetTime(core::DateSerial dt) {
    const ClosedGate closed(*this);
    set(dt, kAllPickers);
}

void Selection::announce() {
    emit changed(value());
}

void Selection::dayPickerChanged() {
    if (holds_ == 0) {
        announce();
    }
}

}  // namespace noctiva::app
