// The tray icon and the window's way into the notification area and back,
// with the notification area's presence under the test's control.

#include <QAction>
#include <QMenu>
#include <QSignalSpy>
#include <QSystemTrayIcon>
#include <QTest>
#include <QWidget>

#include "shell/TrayArea.h"
#include "shell/WindowTray.h"

using noctiva::shell::TrayArea;
using noctiva::shell::WindowTray;

namespace {

// A solid 16x16 picture, so the icon is not empty; an empty QIcon hides the tray icon, as
// iconShownOnceAndGoneWithAnEmptyIcon shows.
QIcon SomeIcon() {
    QPixmap p(16, 16);
    p.fill(Qt::blue);
    return QIcon(p);
}

// A shown window, its tray icon and a WindowTray over both; presents and exits count the tray's
// two signals, and available answers the tray's question whether a notification area exists.
struct Rig {
    QWidget window;
    TrayArea icon;
    bool available = true;
    int presents = 0;
    int exits = 0;
    std::unique_ptr<WindowTray> tray;

    Rig() {
        window.setWindowIcon(SomeIcon());
        window.resize(200, 100);
        window.show();
        // The lambda reads available at each call, which is why later tests can switch it; it
        // captures this, so the Rig must stay at its address and is never copied.
        tray = std::make_unique<WindowTray>(&window, icon, [this] { return available; });
        QObject::connect(tray.get(), &WindowTray::presentRequested, [this] { ++presents; });
        QObject::connect(tray.get(), &WindowTray::exitRequested, [this] { ++exits; });
    }
    // What the notification area reports for a mouse action on the icon.
    void Activate(QSystemTrayIcon::ActivationReason reason) {
        // The QSystemTrayIcon that TrayArea owns as a child gets its activated signal emitted, as
        // the notification area would; the rig expects TrayArea to have such a child.
        emit icon.findChild<QSystemTrayIcon*>()->activated(reason);
        QCoreApplication::processEvents();  // the icon's events are taken up queued
    }
};

}  // namespace

class TrayTest : public QObject {
    Q_OBJECT

  private slots:
    // Surrounding spaces are dropped from the stored text; a text kToolTipShown + 7 characters
    // long is kept whole, but only its first kToolTipShown characters are shown.
    void toolTipTrimmedAndCut() {
        TrayArea icon;
        icon.SetToolTip(QStringLiteral("  Лунный день 3  "));
        QCOMPARE(icon.ToolTip(), QStringLiteral("Лунный день 3"));
        const QString longer = QString(TrayArea::kToolTipShown + 7, QChar(u'Л'));
        icon.SetToolTip(longer);
        QCOMPARE(icon.ToolTip(), longer);
        QCOMPARE(icon.ShownToolTip(), longer.left(TrayArea::kToolTipShown));
    }

    // additions counts how often the icon was put into the notification area: two SetVisible(true)
    // calls give 1, and setting an empty icon hides it.
    void iconShownOnceAndGoneWithAnEmptyIcon() {
        TrayArea icon;
        icon.SetIcon(SomeIcon());
        icon.SetVisible(true);
        icon.SetVisible(true);
        QCOMPARE(icon.additions(), 1);
        icon.SetIcon(QIcon());
        QVERIFY(!icon.Visible());
    }

    void toTrayAndBackByTheLeftButton() {
        Rig r;
        r.tray->ToTray();
        QVERIFY(r.window.isHidden());
        QVERIFY(r.icon.Visible());
        QVERIFY(r.tray->InTray());
        r.tray->ToTray();  // already there: the icon is not added again
        QCOMPARE(r.icon.additions(), 1);

        // MouseDown carries the button: 2 for the right button (Context), 1 for the left
        // (Trigger); the double click and middle click give no signal at all.
        QSignalSpy down(&r.icon, &TrayArea::MouseDown);
        // Releases, double clicks and the middle button do nothing.
        r.Activate(QSystemTrayIcon::DoubleClick);
        r.Activate(QSystemTrayIcon::MiddleClick);
        QCOMPARE(down.size(), 0);
        QVERIFY(r.window.isHidden());
        r.Activate(QSystemTrayIcon::Context);  // the right button: its menu, nothing else
        QCOMPARE(down.size(), 1);
        QCOMPARE(down[0][0].toInt(), 2);
        QVERIFY(r.window.isHidden());

        r.Activate(QSystemTrayIcon::Trigger);
        QCOMPARE(down.size(), 2);
        QCOMPARE(down[1][0].toInt(), 1);
        QVERIFY(r.window.isVisible());
        QVERIFY(!r.window.isMinimized());
        QVERIFY(!r.icon.Visible());
        QCOMPARE(r.presents, 1);  // back at the present moment
    }

