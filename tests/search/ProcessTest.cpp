// The progress strip: where the block stands tick by tick, what a reset, a
// stop and a never-started strip show.

#include <QPalette>
#include <QtTest>
#include <vector>

#include "search/Process.h"

using noctiva::search::Process;

namespace {

// A strip that never ran: the picture every reset must give back.
QImage EmptyStrip() {
    const Process fresh;
    return fresh.strip();
}

bool SameColumn(const QImage& a, const QImage& b, int x) {
    for (int y = 0; y < a.height(); ++y) {
        if (a.pixel(x, y) != b.pixel(x, y)) {
            return false;
        }
    }
    return true;
}

}  // namespace

class ProcessTest : public QObject {
    Q_OBJECT
  private slots:
    void aNeverStartedStripIsEmptyWithBlendedCorners() {
        const Process p;
        QVERIFY(!p.running());
        QCOMPARE(p.stripPos(), 0);
        const QRgb face = p.palette().color(QPalette::Button).rgb();
        for (const QPoint c : {QPoint(0, 0), QPoint(0, 12), QPoint(149, 0), QPoint(149, 12)}) {
            QCOMPARE(p.strip().pixel(c), face);
        }
        // Nothing of the block anywhere.
        Process other;
        other.Tick();
        QVERIFY(!SameColumn(p.strip(), other.strip(), 20));
    }

    void theBlockSweepsIn19TicksAndTheStripClearsAtEachRestart() {
        Process p;
        std::vector<int> expected;
        for (int pos = 6; pos <= 108; pos += 6) {
            expected.push_back(pos);  // the first sweep from 0
        }
        for (int pos = 2; pos <= 110; pos += 6) {
            expected.push_back(pos);  // then from 2, every sweep
        }
        expected.push_back(2);
        const QImage empty = EmptyStrip();
        for (size_t tick = 0; tick < expected.size(); ++tick) {
            p.Tick();
            QCOMPARE(p.stripPos(), expected[tick]);
            const bool restarted = tick == 18 || tick == 37;
            // The bar grows to the right; a restart leaves only the new block.
            QCOMPARE(SameColumn(p.strip(), empty, 100), restarted || expected[tick] + 38 <= 100);
            QVERIFY(!SameColumn(p.strip(), empty, expected[tick]));
        }
        QCOMPARE(expected.size(), size_t{38});
    }

    void aResetClearsTheStripAndTheSweepGoesOnFromWhereItWas() {
        Process p;
        p.ProgressPlay();
        for (int i = 0; i < 5; ++i) {
            p.Tick();
        }
        p.ProgressStop();
        QCOMPARE(p.stripPos(), 30);
        p.ProgressReset();
        QCOMPARE(p.strip(), EmptyStrip());
        QCOMPARE(p.stripPos(), 30);
        p.ProgressPlay();
        p.Tick();
        QCOMPARE(p.stripPos(), 36);
        // Only the block at 36 is drawn: the left part stays empty.
        QVERIFY(SameColumn(p.strip(), EmptyStrip(), 10));
        QVERIFY(!SameColumn(p.strip(), EmptyStrip(), 40));
    }

    void signsOfProgressMoveTheStripOnlyWhilePlaying() {
        Process p;
        p.Advance();
        QCOMPARE(p.stripPos(), 0);
        p.ProgressPlay();
        QVERIFY(p.running());
        p.Advance();
        p.Advance();
        QCOMPARE(p.stripPos(), 12);
        p.ProgressStop();
        QVERIFY(!p.running());
        const int pos = p.stripPos();
        const QImage drawn = p.strip();
        p.Advance();
        QCOMPARE(p.stripPos(), pos);
        QCOMPARE(p.strip(), drawn);
        QVERIFY(drawn != EmptyStrip());
    }
};

QTEST_MAIN(ProcessTest)
#include "ProcessTest.moc"
