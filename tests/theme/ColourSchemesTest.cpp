/*
 * Checks the colour-scheme table. For each scheme index, SetCol must give the stored value and
 * ResolveColour must turn it into a colour; ColourValueOf must turn that colour back, and ShadesOf
 * must derive three shades from it. Scheme 0 is resolved through the palette passed in rather than
 * a fixed colour, and indexes outside the table must leave both value and caption untouched.
 * DrawGrad and GradientImage are checked row by row on a resolved scheme colour, as a list of 30
 * colours and as a 30 by 30 image.
 */
#include "theme/ColourSchemes.h"

#include <QTest>

using namespace noctiva::theme;

namespace {
// Gives an invalid QColor when SetCol refuses the index; otherwise it gives the scheme colour
// resolved against a default palette.
QColor Resolved(int scheme) {
    ColourValue base = 0;
    if (!SetCol(scheme, base)) {
        return {};
    }
    return ResolveColour(base, QPalette());
}
}  // namespace

class ColourSchemesTest : public QObject {
    Q_OBJECT

  private slots:
    void schemes_data() {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<int>("value");
        QTest::addColumn<QColor>("base");
        QTest::addColumn<QColor>("dark");
        QTest::addColumn<QColor>("light");
        QTest::addColumn<QColor>("pale");
        // Each row is named by its caption, which SchemeCaption must also return.
        auto row = [](int i, const char* caption, int value, QColor base, QColor dark, QColor light,
                      QColor pale) {
            QTest::newRow(caption)
                << i << QString::fromUtf8(caption) << value << base << dark << light << pale;
        };
        row(1, "Голубая", 14521600, {0, 149, 221}, {0, 112, 166}, {175, 222, 244}, {64, 176, 230});
        row(2, "Зеленая", 32768, {0, 128, 0}, {0, 96, 0}, {175, 215, 175}, {64, 160, 64});
        row(3, "Красная", 192, {192, 0, 0}, {144, 0, 0}, {236, 175, 175}, {208, 64, 64});
        row(4, "Оранжевая", 33023, {255, 128, 0}, {191, 96, 0}, {255, 215, 175}, {255, 160, 64});
        row(5, "Желтая", 8454143, {255, 255, 128}, {191, 191, 96}, {255, 255, 215},
            {255, 255, 160});
        row(6, "Темно-серая", 8421504, {128, 128, 128}, {96, 96, 96}, {215, 215, 215},
            {160, 160, 160});
        row(7, "Бирюзовая", 10197760, {0, 155, 155}, {0, 116, 116}, {175, 224, 224},
            {64, 180, 180});
        row(8, "Металлик", 14737632, {224, 224, 224}, {168, 168, 168}, {245, 245, 245},
            {232, 232, 232});
    }
    void schemes() {
        QFETCH(int, index);
        QFETCH(QString, caption);
        QFETCH(int, value);
        QFETCH(QColor, base);
        QFETCH(QColor, dark);
        QFETCH(QColor, light);
        QFETCH(QColor, pale);
        QCOMPARE(SchemeCaption(index), caption);
        // Starting at -1 proves that SetCol wrote the value.
        ColourValue v = -1;
        QVERIFY(SetCol(index, v));
        QCOMPARE(v, value);
        const QColor resolved = ResolveColour(v, QPalette());
        QCOMPARE(resolved, base);
        // The round trip from colour back to the stored value must be exact.
        QCOMPARE(ColourValueOf(resolved), value);
        const Shades s = ShadesOf(resolved);
        QCOMPARE(s.dark, dark);
        QCOMPARE(s.light, light);
        QCOMPARE(s.pale, pale);
    }

    void indexOutsideTheSchemesChangesNothing() {
        // -1 and 9 lie just outside the indexes 0 to 8 the other tests use; 32767 lies far
        // outside.
        for (const int i : {-1, 9, 10, 32767}) {
            // A marker that SetCol must leave as it is when it refuses an index.
            ColourValue base = 12345;
            QVERIFY(!SetCol(i, base));
            QCOMPARE(base, 12345);
            QVERIFY(SchemeCaption(i).isEmpty());
        }
    }

