#pragma once
// Turns SIGTERM, SIGINT and SIGHUP (shutdown, Ctrl+C, logout) into an orderly
// exit on the user-interface thread, so that the settings are written.
//
// The handlers go in first thing in main(), before anything slow. A signal
// that arrives while the program starts waits in a socket pair and is acted
// on once the window is loaded and the event loop runs: before that there is
// no window whose state could be saved, and QCoreApplication::exit() does
// nothing while exec() has not started yet.

#include <QObject>
#include <functional>

namespace noctiva::app {

class ExitSignals : public QObject {
    Q_OBJECT
  public:
    // Catches the signals from now on; may run before the QApplication
    // exists. SIGINT and SIGHUP that the program was started with ignored
    // (nohup, a background job) stay ignored. False when no socket pair could
    // be made: the signals then keep their default action.
    static bool Install();

    // Watches for the signals (installing the handlers if that has not been
    // done yet); nothing happens on a signal until Arm().
    explicit ExitSignals(QObject* parent = nullptr);
    // The handlers stay: a signal during the teardown that follows the exit
    // sequence (a logout sends SIGHUP, then SIGTERM) is absorbed rather than
    // killing the process half-way through it.
    ~ExitSignals() override = default;

    // From now on the first signal, or one that came earlier, runs onExit
    // once, from the event loop; later signals change nothing. Call right
    // before QApplication::exec().
    void Arm(std::function<void()> onExit);

    // Whether a signal has arrived (and been seen by the event loop).
    bool received() const { return received_; }

  private:
    void Fire();

    std::function<void()> onExit_;
    bool received_ = false;
    bool armed_ = false;
    bool fired_ = false;
};

}  // namespace noctiva::app
