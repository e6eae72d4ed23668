/*
 * Checks the calendar page of the main window: the 42-cell month grid against
 * core::ComputeMonthGrid, the colour for today, month stepping with its day clipping and range
 * ends, the arrows, day selection by click, and the text a screen reader gets for a cell. Each
 * test builds a fresh Harness, which makes the window and switches to the calendar page first, so
 * the grid is on screen and its cells exist. Selection is read back two ways: from the cells'
 * colours, where Highlight marks the selected cell, and from the harness's selected and reported
 * dates. CellSpokenText is checked on its own, without a window.
 */
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include "AppTestSupport.h"

#include "app/CalendarPage.h"
#include "app/DayReportController.h"
#include "app/Form1.h"
#include "app/Navigation.h"
#include "app/PageSwitch.h"
#include "app/Selection.h"
#include "app/daycell/Day.h"
#include "app/report/DayReportPanel.h"
#include "core/DateText.h"
#include "core/Report.h"
#include "platform/Fonts.h"
#include "platform/SettingsStore.h"

using namespace noctiva;
using app::Day;
using app::Form1;
using core::DateSerial;
using testing::At;
using testing::kMoscow;
using testing::Text;

namespace {

struct Harness : testing::WindowHarness {
    // Makes the window through WindowHarness::Make, shows it and switches to page 1, so
    // gridsOfAMonth can require the grid to be visible.
    Harness() {
        Make();
        form->show();
        testing::Area<app::PageSwitch>(form).SwitchPage(1);
    }
    app::CalendarPage& page() { return testing::Area<app::CalendarPage>(form); }
    Day* cell(int i) { return page().cell(i); }
    // The cell shown as selected, -1 when none.
    int SelectedCell() {
        // Scans all 42 cells without stopping, so if several cells had the Highlight colour the
        // last one would be returned; a today cell that is not selected has its own colour and is
        // not counted.
        int found = -1;
        for (int i = 0; i < 42; ++i) {
            if (cell(i)->GetBackColor() == cell(i)->palette().color(QPalette::Highlight)) {
                found = i;
            }
        }
        return found;
    }
};

QString Glyphs(const std::vector<int>& signs) {
    // Builds the text expected in a cell's Label2, one ZodiacGlyph per sign in the given order,
    // taken at 93 plus the sign; an empty list gives an empty string.
    QString s;
    for (int sign : signs) {
        s += platform::ZodiacGlyph(93 + sign);
    }
    return s;
}

}  // namespace

class CalendarPageTest : public QObject {
    Q_OBJECT

  private slots:
    void gridsOfAMonth_data() {
        // Each row gives a month, the cells of its first and last day, and its caption; firstCell
        // 6 with lastCell 36 is a 31-day month starting in cell 6, and 0 with 27 is a 28-day month
        // starting in the first cell.
        QTest::addColumn<int>("year");
        QTest::addColumn<int>("month");
        QTest::addColumn<int>("firstCell");
        QTest::addColumn<int>("lastCell");
        QTest::addColumn<QString>("caption");
        QTest::newRow("December 2009") << 2009 << 12 << 1 << 31 << "Декабрь 2009";
        QTest::newRow("February 2010") << 2010 << 2 << 0 << 27 << "Февраль 2010";
        QTest::newRow("August 2010") << 2010 << 8 << 6 << 36 << "Август 2010";
    }
    void gridsOfAMonth() {
        QFETCH(int, year);
        QFETCH(int, month);
        QFETCH(int, firstCell);
        QFETCH(int, lastCell);
        QFETCH(QString, caption);
        Harness h;
        // Day 10 is chosen so the selected cell must be firstCell + 9, for example cell 15 when
        // firstCell is 6, as checked at the end.
        testing::Area<app::Navigation>(h.form).GotoDate(At(year, month, 10, 18, 30));
        QCOMPARE(testing::Area<app::CalendarPage>(h.form).firstDayCell(), firstCell);
        QCOMPARE(h.page().caption()->text(), caption);
        QVERIFY(h.page().grid()->isVisible());
        // The same values as the month the command-line tool prints.
        const core::MonthGrid grid = core::ComputeMonthGrid(year, month, kMoscow);
        for (int i = 0; i < 42; ++i) {
            const core::MonthCell& expected = grid.cells[static_cast<size_t>(i)];
            Day* d = h.cell(i);
            // Cells outside firstCell..lastCell show day 0; with firstCell 1, cell 0 and cells 32
            // to 41 give 0 and cell 31 gives 31.
            QCOMPARE(d->GetDay(), (i < firstCell || i > lastCell) ? 0 : i - firstCell + 1);
            // The same day is also checked against the core grid, as are the moon-day text in
            // Label3 and the sign glyphs in Label2.
            QCOMPARE(d->GetDay(), expected.day);
            QCOMPARE(d->findChild<QLabel*>("Label3")->text(),
                     QString::fromStdString(expected.MoonDaysText()));
            QCOMPARE(d->findChild<QLabel*>("Label2")->text(), Glyphs(expected.Signs()));
        }
        QCOMPARE(h.SelectedCell(), firstCell + 9);
    }

