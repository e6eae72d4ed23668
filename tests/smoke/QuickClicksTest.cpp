// Quick clicks from a real X server: xdotool clicks the day and month arrows
// of a window on the screen 200 ms apart, so that each second click of a
// pair reaches the program as a double click; every click moves one step.
// Run by quick_clicks_test.sh under Xvfb with openbox.

#include <QApplication>
#include <QProcess>
#include <QTest>

#include "AppTestSupport.h"
#include "app/PageSwitch.h"

using namespace noctiva;
using testing::Text;

class QuickClicksTest : public QObject {
    Q_OBJECT

    // Clicks the middle of `target` `clicks` times, 200 ms apart, through
    // the X server, and lets the window take them all.
    static void ClickThroughX(QWidget* target, int clicks) {
        const QPoint at = target->mapToGlobal(target->rect().center());
        QProcess xdotool;
        xdotool.start(QStringLiteral("xdotool"),
                      {QStringLiteral("mousemove"), QStringLiteral("--sync"),
                       QString::number(at.x()), QString::number(at.y()), QStringLiteral("click"),
                       QStringLiteral("--repeat"), QString::number(clicks),
                       QStringLiteral("--delay"), QStringLiteral("200"), QStringLiteral("1")});
        QVERIFY(xdotool.waitForStarted());
        QTRY_COMPARE_WITH_TIMEOUT(xdotool.state(), QProcess::NotRunning, 30000);
        QCOMPARE(xdotool.exitCode(), 0);
        QTest::qWait(500);  // the last events on their way
    }

  private slots:
    void arrows_data() {
        QTest::addColumn<app::Command>("arrow");
        QTest::addColumn<int>("clicks");
        QTest::addColumn<QString>("expected");
        QTest::newRow("next day") << app::Command::NextDay << 6 << "15.12.2009 18:30:15";
        QTest::newRow("next month") << app::Command::NextMonth << 24 << "09.12.2011 18:30:15";
    }
    void arrows() {
        QFETCH(app::Command, arrow);
        QFETCH(int, clicks);
        QFETCH(QString, expected);
        testing::WindowHarness h;
        h.Make();
        h.form->show();
        QVERIFY(QTest::qWaitForWindowExposed(h.form.get()));
        testing::Area<app::PageSwitch>(h.form).SwitchPage(
            1);             // the month arrows are on the calendar page
        QTest::qWait(300);  // the window manager has placed the window
        QWidget* target = h.CommandOf(arrow);
        QVERIFY(target->isVisible());
        ClickThroughX(target, clicks);
        QCOMPARE(Text(h.Selected()), expected);
    }
};

QTEST_MAIN(QuickClicksTest)
#include "QuickClicksTest.moc"
