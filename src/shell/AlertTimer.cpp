/*
 * Drives an AlertSchedule from Qt timers. Configure replaces the schedule, starts it at the
 * present, starts the periodic check and calls Rearm. Rearm emits due for each alert TakeDue hands
 * back, then sets a single-shot timer to NextDue whose timeout calls Rearm again. Check, every
 * kCheckMs, compares the wall clock with the monotonic time since the last Rearm and the zone's
 * offset with the one saved then, and re-arms on a jump or an offset change; logind's resume
 * signal re-arms at once. Until Configure, Rearm and Check do nothing.
 */
#include "shell/AlertTimer.h"

#include <QDBusConnection>
#include <algorithm>
#include <cmath>

namespace noctiva::shell {

namespace {
constexpr double kMsPerDay = 86400000.0;
// QTimer takes an int of milliseconds: about 24 days at most.
constexpr double kLongestMs = 20.0 * kMsPerDay;
}  // namespace

AlertTimer::AlertTimer(std::function<DateSerial()> nowUt, const core::ZoneSource& zone,
                       QObject* parent)
    : QObject(parent), nowUt_(std::move(nowUt)), zone_(zone) {
    timer_.setSingleShot(true);
    timer_.setTimerType(Qt::PreciseTimer);
    // Firing goes straight to Rearm, so one call both announces what fell due and sets the next
    // wake.
    QObject::connect(&timer_, &QTimer::timeout, this, &AlertTimer::Rearm);
    check_.setInterval(kCheckMs);
    QObject::connect(&check_, &QTimer::timeout, this, &AlertTimer::Check);
    // Without a system bus only the periodic Check notices a wake from sleep.
    QDBusConnection system = QDBusConnection::systemBus();
    if (system.isConnected()) {
        system.connect(QStringLiteral("org.freedesktop.login1"),
                       QStringLiteral("/org/freedesktop/login1"),
                       QStringLiteral("org.freedesktop.login1.Manager"),
                       QStringLiteral("PrepareForSleep"), this, SLOT(OnPrepareForSleep(bool)));
    }
}

double AlertTimer::LocalOffset(DateSerial ut) const {
    // The offset in days: three hours east of Greenwich gives 0.125.
    return core::UTToLocal(ut, zone_) - ut;
}

void AlertTimer::Configure(AlertSchedule::Source source, int leadMinutes) {
    schedule_.emplace(std::move(source), leadMinutes);
    schedule_->Start(nowUt_());
    check_.start();
    Rearm();
}

void AlertTimer::Rearm() {
    timer_.stop();
    next_.reset();
    if (!schedule_) {
        return;
    }
    const DateSerial now = nowUt_();
    // The baseline Check measures the drift from.
    monotonic_.start();
    wallAtStart_ = now;
    offset_ = LocalOffset(now);
    for (const Alert& a : schedule_->TakeDue(now)) {
        emit due(a);
    }
    next_ = schedule_->NextDue(now);
    if (next_) {
        // Beyond kLongestMs the timer wakes early: an alert 30 days ahead arms 20 days, and that
        // Rearm finds nothing due and arms the remaining 10. An instant already passed arms 0 ms.
        const double ms = std::clamp((*next_ - now) * kMsPerDay, 0.0, kLongestMs);
        // A little after the instant, so that it has passed when the timer fires.
        timer_.start(static_cast<int>(std::ceil(ms)) + 50);
    }
}

void AlertTimer::Check() {
    if (!schedule_) {
        return;
    }
    const DateSerial now = nowUt_();
    const double expected = wallAtStart_ + static_cast<double>(monotonic_.elapsed()) / kMsPerDay;
    // A wall clock set forward by one minute differs from the expected instant by 60 s, past the
    // 30 s limit.
    const bool jumped = std::abs(now - expected) * 86400.0 > kJumpSeconds;
    // The zone's offset moved (another zone, or daylight saving): the local
    // days begin at other instants.
    const bool zoneMoved = std::abs(LocalOffset(now) - offset_) * 86400.0 > 1;
    if (jumped || zoneMoved) {
        Rearm();
    }
}

void AlertTimer::OnPrepareForSleep(bool sleeping) {
    // PrepareForSleep carries true before the sleep and false on waking; only waking re-arms.
    if (!sleeping) {
        Rearm();
    }
}

}  // namespace noctiva::shell