    void todayIsMarkedOnlyInItsMonth() {
        Harness h;
        // The colour a today cell has while it is not the selected cell.
        const QColor today(255, 128, 128);
        // 9 December 2009 is cell 9; it is also the selected day, so select another.
        h.page().CellMouseUp(3);
        QCOMPARE(h.cell(9)->GetBackColor(), today);
        // The next month does not hold today's date, so no cell there may carry that colour.
        h.page().StepMonth(+1);
        for (int i = 0; i < 42; ++i) {
            QVERIFY(h.cell(i)->GetBackColor() != today);
        }
    }

    void monthNavigationReducesTheDay_data() {
        QTest::addColumn<DateSerial>("start");
        QTest::addColumn<int>("step");
        QTest::addColumn<QString>("expected");
        // Stepping keeps the time of day and clips the day to the target month's length, so a 31
        // stepped into a 28-day month gives 28; the last two rows step past the ends of the range
        // and expect the date unchanged.
        QTest::newRow("next from 31 Jan")
            << At(2010, 1, 31, 18, 30, 5) << 1 << "28.02.2010 18:30:05";
        QTest::newRow("previous from 31 Mar")
            << At(2010, 3, 31, 7, 0) << -1 << "28.02.2010 07:00:00";
        QTest::newRow("over the year end") << At(2009, 12, 15, 12, 0) << 1 << "15.01.2010 12:00:00";
        QTest::newRow("stops after December 2100")
            << At(2100, 12, 20, 12, 0) << 1 << "20.12.2100 12:00:00";
        QTest::newRow("stops before January 1900")
            << At(1900, 1, 20, 12, 0) << -1 << "20.01.1900 12:00:00";
    }
    void monthNavigationReducesTheDay() {
        QFETCH(DateSerial, start);
        QFETCH(int, step);
        QFETCH(QString, expected);
        Harness h;
        testing::Area<app::Navigation>(h.form).GotoDate(start);
        h.page().StepMonth(step);
        // The new date must reach both the selection and the report, and the month and year
        // pickers must agree with the day picker.
        QCOMPARE(Text(h.Selected()), expected);
        QCOMPARE(Text(h.reported), expected);
        const QDate d = h.Pickers().day->date();
        QCOMPARE(h.Pickers().month->date().month(), d.month());
        QCOMPARE(h.Pickers().year->date().year(), d.year());
        // The highlighted cell is firstDayCell + day - 1, e.g. cell 27 for day 28 when the month
        // starts in cell 0.
        QCOMPARE(h.SelectedCell(),
                 testing::Area<app::CalendarPage>(h.form).firstDayCell() + d.day() - 1);
    }

