// The date search in the main window: the same dates as noctiva-moon for the
// same start and criteria, the go-to command, and closing the window while a
// search runs.

#include <QComboBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QListWidget>
#include <QtTest>
#include <sstream>

#include "AppTestSupport.h"
#include "MoonCommands.h"
#include "app/CalendarPage.h"
#include "app/Navigation.h"
#include "app/PageSwitch.h"
#include "app/daycell/Day.h"
#include "app/report/DayReportPanel.h"
#include "core/Report.h"
#include "search/Process.h"
#include "search/SearchPanel.h"

using namespace noctiva;
using testing::At;
using testing::Text;

namespace {

// Each test gets a window built by Make(), shown and switched to page index 1 before the search
// panel is used.
struct Harness : testing::WindowHarness {
    Harness() {
        Make();
        form->show();
        testing::Area<app::PageSwitch>(form).SwitchPage(1);
    }

    // Looks the panel up in the form on every call, so it always acts on the window's own search
    // column.
    search::SearchPanel& Search() { return testing::Area<search::SearchPanel>(form); }
    // Starts a search from `from`; returns at once.
    void Begin(core::DateSerial from, int mode, int md1, int z1, int md2) {
        // The search starts from the window's selected instant, so the date is set before the
        // click; otherwise the previous selection would be used.
        testing::Area<app::Navigation>(form).GotoDate(from);
        Search().modeList()->setCurrentIndex(mode);
        // The day lists are set by index, the index being the day number itself.
        Search().firstDayList()->setCurrentIndex(md1);
        // Signs count from 1 but the list from 0: z1 = 1 picks index 0.
        Search().signList()->setCurrentIndex(z1 - 1);
        Search().lastDayList()->setCurrentIndex(md2);
        QTest::mouseClick(Search().startStop(), Qt::LeftButton);
    }
    void Run(core::DateSerial from, int mode, int md1, int z1, int md2) {
        Begin(from, mode, md1, z1, md2);
        // Waits up to 20 seconds for the worker to end; a search still running then fails the
        // test.
        QTRY_VERIFY_WITH_TIMEOUT(!Search().searching(), 20000);
    }
    // The exact date-times of the entries, as the tool writes them.
    QStringList FoundIso() {
        QStringList out;
        for (int i = 0; i < Search().found()->count(); ++i) {
            // kEntryDateRole holds the exact date-time; formatting it in ISO form makes it
            // comparable with the strings the command-line tool prints.
            const double d = Search().found()->item(i)->data(search::kEntryDateRole).toDouble();
            out << QString::fromStdString(core::FormatIsoDateTime(d));
        }
        return out;
    }
    int SelectedCell() {
        // Scans the calendar's 42 cells for the one painted in the palette's highlight colour; -1
        // means no cell is selected.
        for (int i = 0; i < 42; ++i) {
            app::Day* c = testing::Area<app::CalendarPage>(form).cell(i);
            if (c->GetBackColor() == c->palette().color(QPalette::Highlight)) {
                return i;
            }
        }
        return -1;
    }
};

QStringList ToolDates(const std::vector<std::string>& args) {
    std::ostringstream out;
    std::ostringstream err;
    // The options come before the subcommand: a 180-minute offset matches the Moscow zone the
    // window uses, and JSON output gives a "dates" array.
    std::vector<std::string> all = {"--utc-offset", "180", "--json", "search"};
    all.insert(all.end(), args.begin(), args.end());
    // On failure the list holds the error text, so the comparison prints the tool's message
    // instead of an empty mismatch.
    if (tools::RunMoonTool(all, out, err) != 0) {
        return {QStringLiteral("tool failed: ") + QString::fromStdString(err.str())};
    }
    QStringList dates;
    // Unparsable output or a missing key gives an empty list, which the emptiness check below
    // rejects.
    const QJsonArray array =
        QJsonDocument::fromJson(QByteArray::fromStdString(out.str())).object()["dates"].toArray();
    for (const auto& v : array) {
        dates << v.toString();
    }
    return dates;
}

}  // namespace

