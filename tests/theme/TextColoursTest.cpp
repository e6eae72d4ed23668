#include "theme/TextColours.h"

#include <QApplication>
#include <QLabel>
#include <QTest>

#include "../support/BreezeDark.h"
#include "platform/Contrast.h"

using namespace noctiva;
using namespace noctiva::theme;

namespace {

QPalette DarkPalette() {
    return testing::BreezeDarkPalette();
}

SchemeColours Scheme(int index, const QPalette& system) {
    ColourValue base = 0;
    SetCol(index, base);
    return SchemeOf(base, system);
}

}  // namespace

class TextColoursTest : public QObject {
    Q_OBJECT

  private slots:
    // Every text the window paints reads at 4.5 to 1 or better: on a light
    // and a dark desktop, in each scheme, with the gradient and without.
    void everyPairReads_data() {
        QTest::addColumn<QPalette>("system");
        QTest::addColumn<int>("scheme");
        QTest::addColumn<bool>("gradient");
        const QPalette light = QApplication::palette();
        const QPalette dark = DarkPalette();
        for (int i = 0; i < kSchemeCount; ++i) {
            for (const bool gradient : {true, false}) {
                const QByteArray name = SchemeCaption(i).toUtf8() + (gradient ? "" : " plain");
                QTest::newRow("light " + name) << light << i << gradient;
                QTest::newRow("dark " + name) << dark << i << gradient;
            }
        }
        // A custom colour as dark as a night sky.
        QTest::newRow("dark custom navy") << dark << -1 << true;
    }
    void everyPairReads() {
        QFETCH(QPalette, system);
        QFETCH(int, scheme);
        QFETCH(bool, gradient);
        const SchemeColours colours =
            scheme >= 0 ? Scheme(scheme, system)
                        : SchemeOf(ColourValueOf(QColor(0x10, 0x10, 0x40)), system);
        for (const TextPair& pair : TextPairs(colours, system, gradient)) {
            QVERIFY(!pair.backgrounds.empty());
            const double least = platform::LeastContrast(pair.text, pair.backgrounds);
            QVERIFY2(least >= platform::kReadableContrast,
                     qPrintable(QStringLiteral("%1: %2 reads at %3")
                                    .arg(QString::fromUtf8(pair.role), pair.text.name())
                                    .arg(least, 0, 'f', 2)));
        }
    }

    // On the light desktop the default scheme keeps its colours as designed:
    // black text, the gradient, the navy lunar days, the red Sunday.
    void defaultSchemeKeepsItsColours() {
        const QPalette light = QApplication::palette();
        const TextColours t = TextColoursOf(Scheme(0, light), light, true);
        QVERIFY(t.gradient);
        QCOMPARE(t.on(Backdrop::Base), light.color(QPalette::WindowText));
        QCOMPARE(t.on(Backdrop::Light), light.color(QPalette::WindowText));
        QCOMPARE(t.designedOn(kSundayColour, Backdrop::Light), kSundayColour);
        QCOMPARE(CellColoursOf(light).moonDay, kMoonDayColour);
        QCOMPARE(CellColoursOf(light).text, light.color(QPalette::Text));
    }

    // Where black text does not read on a dark base, the text turns light and
    // the gradient, on whose lighter rows no colour would read, is left out.
    void darkBaseDropsTheGradient() {
        const QPalette light = QApplication::palette();
        const TextColours t = TextColoursOf(Scheme(2, light), light, true);  // "Зеленая"
        QVERIFY(!t.gradient);
        QCOMPARE(t.on(Backdrop::Base), QColor(Qt::white));
        QCOMPARE(t.under(Backdrop::Base).size(), size_t{1});
    }

    // The painter gives the widgets the table's colours: a label on a page
    // takes the page's text colour, a Sunday its own, read on the page.
    void painterUsesTheTable() {
        const QPalette dark = DarkPalette();
        const SchemeColours colours = Scheme(1, dark);  // "Голубая" on a dark desktop
        QWidget window;
        SetSchemeRole(&window, SchemeRole::Window);
        auto* page = new QWidget(&window);
        SetSchemeRole(page, SchemeRole::Page);
        auto* label = new QLabel(QStringLiteral("ПН"), page);
        auto* sunday = new QLabel(QStringLiteral("ВС"), page);
        SetDesignedText(sunday, kSundayColour);
        auto* column = new QWidget(page);
        SetTextBackdrop(column, SchemeRole::PalePanel);
        auto* command = new QLabel(QStringLiteral("Удалить заметку"), column);
        command->setEnabled(false);
        auto* heading = new QLabel(QStringLiteral("Поиск даты"), column);
        SetSchemeRole(heading, SchemeRole::HeaderStrip);
        ShowScheme(&window, colours, true, dark);

        const TextColours t = TextColoursOf(colours, dark, true);
        QCOMPARE(label->palette().color(QPalette::WindowText), t.on(Backdrop::Light));
        QCOMPARE(sunday->palette().color(QPalette::WindowText),
                 t.designedOn(kSundayColour, Backdrop::Light));
        QCOMPARE(command->palette().color(QPalette::Disabled, QPalette::WindowText),
                 t.disabledOn(Backdrop::Pale));
        QCOMPARE(heading->palette().color(QPalette::WindowText), t.on(Backdrop::Base));
        QVERIFY(platform::ContrastRatio(label->palette().color(QPalette::WindowText),
                                        colours.light) >= platform::kReadableContrast);
    }
};

QTEST_MAIN(TextColoursTest)
#include "TextColoursTest.moc"
