// The search panel on its own, with a host that holds a selected instant in
// Moscow time: what each mode finds compared with the core's search, what a
// stop, a mode change and a date change during a search do, where the search
// ends, and the go-to command.

#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QtTest>
#include <functional>
#include <vector>

#include "core/Pump.h"
#include "core/Report.h"
#include "platform/Fonts.h"
#include "search/Process.h"
#include "search/SearchPanel.h"

using namespace noctiva;

namespace {

core::DateSerial At(int y, int mo, int d, int h = 0, int mi = 0) {
    return core::SerialFromCivil(y, mo, d, h, mi);
}

const core::FixedZone kMoscow = core::FixedZone::EastOfGreenwich(180);

// The calendar page with the search column where the window puts it.
struct Harness {
    QWidget page;
    QWidget* column = nullptr;
    search::SearchPanel* panel = nullptr;
    core::DateSerial selected = At(2095, 1, 1, 18, 30);
    QStringList goneTo;
    QList<QWidget*> hovered;
    int yields = 0;
    // Runs at every yield of the search, after the count went up.
    std::function<void(int)> onYield;

    Harness() {
        page.resize(560, 330);
        column = new QWidget(&page);
        column->setGeometry(397, 95, 162, 228);
        panel = new search::SearchPanel(
            column, kMoscow,
            {[this] { return selected; }, [this](const QString& t) { goneTo << t; },
             [this](QWidget* w) { hovered << w; }});
        page.show();
        core::SetPumpEvents([this] {
            ++yields;
            if (onYield) {
                onYield(yields);
            }
        });
    }
    ~Harness() { core::SetPumpEvents(nullptr); }

    void Criteria(int mode, int md1, int z1, int md2 = 1) {
        panel->modeList()->setCurrentIndex(mode);
        panel->firstDayList()->setCurrentIndex(md1);
        panel->signList()->setCurrentIndex(z1 - 1);
        panel->lastDayList()->setCurrentIndex(md2);
    }
    void Start() {
        yields = 0;
        QTest::mouseClick(panel->startStop(), Qt::LeftButton);
    }
    QStringList Entries() const {
        QStringList out;
        for (int i = 0; i < panel->found()->count(); ++i) {
            out << panel->found()->item(i)->text();
        }
        return out;
    }
    bool Shown(QWidget* w) const { return w->isVisibleTo(&page); }
};

QStringList EntriesOf(const std::vector<core::DateSerial>& dates) {
    QStringList out;
    for (core::DateSerial d : dates) {
        out << search::EntryText(d);
    }
    return out;
}

// The dates a search finds when its test or start changes after date k.
std::vector<core::DateSerial> Expected(
    core::DateSerial from, int n, int k,
    std::function<bool(int, const core::LunarDayAndSign&)> matchesAt, core::DateSerial fromAfterK) {
    std::vector<core::DateSerial> out;
    core::LunarProbe probe(kMoscow);
    for (int i = 1; i <= n; ++i) {
        const core::DateSerial d = (i <= k ? from : fromAfterK) + i;
        if (d >= core::MaxSearchDate() + 1) {
            break;
        }
        if (matchesAt(i, probe.At(d))) {
            out.push_back(d);
        }
    }
    return out;
}

}  // namespace

class SearchPanelTest : public QObject {
    Q_OBJECT
  private slots:
    void entryTextCarriesTheDateInTheGenitiveAndTheExactDateTime() {
        const QString spaces(50, QLatin1Char(' '));
        QCOMPARE(
            search::EntryText(At(2009, 12, 10, 18, 30)),
            QStringLiteral("10 декабря 2009") + spaces + QStringLiteral("10.12.2009 18:30:00"));
        QCOMPARE(search::EntryText(At(2010, 3, 1)),
                 QStringLiteral("01 марта 2010") + spaces + QStringLiteral("01.03.2010"));
    }