class SearchWindowTest : public QObject {
    Q_OBJECT
  private slots:
    void theWindowFindsTheDatesOfTheCommandLine_data() {
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("md1");
        QTest::addColumn<int>("z1");
        QTest::addColumn<int>("md2");
        QTest::newRow("lunar day") << 0 << 14 << 1 << 1;
        QTest::newRow("sign") << 1 << 1 << 12 << 1;
        QTest::newRow("lunar day and sign") << 2 << 20 << 3 << 1;
        QTest::newRow("period and sign") << 3 << 1 << 6 << 4;
    }
    void theWindowFindsTheDatesOfTheCommandLine() {
        QFETCH(int, mode);
        QFETCH(int, md1);
        QFETCH(int, z1);
        QFETCH(int, md2);
        Harness h;
        // The start must be the same instant as the "--from" string given to the tool.
        h.Run(At(2096, 3, 5, 7, 45), mode, md1, z1, md2);
        const QStringList tool =
            ToolDates({"--from", "2096-03-05T07:45", "--mode", std::to_string(mode), "--lunar-day",
                       std::to_string(md1), "--sign", std::to_string(z1), "--last-lunar-day",
                       std::to_string(md2)});
        QVERIFY(!tool.isEmpty());
        QCOMPARE(h.FoundIso(), tool);
    }

    void goingToAFoundDateSelectsItRebuildsTheCalendarAndReports() {
        Harness h;
        const core::DateSerial target = At(2009, 12, 10, 18, 30);
        const int lunarDay = core::ComputeDayReport(target, testing::kMoscow).lunarDay;
        // Searching from 1 December for the lunar day of 10 December 18:30 makes that date the
        // first entry.
        h.Run(At(2009, 12, 1, 18, 30), 0, lunarDay, 1, 1);
        QVERIFY(h.Search().found()->count() > 1);
        QCOMPARE(h.Search().found()->currentRow(), 0);
        QCOMPARE(h.Search().found()->item(0)->text(), QStringLiteral("10 декабря 2009"));
        // The user moved to another month meanwhile.
        testing::Area<app::Navigation>(h.form).GotoDate(At(2011, 4, 2, 9, 0));
        const int reports = testing::Area<app::DayReportController>(h.form).completedReports();
        const int builds = testing::Area<app::CalendarPage>(h.form).completedBuilds();

        QTest::mouseClick(h.Search().goTo(), Qt::LeftButton);
        QCOMPARE(Text(h.Selected()), QStringLiteral("10.12.2009 18:30:00"));
        for (app::DatePicker* picker : {static_cast<app::DatePicker*>(h.Pickers().month),
                                        h.Pickers().year, h.Pickers().time}) {
            QCOMPARE(Text(picker->serial()), QStringLiteral("10.12.2009 18:30:00"));
        }
        QCOMPARE(testing::Area<app::CalendarPage>(h.form).caption()->text(),
                 QStringLiteral("Декабрь 2009"));
        QCOMPARE(testing::Area<app::CalendarPage>(h.form).completedBuilds(), builds + 1);
        // The target is the 10th, so its cell lies 9 after the cell of the month's first day.
        QCOMPARE(h.SelectedCell(), testing::Area<app::CalendarPage>(h.form).firstDayCell() + 9);
        // One report, of the date gone to.
        QCOMPARE(testing::Area<app::DayReportController>(h.form).completedReports(), reports + 1);
        // The report panel must show the lunar day the search looked for.
        QCOMPARE(h.Panel().lunarDayText(), QString::number(lunarDay));
    }

    void closingTheWindowDuringASearchStopsItAndWritesTheSettings() {
        Harness h;
        // The setting is empty before the close and written as "True" by it.
        QVERIFY(h.store.GetSetting(platform::kMainSection, QStringLiteral("Zam"), {}).isEmpty());
        // Starting in 1900 gives tens of thousands of dates, so the search is still running when
        // the window closes.
        h.Begin(At(1900, 1, 1, 18, 30), 1, 1, 5, 1);
        QVERIFY(h.Search().searching());
        h.form->close();
        QVERIFY(h.form->hasExited());
        QVERIFY(!h.Search().searching());
        QVERIFY(!h.Search().progress()->running());
        const int listed = h.Search().found()->count();
        // Gives any queued results 100 ms to arrive; the count must not change.
        QTest::qWait(100);
        QCOMPARE(h.Search().found()->count(), listed);  // nothing after the close
        QCOMPARE(h.store.GetSetting(platform::kMainSection, QStringLiteral("Zam"), {}),
                 QStringLiteral("True"));
    }
};

QTEST_MAIN(SearchWindowTest)
#include "SearchWindowTest.moc"
