#include "app/ExitSignals.h"

#include <QCoreApplication>
#include <QTest>
#include <QTimer>

#include <csignal>

using noctiva::app::ExitSignals;

class ExitSignalsTest : public QObject {
    Q_OBJECT

  private slots:
    // A signal while the window loads (events run, but no loop that exit()
    // could end yet) waits; once the loop runs it ends it, once; signals
    // after that change nothing.
    void signalDuringStartUpEndsTheLoopOnce() {
        QVERIFY(ExitSignals::Install());
        ExitSignals exitSignals;
        int exits = 0;
        std::raise(SIGTERM);
        std::raise(SIGHUP);
        QCoreApplication::processEvents();
        QVERIFY(exitSignals.received());
        QCOMPARE(exits, 0);

        exitSignals.Arm([&exits] {
            ++exits;
            std::raise(SIGTERM);  // a second one during the exit sequence
            QCoreApplication::exit(0);
        });
        // Without the signal the loop would run until this timer.
        QTimer::singleShot(5000, [] { QCoreApplication::exit(1); });
        QCOMPARE(QCoreApplication::exec(), 0);
        QCOMPARE(exits, 1);

        std::raise(SIGINT);
        QCoreApplication::processEvents();
        QCOMPARE(exits, 1);
    }
};

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    ExitSignalsTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "ExitSignalsTest.moc"
