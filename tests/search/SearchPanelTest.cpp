// The search panel on its own, given a selected instant in Moscow time: what
// each mode finds compared with the core's search, what a stop and a change
// of the criteria or of the selection during a search do, where the search
// ends, and the go-to command.

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QtTest>
#include <algorithm>
#include <vector>

#include "core/Report.h"
#include "platform/Fonts.h"
#include "search/ModeList.h"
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
    QList<core::DateSerial> goneTo;
    QList<QWidget*> hovered;

    Harness() {
        page.resize(560, 330);
        column = new QWidget(&page);
        column->setGeometry(397, 95, 162, 228);
        panel = new search::SearchPanel(column, kMoscow, [this] { return selected; },
                                        {new QAction(&page), new QAction(&page)});
        QObject::connect(panel, &search::SearchPanel::goToRequested,
                         [this](core::DateSerial d) { goneTo << d; });
        QObject::connect(panel, &search::SearchPanel::commandHovered,
                         [this](QWidget* w) { hovered << w; });
        page.show();
    }

    void Criteria(int mode, int md1, int z1, int md2 = 1) {
        panel->modeList()->setCurrentIndex(mode);
        panel->firstDayList()->setCurrentIndex(md1);
        panel->signList()->setCurrentIndex(z1 - 1);
        panel->lastDayList()->setCurrentIndex(md2);
    }
    // Starts a search from the selected instant; returns at once.
    void Begin() { QTest::mouseClick(panel->startStop(), Qt::LeftButton); }
    // Starts a search and waits for its end.
    void Start() {
        Begin();
        QTRY_VERIFY_WITH_TIMEOUT(!panel->searching(), 20000);
    }
    QStringList Entries() const {
        QStringList out;
        for (int i = 0; i < panel->found()->count(); ++i) {
            out << panel->found()->item(i)->text();
        }
        return out;
    }
    std::vector<core::DateSerial> Dates() const {
        std::vector<core::DateSerial> out;
        for (int i = 0; i < panel->found()->count(); ++i) {
            out.push_back(panel->found()->item(i)->data(search::kEntryDateRole).toDouble());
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

}  // namespace

class SearchPanelTest : public QObject {
    Q_OBJECT
  private slots:
    void entryTextNamesTheDateInTheGenitive() {
        QCOMPARE(search::EntryText(At(2009, 12, 10, 18, 30)), QStringLiteral("10 декабря 2009"));
        QCOMPARE(search::EntryText(At(2010, 3, 1)), QStringLiteral("01 марта 2010"));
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
        QTest::newRow("period") << 3 << "Л/д: c" << true << true << true << QPoint(438, 155)
                                << QPoint(508, 182);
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
        // A screen reader reads the sign's name, not its glyph.
        QCOMPARE(p.signList()->itemData(0, Qt::AccessibleTextRole).toString(),
                 QStringLiteral("Овен"));
        QCOMPARE(p.signList()->itemData(11, Qt::AccessibleTextRole).toString(),
                 QStringLiteral("Рыбы"));
        QCOMPARE(p.signList()->font().family(), platform::GlyphFamily());

        p.modeList()->setCurrentIndex(mode);
        QCOMPARE(p.modeList()->currentText(), QString::fromUtf8(search::kModeItems[mode]));
        QCOMPARE(p.criterionCaption()->text(), caption);
        // The range's "по" shows whole between its two lists.
        QCOMPARE(h.Shown(p.periodToCaption()), last);
        if (last) {
            const QRect to = p.periodToCaption()->geometry();
            QCOMPARE(p.periodToCaption()->text(), QStringLiteral("по"));
            QVERIFY(to.left() > p.firstDayList()->geometry().right());
            QVERIFY(to.right() < p.lastDayList()->geometry().left());
            QVERIFY(to.width() >= p.periodToCaption()->sizeHint().width());
        }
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

    // The closed mode list shows each mode whole: the full text where it
    // fits, the shorter form where the interface font leaves no room; the
    // open list keeps the full texts.
    void theClosedModeListShowsTheWholeMode_data() {
        QTest::addColumn<int>("mode");
        QTest::addColumn<double>("points");
        QTest::addColumn<QString>("shown");  // "" for the full text
        QTest::newRow("lunar day") << 0 << 8.25 << "";
        QTest::newRow("sign") << 1 << 8.25 << "";
        QTest::newRow("both") << 2 << 8.25 << "";
        QTest::newRow("period") << 3 << 8.25 << "Период л/д и знак";
        QTest::newRow("period in a small font") << 3 << 6.0 << "";
    }
    void theClosedModeListShowsTheWholeMode() {
        QFETCH(int, mode);
        QFETCH(double, points);
        QFETCH(QString, shown);
        Harness h;
        auto* list = qobject_cast<search::ModeList*>(h.panel->modeList());
        QVERIFY(list != nullptr);
        list->setFont(platform::UiFont(points));
        list->setCurrentIndex(mode);
        const QString full = QString::fromUtf8(search::kModeItems[mode]);
        QCOMPARE(list->currentText(), full);
        const QString closed = list->closedText(mode);
        QCOMPARE(closed, shown.isEmpty() ? full : shown);
        QVERIFY2(list->fontMetrics().horizontalAdvance(closed) <= list->textRoom(),
                 qPrintable(QStringLiteral("%1: %2 px for %3 px of room")
                                .arg(closed)
                                .arg(list->fontMetrics().horizontalAdvance(closed))
                                .arg(list->textRoom())));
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
        QCOMPARE(h.Dates(), core);  // each entry carries its exact date-time
        QCOMPARE(h.panel->testedDates(), core::SearchStepCount(h.selected));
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
        // The old entries went at the start; the list says that nothing was
        // found, in a line that cannot be selected or gone to.
        QCOMPARE(h.Entries(), QStringList{QStringLiteral("Ничего не найдено")});
        QCOMPARE(h.panel->found()->item(0)->flags(), Qt::NoItemFlags);
        QCOMPARE(h.panel->testedDates(), std::max(0, core::SearchStepCount(from)));  // to the end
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
        QCOMPARE(h.panel->testedDates(), static_cast<int>(last - from + 0.5));
        QVERIFY(h.panel->found()->count() > 0);
        QCOMPARE(h.Entries().last(), search::EntryText(last));
    }

    // "X" while the worker runs: the search ends at once, with the dates
    // found before the stop; none follows later.
    void aStopKeepsTheEntriesFoundAndAddsNoneAfter() {
        Harness h;
        h.selected = At(1900, 1, 1, 18, 30);  // 73,000 dates: the stop comes first
        h.Criteria(1, 1, 3);
        h.Begin();
        QVERIFY(h.panel->searching());
        QCOMPARE(h.panel->startStopCaption()->text(), QStringLiteral("Остановить"));
        QVERIFY(h.Shown(h.panel->progress()) && h.panel->progress()->running());
        QTest::mouseClick(h.panel->startStop(), Qt::LeftButton);  // "X"
        search::SearchPanel& p = *h.panel;
        QVERIFY(!p.searching());
        const std::vector<core::DateSerial> listed = h.Dates();
        const std::vector<core::DateSerial> all =
            core::FindDates(h.selected, core::SearchMode::Sign, 1, 3, 1, kMoscow);
        QVERIFY(listed.size() < all.size());
        QVERIFY(std::equal(listed.begin(), listed.end(), all.begin()));  // the first ones, in order
        QTest::qWait(100);
        QCOMPARE(h.Dates(), listed);
        QCOMPARE(p.startStop()->text(), QString());
        QCOMPARE(p.startStopCaption()->text(), QStringLiteral("Начать поиск"));
        QVERIFY(!h.Shown(p.progress()) && !p.progress()->running());
        QVERIFY(h.Shown(p.found()));
        QCOMPARE(h.Shown(p.goTo()), !listed.empty());
        if (!listed.empty()) {
            QCOMPARE(p.found()->currentRow(), 0);
        }
    }

    // The criteria and the start are those of the click: changing the mode
    // or the selection during a search changes the next search only.
    void theCriteriaAreThoseOfTheStart() {
        Harness h;
        h.Criteria(0, 5, 4);
        const core::DateSerial from = h.selected;
        h.Begin();
        h.panel->modeList()->setCurrentIndex(1);
        h.selected = from + 500;
        QTRY_VERIFY_WITH_TIMEOUT(!h.panel->searching(), 20000);
        QCOMPARE(h.Dates(), core::FindDates(from, core::SearchMode::LunarDay, 5, 4, 1, kMoscow));
    }

    void goToTakesTheSelectedEntrysDateTime() {
        Harness h;
        h.selected = At(2009, 12, 1, 18, 30);
        core::LunarProbe probe(kMoscow);
        const int day = probe.At(At(2009, 12, 10, 18, 30)).lunarDay;
        h.Criteria(0, day, 1);
        h.Start();
        QCOMPARE(h.Entries().first(), search::EntryText(At(2009, 12, 10, 18, 30)));
        h.panel->found()->clearSelection();
        QTest::mouseClick(h.panel->goTo(), Qt::LeftButton);
        QVERIFY(h.goneTo.isEmpty());  // no entry selected: nothing
        h.panel->found()->setCurrentRow(0);
        QTest::mouseMove(h.panel->goTo());
        QVERIFY(h.hovered.contains(h.panel->goTo()));
        QTest::mouseClick(h.panel->goTo(), Qt::LeftButton);
        QCOMPARE(h.goneTo, QList<core::DateSerial>{At(2009, 12, 10, 18, 30)});
    }
};

QTEST_MAIN(SearchPanelTest)
#include "SearchPanelTest.moc"
