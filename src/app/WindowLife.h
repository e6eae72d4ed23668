#pragma once
// The main window's start and end: the half second after the window first
// becomes active (or shows, where it never does), after which the splash may
// close; and, once the exit has run, whether the settings reached the disk.

#include <QObject>
#include <QPointer>

#include <optional>

class QTimer;

namespace noctiva::app {

class WindowLife : public QObject {
    Q_OBJECT
  public:
    explicit WindowLife(QObject* parent);

    // Starts the half second unless it runs or has run out.
    void StartSplashClock();

    // Set by the exit: whether the settings reached the disk; nothing before.
    std::optional<bool> savedAtExit() const { return savedAtExit_; }
    void SetSavedAtExit(bool saved) { savedAtExit_ = saved; }

  signals:
    // The half second is over; said once.
    void splashCanClose();

  private:
    // Gone once it has run out.
    QPointer<QTimer> splashTimer_;
    std::optional<bool> savedAtExit_;
};

}  // namespace noctiva::app
