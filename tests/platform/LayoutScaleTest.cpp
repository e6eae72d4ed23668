/*
 * Checks how a layout scale is taken from the system font, and how ScaleWidgetTree applies one
 * scale to a whole widget tree. The first pair of slots maps fonts to scales. The second builds a
 * small window of labels, scales it once, then compares geometry, fonts, fixed sizes, picture
 * scaling and the scale read back from a child.
 */
#include "platform/LayoutScale.h"

#include <QLabel>
#include <QPixmap>
#include <QTest>
#include <QWidget>

using namespace noctiva::platform;

class LayoutScaleTest : public QObject {
    Q_OBJECT

  private slots:
    // The rows expect the font size divided by 9 pt, never below 1 and capped at 3: 14 pt gives
    // 14/9 and 40 pt gives 3. A 24-pixel font counts as 18 pt, so it gives 2.
    void scaleFollowsTheSystemFont_data() {
        QTest::addColumn<QFont>("font");
        QTest::addColumn<double>("scale");
        auto points = [](double pt) {
            QFont f;
            f.setPointSizeF(pt);
            return f;
        };
        QFont pixels;
        pixels.setPixelSize(24);  // 18 points at 96 dots per inch
        QTest::newRow("as drawn") << points(9) << 1.0;
        QTest::newRow("smaller keeps the layout") << points(7) << 1.0;
        QTest::newRow("14 pt") << points(14) << 14.0 / 9.0;
        QTest::newRow("18 pt") << points(18) << 2.0;
        QTest::newRow("capped") << points(40) << 3.0;
        QTest::newRow("pixel size") << pixels << 2.0;
    }

    void scaleFollowsTheSystemFont() {
        QFETCH(QFont, font);
        QFETCH(double, scale);
        QCOMPARE(LayoutScale(font), scale);
    }

    // A window of two touching labels, one with its own font, one fixed in
    // size, inside a panel.
    void treeScalesTogether_data() {
        QTest::addColumn<double>("scale");
        QTest::addColumn<QRect>("panel");
        QTest::addColumn<QRect>("left");
        QTest::addColumn<QRect>("right");
        QTest::addColumn<double>("ownFont");
        QTest::addColumn<double>("inheritedFont");
        QTest::newRow("1: unchanged") << 1.0 << QRect(10, 20, 200, 100) << QRect(5, 5, 33, 20)
                                      << QRect(38, 5, 33, 20) << 8.25 << 9.0;
        // Edges are scaled, not sizes. Left's right edge at 38 becomes 57, and right starts there,
        // so left is 57 − 8 = 49 wide. Right, spanning 38 to 71, becomes 57 to 107 (106.5
        // rounded), so it is 50 wide. The inherited 9 pt font becomes 13.5.
        QTest::newRow("1.5: edges still touch")
            << 1.5 << QRect(15, 30, 300, 150) << QRect(8, 8, 49, 30) << QRect(57, 8, 50, 30)
            << 8.25 * 1.5 << 13.5;
        QTest::newRow("2") << 2.0 << QRect(20, 40, 400, 200) << QRect(10, 10, 66, 40)
                           << QRect(76, 10, 66, 40) << 16.5 << 18.0;
    }

    void treeScalesTogether() {
        QFETCH(double, scale);
        QWidget window;
        window.setFixedSize(300, 200);
        QFont base;
        base.setPointSizeF(9);
        window.setFont(base);
        auto* panel = new QWidget(&window);
        panel->setGeometry(10, 20, 200, 100);
        auto* left = new QLabel(QStringLiteral("Сейчас"), panel);
        left->setGeometry(5, 5, 33, 20);
        QFont own = base;
        own.setPointSizeF(8.25);
        own.setBold(true);
        left->setFont(own);
        auto* right = new QLabel(QStringLiteral("Календарь"), panel);
        right->setFixedSize(33, 20);
        right->move(38, 5);
        auto* picture = new QLabel(&window);  // filled by its picture
        picture->setPixmap(QPixmap(40, 30));
        picture->setGeometry(200, 0, 40, 30);
        auto* icon = new QLabel(&window);  // a small picture in a larger label
        icon->setPixmap(QPixmap(16, 16));
        icon->setGeometry(200, 50, 40, 30);
        auto* menu = new QWidget(&window, Qt::Popup);  // another window: left alone
        menu->setGeometry(0, 0, 50, 50);

        ScaleWidgetTree(&window, scale);

        QCOMPARE(window.size(), QSize(qRound(300 * scale), qRound(200 * scale)));
        // Fixed sizes stay fixed after scaling: minimum and maximum move together.
        QCOMPARE(window.minimumSize(), window.maximumSize());
        QTEST(panel->geometry(), "panel");
        QTEST(left->geometry(), "left");
        QTEST(right->geometry(), "right");
        QCOMPARE(right->minimumSize(), right->maximumSize());
        QTEST(left->font().pointSizeF(), "ownFont");
        QVERIFY(left->font().bold());
        QTEST(right->font().pointSizeF(), "inheritedFont");
        // Only a label whose size matches its pixmap (40×30) gets scaled contents, and only when
        // the scale is not 1. The 16×16 icon in a larger label keeps its pixmap at natural size.
        QCOMPARE(picture->hasScaledContents(), scale != 1.0);
        QVERIFY(!icon->hasScaledContents());
        QCOMPARE(menu->geometry(), QRect(0, 0, 50, 50));
        // A child reports the scale applied to its tree, and ScaledPixels rounds, so 10 px at 1.5
        // gives 15.
        QCOMPARE(LayoutScaleOf(right), scale == 1.0 ? 1.0 : scale);
        QCOMPARE(ScaledPixels(right, 10), qRound(10 * scale));
    }
};

QTEST_MAIN(LayoutScaleTest)
#include "LayoutScaleTest.moc"