    // The menu reads Развернуть, a separator, Выход; the open item is the default action and the
    // only one shown in bold.
    void trayMenu() {
        Rig r;
        QMenu* menu = r.tray->menu();
        QStringList captions;
        for (QAction* a : menu->actions()) {
            captions << (a->isSeparator() ? QStringLiteral("-") : a->text());
        }
        QCOMPARE(captions, (QStringList{QStringLiteral("Развернуть"), QStringLiteral("-"),
                                        QStringLiteral("Выход")}));
        QCOMPARE(menu->defaultAction(), r.tray->openItem());
        QVERIFY(r.tray->openItem()->font().bold());
        QVERIFY(!r.tray->exitItem()->font().bold());

        // Each item is tried from the tray: open restores the window, takes the icon away and asks
        // for the present once; exit only emits exitRequested.
        r.tray->ToTray();
        r.tray->openItem()->trigger();
        QVERIFY(r.window.isVisible());
        QVERIFY(!r.icon.Visible());
        QCOMPARE(r.presents, 1);
        r.tray->ToTray();
        r.tray->exitItem()->trigger();
        QCOMPARE(r.exits, 1);
    }

    // Moving the mouse over the icon asks once for a fresh summary.
    void pointingAsksForTheSummary() {
        Rig r;
        QSignalSpy refresh(r.tray.get(), &WindowTray::refreshRequested);
        emit r.icon.MouseMove();
        QCOMPARE(refresh.size(), 1);
    }

    // With no notification area the window is minimised instead of hidden, the icon is never
    // added, and the option's tooltip mentions the taskbar.
    void withoutNotificationAreaTheWindowIsMinimised() {
        Rig r;
        r.available = false;
        const QString withoutTip = r.tray->OptionToolTip();
        QVERIFY2(withoutTip.contains(QStringLiteral("панель задач")), qPrintable(withoutTip));
        r.tray->ToTray();
        QVERIFY(r.window.isVisible());
        QVERIFY(r.window.isMinimized());
        QVERIFY(!r.icon.Visible());
        QCOMPARE(r.icon.additions(), 0);

        // The desktop starts its notification area later: used from then on.
        r.available = true;
        QVERIFY(r.tray->OptionToolTip() != withoutTip);
        // The window is brought back to normal first, so that ToTray starts from a shown window
        // once the area is there.
        r.window.showNormal();
        r.tray->ToTray();
        QVERIFY(r.window.isHidden());
        QVERIFY(r.icon.Visible());
    }

    void notificationAreaGoneGivesTheWindowBack() {
        Rig r;
        r.tray->ToTray();
        QVERIFY(r.window.isHidden());
        r.available = false;
        // The tray notices the vanished area by itself, with no call from the test, within three
        // kWatchMs periods, and gives the window back minimised.
        QTRY_VERIFY_WITH_TIMEOUT(r.window.isVisible(), WindowTray::kWatchMs * 3);
        QVERIFY(r.window.isMinimized());
        QVERIFY(!r.icon.Visible());
    }

    // Showing the window by any other way still takes the icon away, but it is no request for the
    // present moment, so presents stays 0.
    void windowShownOtherwiseTakesTheIconAway() {
        Rig r;
        r.tray->ToTray();
        r.window.showNormal();  // a note of the day, or a second start
        QVERIFY(!r.icon.Visible());
        QCOMPARE(r.presents, 0);
    }
};

QTEST_MAIN(TrayTest)
#include "TrayTest.moc"
