#pragma once
// Wakes the program when the next alert falls due: one timer to that
// instant, set again after a suspend, a change of the clock or of the time
// zone. A coarse check compares the wall clock with the monotonic one to
// notice those; logind's PrepareForSleep, where the system bus has it, says
// at once that the computer woke.

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>
#include <functional>
#include <optional>

#include "shell/AlertSchedule.h"

namespace noctiva::shell {

class AlertTimer : public QObject {
    Q_OBJECT
  public:
    // How often the clocks are compared.
    static constexpr int kCheckMs = 5 * 60 * 1000;
    // A difference between the clocks beyond this means a jump.
    static constexpr double kJumpSeconds = 30;

    // nowUt: the current instant in Universal Time; zone: for the local
    // offset, whose change also sets the timer again.
    AlertTimer(std::function<DateSerial()> nowUt, const core::ZoneSource& zone,
               QObject* parent = nullptr);

    // Starts over with a new list of events or lead time: nothing due
    // before the present is announced.
    void Configure(AlertSchedule::Source source, int leadMinutes);
    // Announces what fell due and sets the timer to the next alert.
    void Rearm();

    // When the timer wakes next for an alert; nothing when it sleeps.
    std::optional<DateSerial> nextDue() const { return next_; }
    bool armed() const { return timer_.isActive(); }

  signals:
    void due(const noctiva::shell::Alert& alert);

  private slots:
    void OnPrepareForSleep(bool sleeping);

  private:
    void Check();
    double LocalOffset(DateSerial ut) const;

    std::function<DateSerial()> nowUt_;
    const core::ZoneSource& zone_;
    std::optional<AlertSchedule> schedule_;
    std::optional<DateSerial> next_;
    QTimer timer_;
    QTimer check_;
    QElapsedTimer monotonic_;
    DateSerial wallAtStart_ = 0;  // the wall clock when monotonic_ started
    double offset_ = 0;           // the local offset at the last setting
};

}  // namespace noctiva::shell