    void systemColoursComeFromThePalette() {
        QPalette palette;
        // Scheme 0 follows the Button role. The other roles get distinct colours so that a wrong
        // role would show.
        palette.setColor(QPalette::Button, QColor(236, 233, 216));
        palette.setColor(QPalette::Base, QColor(1, 2, 3));
        palette.setColor(QPalette::Text, QColor(4, 5, 6));
        palette.setColor(QPalette::Highlight, QColor(7, 8, 9));

        ColourValue base = 0;
        QVERIFY(SetCol(0, base));
        QCOMPARE(SchemeCaption(0), QStringLiteral("Системная"));
        QCOMPARE(base, -2147483633);
        const QColor face = ResolveColour(base, palette);
        QCOMPARE(face, QColor(236, 233, 216));
        const Shades s = ShadesOf(face);
        QCOMPARE(s.dark, QColor(177, 175, 162));
        QCOMPARE(s.light, QColor(249, 248, 242));
        QCOMPARE(s.pale, QColor(241, 238, 226));

        // These three constants resolve through the Base, Text and Highlight roles.
        QCOMPARE(ResolveColour(kWindowBackground, palette), QColor(1, 2, 3));
        QCOMPARE(ResolveColour(kWindowText, palette), QColor(4, 5, 6));
        QCOMPARE(ResolveColour(kHighlight, palette), QColor(7, 8, 9));
    }

    void gradientRows_data() {
        QTest::addColumn<int>("scheme");
        QTest::addColumn<int>("row");
        QTest::addColumn<QColor>("colour");
        const QColor grey(128, 128, 128);
        // The bottom rows 29 to 26 keep the base colour; lightening starts at row 25 and peaks at
        // row 0.
        for (const int row : {29, 28, 27, 26}) {
            QTest::addRow("dark grey row %d", row) << 6 << row << grey;
        }
        QTest::newRow("dark grey row 25") << 6 << 25 << QColor(129, 129, 129);
        QTest::newRow("dark grey row 24") << 6 << 24 << QColor(130, 130, 130);
        QTest::newRow("dark grey row 15") << 6 << 15 << QColor(142, 142, 142);
        QTest::newRow("dark grey row 1") << 6 << 1 << QColor(180, 180, 180);
        QTest::newRow("dark grey top") << 6 << 0 << QColor(184, 184, 184);
        // 149.5 and 221.5 round up to even, 0.5 rounds down to 0.
        QTest::newRow("blue row 26") << 1 << 26 << QColor(0, 150, 222);
        // Blue stops at 255.
        QTest::newRow("blue top") << 1 << 0 << QColor(56, 206, 255);
        QTest::newRow("yellow bottom") << 5 << 29 << QColor(255, 255, 128);
        QTest::newRow("yellow top") << 5 << 0 << QColor(255, 255, 184);
    }
    void gradientRows() {
        QFETCH(int, scheme);
        QFETCH(int, row);
        QFETCH(QColor, colour);
        const std::vector<QColor> rows = DrawGrad(Resolved(scheme));
        // Each checked scheme yields exactly 30 rows.
        QCOMPARE(rows.size(), size_t{30});
        QCOMPARE(rows[static_cast<size_t>(row)], colour);
        const QImage image = GradientImage(Resolved(scheme));
        QCOMPARE(image.size(), QSize(30, 30));
        // Matching both the first and the last column shows that each image row is filled with its
        // gradient colour from edge to edge.
        QCOMPARE(image.pixelColor(0, row), colour);
        QCOMPARE(image.pixelColor(29, row), colour);
    }

    void gradientOfYellowKeepsRedAndGreenAtTheTop() {
        // Rows run from the top, so blue may only fall or stay level as the index grows. 255
        // bounds the first row.
        int lastBlue = 255;
        for (const QColor& c : DrawGrad(Resolved(5))) {
            QCOMPARE(c.red(), 255);
            QCOMPARE(c.green(), 255);
            QVERIFY(c.blue() <= lastBlue);  // lighter towards the top
            lastBlue = c.blue();
        }
    }
};

QTEST_MAIN(ColourSchemesTest)
#include "ColourSchemesTest.moc"
