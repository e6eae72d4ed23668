// The one command widget: every click counts, quick ones included, whether
// the command acts on the press or on the release; a command that stands for
// an action triggers it and is greyed with it.

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QAction>
#include <QApplication>
#include <QSignalSpy>
#include <QTest>

#include "platform/CommandWidget.h"

using noctiva::platform::CommandLabel;
using noctiva::platform::CommandWidget;
using noctiva::platform::PictureCommand;
using Trigger = CommandWidget::Trigger;

Q_DECLARE_METATYPE(Trigger)

namespace {

// What the mouse does, in the order a window receives it. Two quick clicks
// reach a window from the X server as press, release, double click, release:
// the second press comes as the double click alone.
enum class Step { Press, Release, DoubleClick, ReleaseOutside };

}  // namespace

Q_DECLARE_METATYPE(QList<Step>)

class CommandWidgetTest : public QObject {
    Q_OBJECT

  private slots:
    void everyClickCounts_data() {
        QTest::addColumn<Trigger>("trigger");
        QTest::addColumn<Qt::MouseButton>("button");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<QList<Step>>("steps");
        QTest::addColumn<int>("clicks");
        using enum Step;
        const QList<Step> one{Press, Release};
        const QList<Step> quickPair{Press, Release, DoubleClick, Release};
        const QList<Step> sixQuick = quickPair + quickPair + quickPair;
        for (const Trigger t : {Trigger::Press, Trigger::Release}) {
            const char* name = t == Trigger::Press ? "press" : "release";
            QTest::addRow("%s: one click", name) << t << Qt::LeftButton << true << one << 1;
            QTest::addRow("%s: two quick clicks", name)
                << t << Qt::LeftButton << true << quickPair << 2;
            QTest::addRow("%s: six quick clicks", name)
                << t << Qt::LeftButton << true << sixQuick << 6;
            QTest::addRow("%s: greyed", name) << t << Qt::LeftButton << false << quickPair << 0;
        }
        // A press command takes any button; a release command only the left
        // one, and only when it comes up over the command.
        QTest::newRow("press: right button")
            << Trigger::Press << Qt::RightButton << true << quickPair << 2;
        QTest::newRow("release: right button")
            << Trigger::Release << Qt::RightButton << true << quickPair << 0;
        QTest::newRow("release: let go outside")
            << Trigger::Release << Qt::LeftButton << true
            << QList<Step>{Press, ReleaseOutside, DoubleClick, ReleaseOutside} << 0;
    }
    void everyClickCounts() {
        QFETCH(Trigger, trigger);
        QFETCH(Qt::MouseButton, button);
        QFETCH(bool, enabled);
        QFETCH(QList<Step>, steps);
        QFETCH(int, clicks);
        QWidget window;
        window.resize(200, 100);
        auto* command = new CommandWidget(&window, trigger);
        command->setGeometry(10, 10, 80, 24);
        command->setEnabled(enabled);
        window.show();
        QSignalSpy clicked(command, &CommandWidget::clicked);
        const QPoint inside(40, 12);
        const QPoint outside(150, 60);
        for (const Step s : steps) {
            switch (s) {
                case Step::Press:
                    QTest::mousePress(command, button, {}, inside);
                    break;
                case Step::Release:
                    QTest::mouseRelease(command, button, {}, inside);
                    break;
                case Step::DoubleClick:
                    QTest::mouseDClick(command, button, {}, inside);
                    break;
                case Step::ReleaseOutside:
                    QTest::mouseRelease(command, button, {}, outside);
                    break;
            }
        }
        QCOMPARE(clicked.count(), clicks);
    }

    // Through the window system, as the X server's events arrive: the second
    // press of a quick pair becomes a double click on the way to the command.
    void quickPairsThroughTheWindowSystem() {
        for (const Trigger t : {Trigger::Press, Trigger::Release}) {
            QWidget window;
            window.resize(200, 100);
            auto* command = new CommandWidget(&window, t);
            command->setGeometry(10, 10, 80, 24);
            window.show();
            QVERIFY(QTest::qWaitForWindowExposed(&window));
            QSignalSpy clicked(command, &CommandWidget::clicked);
            for (int pair = 0; pair < 3; ++pair) {
                QTest::mouseDClick(window.windowHandle(), Qt::LeftButton, {}, QPoint(40, 20));
                QTest::mouseRelease(window.windowHandle(), Qt::LeftButton, {}, QPoint(40, 20));
            }
            QCOMPARE(clicked.count(), 6);
        }
    }

