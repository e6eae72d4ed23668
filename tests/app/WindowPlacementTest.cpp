/*
 * Checks where the main window reopens from a saved top and left, both in twips, against a list of
 * screen rectangles. A position is kept, converted to pixels, only while the frame's full width
 * and its 24-pixel title bar lie on screen; otherwise the expected result is empty and the window
 * is centred. The last test checks centring within an available area.
 */
#include "app/WindowPlacement.h"

#include <QTest>

using noctiva::app::SavedWindowPosition;

// Needed so the data table can hold a std::optional<QPoint> column; an empty optional means the
// window is centred.
Q_DECLARE_METATYPE(std::optional<QPoint>)

namespace {

// The main window's frame: 772 by 528 pixels.
const QSize kFrame(772, 528);
const QRect kWide(0, 0, 1280, 1024);
// To the right of kWide, taller.
const QRect kRight(1280, 0, 1920, 1080);

// Converts pixels to twips at 15 per pixel, so Tw(509) is 7635 twips, which reads back as 509
// pixels.
constexpr int Tw(int pixels) {
    return pixels * 15;
}

}  // namespace

class WindowPlacementTest : public QObject {
    Q_OBJECT

  private slots:
    void savedPositionNeedsTheWholeTitleBarOnScreen_data() {
        QTest::addColumn<int>("top");
        QTest::addColumn<int>("left");
        QTest::addColumn<QList<QRect>>("screens");
        QTest::addColumn<std::optional<QPoint>>("expected");
        const std::optional<QPoint> centred;
        const QList<QRect> one{kWide};
        const QList<QRect> two{kWide, kRight};

        QTest::newRow("well inside") << 1500 << 1500 << one << std::optional(QPoint(100, 100));
        // 18000 twips is 1200 pixels, which leaves 80 of the frame's 772 pixels on screen; 15000
        // is 1000, which leaves 24 of 1024 rows.
        QTest::newRow("only 80 x 24 pixels on screen") << 15000 << 18000 << one << centred;
        QTest::newRow("right edge on the screen's edge")
            << 1500 << Tw(1280 - 772) << one << std::optional(QPoint(508, 100));
        QTest::newRow("one pixel beyond the right edge") << 1500 << Tw(509) << one << centred;
        QTest::newRow("title bar just above the bottom")
            << Tw(1024 - 24) << 1500 << one << std::optional(QPoint(100, 1000));
        QTest::newRow("title bar one pixel lower") << Tw(1001) << 1500 << one << centred;
        QTest::newRow("top 1 pixel") << 15 << 1500 << one << std::optional(QPoint(100, 1));
        // 1514 / 15 is 100.93 and 1529 / 15 is 101.93; both are truncated, and the point is (left,
        // top).
        QTest::newRow("twips round down to pixels")
            << 1514 << 1529 << one << std::optional(QPoint(101, 100));
        // Below 1 stands for missing: that axis is centred, the other kept.
        QTest::newRow("top 0: centred vertically")
            << 0 << 1500 << one << std::optional(QPoint(100, 248));
        // (1280 − 772) / 2 gives 254; for the row above, (1024 − 528) / 2 gives 248.
        QTest::newRow("left negative: centred across")
            << 1500 << -15 << one << std::optional(QPoint(254, 100));
        QTest::newRow("a panel over the top edge")
            << Tw(10) << 1500 << QList<QRect>{QRect(0, 30, 1280, 994)} << centred;
        QTest::newRow("on the second screen")
            << Tw(1050) << Tw(1400) << two << std::optional(QPoint(1400, 1050));
        QTest::newRow("across both screens")
            << Tw(100) << Tw(1000) << two << std::optional(QPoint(1000, 100));
        // The title bar spans 1010 to 1034, so it crosses kWide's bottom edge at 1024.
        QTest::newRow("across both, below the shorter one")
            << Tw(1010) << Tw(1000) << two << centred;
        QTest::newRow("the second screen unplugged") << Tw(100) << Tw(1400) << one << centred;
        QTest::newRow("no screen") << 1500 << 1500 << QList<QRect>{} << centred;
    }

    void savedPositionNeedsTheWholeTitleBarOnScreen() {
        QFETCH(int, top);
        QFETCH(int, left);
        QFETCH(QList<QRect>, screens);
        QFETCH(std::optional<QPoint>, expected);
        QCOMPARE(SavedWindowPosition(top, left, kFrame, screens), expected);
    }

    void centredOnTheAvailableArea() {
        // 254 is (1280 − 772) / 2, and 263 is 30 + (994 − 528) / 2, counted from the area's top
        // rather than the screen's.
        QCOMPARE(noctiva::app::CentredWindowPosition(kFrame, QRect(0, 30, 1280, 994)),
                 QPoint(254, 263));
    }
};

QTEST_APPLESS_MAIN(WindowPlacementTest)
#include "WindowPlacementTest.moc"