    void listsAndTheLayoutOfEachMode_data() {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<bool>("first");
        QTest::addColumn<bool>("last");
        QTest::addColumn<bool>("sign");
        QTest::addColumn<QPoint>("firstAt");
        QTest::addColumn<QPoint>("signAt");
        const QPoint unmoved;  // not shown in the mode: not checked
        QTest::newRow("lunar day")
            << 0 << "Лунный день:" << true << false << false << QPoint(506, 155) << unmoved;
        QTest::newRow("sign") << 1 << "Луна в зодиаке:" << false << false << true << unmoved
                              << QPoint(508, 155);
        QTest::newRow("both") << 2 << "Лунный день:" << true << false << true << QPoint(506, 155)
                              << QPoint(508, 182);
        QTest::newRow("period") << 3
                                << QStringLiteral("Л/д: c") + QString(19, QLatin1Char(' ')) +
                                       QStringLiteral("по")
                                << true << true << true << QPoint(438, 155) << QPoint(508, 182);
    }
    void listsAndTheLayoutOfEachMode() {
        QFETCH(int, mode);
        QFETCH(QString, caption);
        QFETCH(bool, first);
        QFETCH(bool, last);
        QFETCH(bool, sign);
        QFETCH(QPoint, firstAt);
        QFETCH(QPoint, signAt);
        Harness h;
        search::SearchPanel& p = *h.panel;
        QCOMPARE(p.modeList()->count(), 4);
        QCOMPARE(p.modeList()->currentIndex(), 0);  // the start-up choice
        QCOMPARE(p.firstDayList()->count(), 32);
        QCOMPARE(p.firstDayList()->itemText(31), QStringLiteral("31"));
        QCOMPARE(p.firstDayList()->currentText(), QStringLiteral("1"));
        QCOMPARE(p.lastDayList()->currentText(), QStringLiteral("1"));
        QCOMPARE(p.signList()->count(), 12);
        QCOMPARE(p.signList()->itemText(0), QString(QChar(0x2648)));   // Aries
        QCOMPARE(p.signList()->itemText(11), QString(QChar(0x2653)));  // Pisces
        QCOMPARE(p.signList()->font().family(), platform::GlyphFamily());

        p.modeList()->setCurrentIndex(mode);
        QCOMPARE(p.modeList()->currentText(), QString::fromUtf8(search::kModeItems[mode]));
        QCOMPARE(p.criterionCaption()->text(), caption);
        QCOMPARE(p.criterionCaption()->text().size(), mode == 3 ? 27 : caption.size());
        QVERIFY(h.Shown(p.criterionCaption()));
        QCOMPARE(h.Shown(p.firstDayList()), first);
        QCOMPARE(h.Shown(p.lastDayList()), last);
        QCOMPARE(h.Shown(p.signList()), sign);
        QCOMPARE(h.Shown(p.signCaption()), mode >= 2);
        const QPoint origin = h.column->pos();
        if (first) {
            QCOMPARE(p.firstDayList()->pos() + origin, firstAt);
        }
        if (sign) {
            QCOMPARE(p.signList()->pos() + origin, signAt);
        }
        // Idle, never searched.
        QCOMPARE(p.startStop()->text(), QString());
        QCOMPARE(p.startStopCaption()->text(), QStringLiteral("Начать поиск"));
        QVERIFY(!h.Shown(p.progress()) && !h.Shown(p.found()) && !h.Shown(p.goTo()));
    }