    // From the keyboard a command is a button: Tab reaches it, Space and
    // Enter act (a greyed one does nothing), and a dotted frame shows the
    // focus without changing a pixel once the focus is gone.
    void keyboardActsAsOnAButton() {
        for (const bool enabled : {true, false}) {
            QWidget window;
            window.resize(200, 100);
            auto* before = new QWidget(&window);
            before->setFocusPolicy(Qt::TabFocus);
            auto* command = new CommandWidget(&window);
            command->setGeometry(10, 10, 80, 24);
            command->setText(QStringLiteral("Сейчас"));
            command->setEnabled(enabled);
            window.show();
            QApplication::setActiveWindow(&window);
            QVERIFY(QTest::qWaitForWindowActive(&window));
            const QImage plain = command->grab().toImage();
            before->setFocus(Qt::TabFocusReason);
            QTest::keyClick(before, Qt::Key_Tab);
            QCOMPARE(command->hasFocus(), enabled);
            if (!enabled) {
                continue;
            }
            QVERIFY(command->grab().toImage() != plain);
            QSignalSpy clicked(command, &CommandWidget::clicked);
            for (const Qt::Key key : {Qt::Key_Space, Qt::Key_Return, Qt::Key_Enter, Qt::Key_A}) {
                QTest::keyClick(command, key);
            }
            QCOMPARE(clicked.count(), 3);
            before->setFocus(Qt::TabFocusReason);
            QCOMPARE(command->grab().toImage(), plain);
        }
    }

    // Screen readers: a button (or a page tab) with a name and a press action.
    void screenReadersSeeAButton() {
        QWidget window;
        auto* arrow = PictureCommand(&window, QPixmap(16, 16), QSize(16, 16),
                                     QStringLiteral("Следующий день"));
        auto* tab = CommandLabel(&window, QPixmap(16, 16), QStringLiteral("Календарь"),
                                 QRect(0, 20, 100, 20), 9);
        tab->setAccessibleRole(QAccessible::PageTab);
        tab->setAccessibleSelected(true);
        QSignalSpy clicked(arrow, &CommandWidget::clicked);
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(arrow);
        QCOMPARE(a->role(), QAccessible::Button);
        QCOMPARE(a->text(QAccessible::Name), QStringLiteral("Следующий день"));
        QVERIFY(a->actionInterface()->actionNames().contains(
            QAccessibleActionInterface::pressAction()));
        a->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QCOMPARE(clicked.count(), 1);
        QAccessibleInterface* t = QAccessible::queryAccessibleInterface(tab);
        QCOMPARE(t->role(), QAccessible::PageTab);
        QCOMPARE(t->text(QAccessible::Name), QStringLiteral("Календарь"));
        QVERIFY(t->state().selected);
        QCOMPARE(t->childCount(), 0);  // the icon and caption are part of it
        // The window the commands stand on is a frame, not a client area.
        QCOMPARE(QAccessible::queryAccessibleInterface(&window)->role(), QAccessible::Window);
    }

    // A command stands for its action: a click triggers it, and the command
    // is greyed with it.
    void aCommandTriggersItsActionAndFollowsIt() {
        QWidget window;
        QAction action(&window);
        auto* command = new CommandWidget(&window);
        command->resize(40, 20);
        QSignalSpy triggered(&action, &QAction::triggered);
        QSignalSpy clicked(command, &CommandWidget::clicked);
        command->setAction(&action);
        window.show();
        QTest::mouseClick(command, Qt::LeftButton);
        QCOMPARE(triggered.count(), 1);
        action.setEnabled(false);
        QVERIFY(!command->isEnabled());
        QTest::mouseClick(command, Qt::LeftButton);
        command->activate();
        QCOMPARE(triggered.count(), 1);
        action.setEnabled(true);
        QVERIFY(command->isEnabled());
        QCOMPARE(clicked.count(), 0);  // the action does the work
    }
};

QTEST_MAIN(CommandWidgetTest)
#include "CommandWidgetTest.moc"
