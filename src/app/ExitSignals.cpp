#include "app/ExitSignals.h"

#include <sys/socket.h>
#include <unistd.h>
#include <QSocketNotifier>
#include <QTimer>
#include <cerrno>
#include <csignal>

namespace noctiva::app {

namespace {

// The socket pair the signal handler writes into: [0] written by the handler,
// [1] read by the event loop. The only state a signal handler may touch.
int g_signalFd[2] = {-1, -1};

constexpr int kSignals[] = {SIGTERM, SIGINT, SIGHUP};

void OnSignal(int) {
    const int saved = errno;
    const char byte = 1;
    // Non-blocking: when a flood of signals fills the buffer the byte is
    // dropped, which loses nothing, since one byte already waits.
    [[maybe_unused]] const ssize_t n = ::write(g_signalFd[0], &byte, 1);
    errno = saved;
}

}  // namespace

bool ExitSignals::Install() {
    if (g_signalFd[0] >= 0) {
        return true;
    }
    int fds[2] = {-1, -1};
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0, fds) != 0) {
        return false;
    }
    g_signalFd[0] = fds[0];
    g_signalFd[1] = fds[1];
    struct sigaction action {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int sig : kSignals) {
        struct sigaction old {};
        if (sig != SIGTERM && sigaction(sig, nullptr, &old) == 0 && old.sa_handler == SIG_IGN) {
            continue;
        }
        sigaction(sig, &action, nullptr);
    }
    return true;
}

ExitSignals::ExitSignals(QObject* parent) : QObject(parent) {
    if (!Install()) {
        return;
    }
    auto* notifier = new QSocketNotifier(g_signalFd[1], QSocketNotifier::Read, this);
    QObject::connect(notifier, &QSocketNotifier::activated, this, [this] {
        char bytes[64];
        while (::read(g_signalFd[1], bytes, sizeof bytes) > 0) {
        }
        received_ = true;
        Fire();
    });
}

void ExitSignals::Arm(std::function<void()> onExit) {
    onExit_ = std::move(onExit);
    armed_ = true;
    if (received_) {
        // Came during start-up: act once exec() runs, where exit() works.
        QTimer::singleShot(0, this, [this] { Fire(); });
    }
}

void ExitSignals::Fire() {
    if (!armed_ || fired_) {
        return;
    }
    fired_ = true;
    if (onExit_) {
        onExit_();
    }
}

}  // namespace noctiva::app