    void eachModeFindsTheDatesOfTheCoreSearch_data() {
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("md1");
        QTest::addColumn<int>("z1");
        QTest::addColumn<int>("md2");
        QTest::newRow("lunar day 5") << 0 << 5 << 1 << 1;
        QTest::newRow("lunar day 30") << 0 << 30 << 1 << 1;
        QTest::newRow("Leo") << 1 << 1 << 5 << 1;
        QTest::newRow("lunar day 10 in Leo") << 2 << 10 << 5 << 1;
        QTest::newRow("lunar days 3 to 7 in Scorpio") << 3 << 3 << 8 << 7;
    }
    void eachModeFindsTheDatesOfTheCoreSearch() {
        QFETCH(int, mode);
        QFETCH(int, md1);
        QFETCH(int, z1);
        QFETCH(int, md2);
        Harness h;  // from 1 January 2095 18:30: 2,190 dates
        h.Criteria(mode, md1, z1, md2);
        h.Start();
        const std::vector<core::DateSerial> core =
            core::FindDates(h.selected, static_cast<core::SearchMode>(mode), md1, z1, md2, kMoscow);
        QVERIFY(!core.empty());
        QCOMPARE(h.Entries(), EntriesOf(core));
        QCOMPARE(h.yields, core::SearchStepCount(h.selected));  // one yield per date
        // Idle after a search: the list with its first entry selected.
        search::SearchPanel& p = *h.panel;
        QCOMPARE(p.startStop()->text(), QString());
        QCOMPARE(p.startStopCaption()->text(), QStringLiteral("Начать поиск"));
        QVERIFY(!h.Shown(p.progress()) && !p.progress()->running());
        QVERIFY(h.Shown(p.found()) && h.Shown(p.goTo()));
        QCOMPARE(p.found()->currentRow(), 0);
        QVERIFY(p.found()->currentItem()->isSelected());
    }

    void searchesThatFindNothingHideTheGoToIcon_data() {
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("md1");
        QTest::addColumn<int>("md2");
        QTest::addColumn<core::DateSerial>("from");
        const core::DateSerial from = At(2099, 1, 1, 18, 30);
        QTest::newRow("lunar day 0") << 0 << 0 << 1 << from;
        QTest::newRow("lunar day 31") << 0 << 31 << 1 << from;
        QTest::newRow("first lunar day after the last") << 3 << 10 << 5 << from;
        // At the last date already: no step at all.
        QTest::newRow("nothing to search") << 1 << 1 << 1 << At(2100, 12, 31, 12, 0);
    }
    void searchesThatFindNothingHideTheGoToIcon() {
        QFETCH(int, mode);
        QFETCH(int, md1);
        QFETCH(int, md2);
        QFETCH(core::DateSerial, from);
        Harness h;
        h.selected = At(2100, 6, 1, 18, 30);
        h.Criteria(1, 1, 1);
        h.Start();  // a search that finds dates shows the go-to icon
        QVERIFY(h.Shown(h.panel->goTo()) && h.panel->found()->count() > 0);

        h.selected = from;
        h.Criteria(mode, md1, 1, md2);
        h.Start();
        QCOMPARE(h.panel->found()->count(), 0);  // the old entries went at the start
        QCOMPARE(h.yields, std::max(0, core::SearchStepCount(from)));  // ran to the end
        QVERIFY(h.Shown(h.panel->found()));
        QVERIFY(!h.Shown(h.panel->goTo()));
        QCOMPARE(h.panel->startStop()->text(), QString());
    }

    void theLastDateExaminedFollowsTheTimeOfDay_data() {
        QTest::addColumn<core::DateSerial>("from");
        QTest::addColumn<core::DateSerial>("last");
        QTest::newRow("before noon") << At(2100, 12, 20, 6, 0) << At(2100, 12, 31, 6, 0);
        QTest::newRow("after noon") << At(2100, 12, 20, 18, 30) << At(2100, 12, 30, 18, 30);
    }
    void theLastDateExaminedFollowsTheTimeOfDay() {
        QFETCH(core::DateSerial, from);
        QFETCH(core::DateSerial, last);
        Harness h;
        h.selected = from;
        // The sign the Moon is in at the last date: that date is listed last.
        core::LunarProbe probe(kMoscow);
        h.Criteria(1, 1, probe.At(last).sign);
        h.Start();
        QCOMPARE(h.yields, static_cast<int>(last - from + 0.5));
        QVERIFY(h.panel->found()->count() > 0);
        QCOMPARE(h.Entries().last(), search::EntryText(last));
    }

