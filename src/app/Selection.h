#pragma once
// The selected local instant, the one value every part of the main window
// follows: the date pickers show it, the calendar shows its month and day,
// the balloon shows its note, the day report reports it.
//
// Each command that moves the selection sets it once, and it announces a new
// value once, whatever the command. The subscribers run in the order they
// subscribed.

#include <QObject>

#include "core/TimeBase.h"

namespace noctiva::app {

class Selection : public QObject {
    Q_OBJECT
  public:
    explicit Selection(QObject* parent = nullptr);

    // The selected local instant; 0 until the first selection.
    core::DateSerial value() const { return value_; }

    // Makes `v` the selected instant and announces it when it differs from
    // the one held. An instant outside 1900 to 2100 is refused: false, and
    // nothing changes.
    bool Select(core::DateSerial v);
    // The same, but announces `v` even when it is the instant held: the
    // commands that refresh everything ("Сейчас", the start).
    bool Reselect(core::DateSerial v);

  signals:
    // The selected instant changed, or a command asked to announce it again.
    void changed(core::DateSerial value);

  private:
    core::DateSerial value_ = 0;
};

}  // namespace noctiva::app