    void theArrowsTakeAMouseButton() {
        Harness h;
        // A right-button press still steps forward, so either button works, and a press alone is
        // enough, with no release or click.
        QTest::mousePress(h.page().nextMonthArrow(), Qt::RightButton);
        QCOMPARE(h.page().caption()->text(), QStringLiteral("Январь 2010"));
        QTest::mousePress(h.page().previousMonthArrow(), Qt::LeftButton);
        QCOMPARE(h.page().caption()->text(), QStringLiteral("Декабрь 2009"));
    }

    void aClickSelectsADayAndReportsIt() {
        Harness h;
        // Counts cellClicked, which a click on a day must emit at least once.
        QSignalSpy balloonsClosed(&h.page(), &app::CalendarPage::cellClicked);
        const int reports = testing::Area<app::DayReportController>(h.form).completedReports();
        // The click goes to the cell's Frame1 child; the date takes day 20 and keeps the harness's
        // time of day, and exactly one more report completes.
        QTest::mouseClick(h.cell(20)->findChild<QWidget*>("Frame1"), Qt::LeftButton);
        QCOMPARE(Text(h.Selected()), QStringLiteral("20.12.2009 18:30:15"));
        QCOMPARE(h.SelectedCell(), 20);
        QCOMPARE(testing::Area<app::DayReportController>(h.form).completedReports(), reports + 1);
        QVERIFY(balloonsClosed.count() >= 1);
        // The selected cell again: nothing but the balloon.
        QTest::mouseClick(h.cell(20)->findChild<QWidget*>("Frame1"), Qt::LeftButton);
        // A second click on the already selected day completes no new report.
        QCOMPARE(testing::Area<app::DayReportController>(h.form).completedReports(), reports + 1);
        // An empty cell does nothing at all.
        QTest::mouseClick(h.cell(0), Qt::LeftButton);
        QTest::mouseClick(h.cell(40), Qt::LeftButton);
        // Cells 0 and 40 lie outside days 1 to 31 of the starting month, which begins in cell 1,
        // so the selection stays on cell 20.
        QCOMPARE(Text(h.Selected()), QStringLiteral("20.12.2009 18:30:15"));
        QCOMPARE(h.SelectedCell(), 20);
    }

    // What a screen reader says of a cell.
    void spokenCellText_data() {
        // A cell has a moon day and a sign at the day's start and at its end; when the two differ,
        // both are spoken joined by "и", and day 0 gives an empty string.
        QTest::addColumn<int>("day");
        QTest::addColumn<int>("moonDay1");
        QTest::addColumn<int>("moonDay2");
        QTest::addColumn<int>("sign1");
        QTest::addColumn<int>("sign2");
        QTest::addColumn<bool>("today");
        QTest::addColumn<bool>("note");
        QTest::addColumn<QString>("expected");
        QTest::newRow("note") << 13 << 5 << 5 << 6 << 6 << false << true
                              << "13 декабря 2026, 5-й лунный день, Дева, есть заметка";
        QTest::newRow("today, changes") << 1 << 22 << 23 << 6 << 7 << true << false
                                        << "1 декабря 2026, сегодня, 22-й и 23-й лунный день, "
                                           "Дева и Весы";
        QTest::newRow("no day") << 0 << 0 << 0 << 0 << 0 << false << false << "";
    }
    void spokenCellText() {
        QFETCH(int, day);
        QFETCH(int, moonDay1);
        QFETCH(int, moonDay2);
        QFETCH(int, sign1);
        QFETCH(int, sign2);
        QFETCH(bool, today);
        QFETCH(bool, note);
        QFETCH(QString, expected);
        // The cell is built by hand, so the spoken text is checked without a grid.
        core::MonthCell cell;
        cell.day = day;
        cell.moonDayAtStart = moonDay1;
        cell.moonDayAtEnd = moonDay2;
        cell.signAtStart = sign1;
        cell.signAtEnd = sign2;
        QCOMPARE(app::CellSpokenText(2026, 12, cell, today, note), expected);
    }
};

QTEST_MAIN(CalendarPageTest)
#include "CalendarPageTest.moc"