    void aStopKeepsTheEntriesFoundAndTestsNoFurtherDate() {
        Harness h;
        h.Criteria(1, 1, 3);
        const int k = 200;
        h.onYield = [&](int n) {
            if (n == k) {
                QVERIFY(h.panel->searching());
                QCOMPARE(h.panel->startStopCaption()->text(), QStringLiteral("Остановить"));
                QVERIFY(h.Shown(h.panel->progress()) && h.panel->progress()->running());
                QTest::mouseClick(h.panel->startStop(), Qt::LeftButton);  // "X"
            }
        };
        h.Start();
        QCOMPARE(h.yields, k);
        const auto expected = Expected(
            h.selected, k, k, [](int, const core::LunarDayAndSign& v) { return v.sign == 3; },
            h.selected);
        QVERIFY(!expected.empty());
        QCOMPARE(h.Entries(), EntriesOf(expected));
        search::SearchPanel& p = *h.panel;
        QCOMPARE(p.startStop()->text(), QString());
        QCOMPARE(p.startStopCaption()->text(), QStringLiteral("Начать поиск"));
        QVERIFY(!h.Shown(p.progress()) && !p.progress()->running());
        QVERIFY(h.Shown(p.found()) && h.Shown(p.goTo()));
        QCOMPARE(p.found()->currentRow(), 0);
        QVERIFY(p.found()->currentItem()->isSelected());
    }

    void aModeOrDateChangeDuringASearchCountsFromTheNextDate() {
        const int k = 40;
        // Lunar day 5 up to date k, then the sign Cancer.
        {
            Harness h;
            h.Criteria(0, 5, 4);
            h.onYield = [&](int n) {
                if (n == k) {
                    h.panel->modeList()->setCurrentIndex(1);
                }
            };
            h.Start();
            const auto expected = Expected(
                h.selected, core::SearchStepCount(h.selected), k,
                [&](int i, const core::LunarDayAndSign& v) {
                    return i <= k ? v.lunarDay == 5 : v.sign == 4;
                },
                h.selected);
            QCOMPARE(h.Entries(), EntriesOf(expected));
        }
        // The user selects a date 500 days later: the steps go on from it,
        // their number stays, and nothing past 31 December 2100 is listed.
        {
            Harness h;
            h.selected = At(2099, 1, 1, 18, 30);
            const core::DateSerial from = h.selected;
            h.Criteria(1, 1, 7);
            h.onYield = [&](int n) {
                if (n == k) {
                    h.selected += 500;
                }
            };
            h.Start();
            const auto expected = Expected(
                from, core::SearchStepCount(from), k,
                [](int, const core::LunarDayAndSign& v) { return v.sign == 7; }, from + 500);
            QCOMPARE(h.Entries(), EntriesOf(expected));
            QVERIFY(core::CivilFromSerial(expected.back()).year == 2100);
            // The last date examined is the last day the window shows.
            QCOMPARE(from + 500 + h.yields, At(2100, 12, 31, 18, 30));
        }
    }

    void goToTakesTheSelectedEntrysDateTime() {
        Harness h;
        h.selected = At(2009, 12, 1, 18, 30);
        core::LunarProbe probe(kMoscow);
        const int day = probe.At(At(2009, 12, 10, 18, 30)).lunarDay;
        h.Criteria(0, day, 1);
        h.onYield = [&](int n) {
            if (n == 20) {
                h.panel->StopSearch();
            }
        };
        h.Start();
        QCOMPARE(h.Entries().first(), search::EntryText(At(2009, 12, 10, 18, 30)));
        h.panel->found()->clearSelection();
        QTest::mouseClick(h.panel->goTo(), Qt::LeftButton);
        QVERIFY(h.goneTo.isEmpty());  // no entry selected: nothing
        h.panel->found()->setCurrentRow(0);
        QTest::mouseMove(h.panel->goTo());
        QVERIFY(h.hovered.contains(h.panel->goTo()));
        QTest::mouseClick(h.panel->goTo(), Qt::LeftButton);
        QCOMPARE(h.goneTo, QStringList{QStringLiteral("10.12.2009 18:30:00")});
    }
};

QTEST_MAIN(SearchPanelTest)
#include "SearchPanelTest.moc"
