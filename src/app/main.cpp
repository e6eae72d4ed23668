// The entry procedure: one copy per user, the splash, the main window.

#include <QApplication>
#include <QPointer>
#include <QSessionManager>
#include <QTimer>
#include <cstdio>

#include "app/ExitSignals.h"
#include "app/Form1.h"
#include "app/Splash.h"
#include "core/ZoneCheck.h"
#include "platform/CaretBlink.h"
#include "platform/FramePlacement.h"
#include "platform/SettingsStore.h"
#include "platform/SingleInstance.h"
#include "platform/Translation.h"

int main(int argc, char** argv) {
    // From here on a signal is not lost: it ends the program through the
    // exit sequence once the window is up (see ExitSignals).
    noctiva::app::ExitSignals::Install();
    // A TZ that names no zone gives Universal Time without a word: say so once.
    if (const std::string warning = noctiva::core::SystemZoneWarning(); !warning.empty()) {
        std::fprintf(stderr, "noctiva: warning: %s\n", warning.c_str());
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Noctiva"));
    QApplication::setOrganizationName(QStringLiteral("Tarvel_Programming"));
    QApplication::setApplicationVersion(QStringLiteral(NOCTIVA_VERSION));
    QApplication::setDesktopFileName(QStringLiteral("noctiva"));
    // The window may hide in the notification area while a dialog or the
    // balloon closes: the program ends when the window says so, not when the
    // last visible window is gone.
    QApplication::setQuitOnLastWindowClosed(false);

    noctiva::platform::SingleInstance instance;
    if (!instance.tryAcquire()) {
        // The running copy comes forward; nothing else happens here.
        std::fprintf(stderr, "noctiva: %s\n", qUtf8Printable(instance.message()));
        return 0;
    }
    if (!instance.message().isEmpty()) {
        std::fprintf(stderr, "noctiva: warning: %s\n", qUtf8Printable(instance.message()));
    }
    noctiva::platform::InstallRussianQtTranslation(app);
    new noctiva::platform::CaretBlink(&app);  // owned by the application

    noctiva::platform::SettingsStore store;
    store.RemoveLeftovers();  // temporary copies of writers killed mid-write
    const noctiva::core::ZoneSource& zone = noctiva::core::TheSystemZone();
    const bool toTray =
        store.GetBool(noctiva::platform::kMainSection, QStringLiteral("ToTray"), false);

    // The splash comes up with the window, above it, and stays until half a
    // second after the window was first activated (Form1::splashCanClose).
    // Shown before the window, waiting for it to be mapped and painted
    // delayed the window by a whole round of the window manager.
    QPointer<noctiva::app::Splash> splash;

    noctiva::app::Form1 window({store, zone, noctiva::app::SystemClock(zone)});
    const auto closeSplash = [&splash] {
        if (splash) {
            splash->close();
        }
    };
    QObject::connect(&window, &noctiva::app::Form1::splashCanClose, &window, closeSplash);
    QObject::connect(&window, &noctiva::app::Form1::ended, &app, &QCoreApplication::quit,
                     Qt::QueuedConnection);
    QObject::connect(&instance, &noctiva::platform::SingleInstance::activateRequested, &window,
                     [&window] { noctiva::platform::BringForward(&window); });
    noctiva::app::ExitSignals exitSignals;
    QObject::connect(&app, &QGuiApplication::commitDataRequest, &window,
                     [&window](QSessionManager&) { window.SaveSettings(); });
    QObject::connect(&app, &QCoreApplication::aboutToQuit, &window, [&window] { window.ExitMe(); });

    window.Load();
    // Started into the notification area, the window stays hidden there (or
    // minimised where there is none), unless a note of the day brought it up.
    if (!window.isVisible() && !window.InTray()) {
        window.show();
        window.raise();
        window.activateWindow();
    }
    window.ReturnToTrayAfterStart();
    if (!toTray) {
        splash = new noctiva::app::Splash;
        splash->show();
        splash->raise();
    }
    // A desktop that never activates the window must not keep the splash up.
    QTimer::singleShot(5000, &window, closeSplash);
    // A signal that came while the window loaded is acted on as the loop starts.
    exitSignals.Arm([&window] {
        window.ExitMe();
        QCoreApplication::exit(0);
    });
    const int status = QApplication::exec();
    // Settings that could not be saved at exit (a full disk) make the exit a
    // failure, whichever way the program was told to end.
    return status != 0 ? status : window.exitStatus();
}
