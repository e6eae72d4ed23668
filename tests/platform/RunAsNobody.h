#pragma once
// Permissions do not stop root, so a test of a refused write reruns itself as
// the user "nobody" when the tests run as root (as in CI).

#include <QCoreApplication>
#include <QProcess>
#include <QString>

#include <unistd.h>

#include <optional>

namespace noctiva::testing {

// Runs the test function `slot` of this test program again as "nobody" and
// returns its exit status; nothing when that user cannot be taken on here.
inline std::optional<int> RunAsNobody(const QString& slot) {
    constexpr uid_t kNobody = 65534;
    constexpr int kCannotDrop = 77;
    QProcess child;
    child.setChildProcessModifier([] {
        if (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0) {
            ::_exit(kCannotDrop);
        }
    });
    child.setProcessChannelMode(QProcess::ForwardedChannels);
    child.start(QCoreApplication::applicationFilePath(), {slot});
    if (!child.waitForFinished(30000) || child.exitStatus() != QProcess::NormalExit ||
        child.exitCode() == kCannotDrop) {
        return std::nullopt;
    }
    return child.exitCode();
}

}  // namespace noctiva::testing
