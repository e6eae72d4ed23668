// One command, one change of the selected instant: how many day reports,
// month rebuilds and page compositions each command of the window causes,
// and the faults that came from setting the selection in several steps.

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QSignalSpy>
#include <QTest>
#include <functional>

#include "AppTestSupport.h"
#include "app/CalendarPage.h"
#include "app/DatePickers.h"
#include "app/Navigation.h"
#include "app/PageSwitch.h"
#include "app/ReportPage.h"
#include "app/daycell/Day.h"
#include "app/report/DayReportPanel.h"
#include "notes/BalloonController.h"
#include "search/SearchPanel.h"
#include "shell/TrayArea.h"
#include "shell/WindowTray.h"

using namespace noctiva;
using core::DateSerial;
using testing::At;
using testing::Text;

namespace {

// The tray is reported as available, and the window is built and shown in the constructor, so each
// command starts from a visible window.
struct Harness : testing::WindowHarness {
    Harness() {
        trayAvailable = [] { return true; };
        Make();
        form->show();
    }
    // Reports, month rebuilds, page compositions and announcements so far.
    struct Counts {
        // The fourth count is the harness's own changes field, copied as it stands.
        int reports, builds, pages, changes;
    };
    // Reads the running totals. The difference between two readings is what one command caused.
    Counts Now() const {
        return {testing::Area<app::DayReportController>(form).completedReports(),
                testing::Area<app::CalendarPage>(form).completedBuilds(),
                testing::Area<app::ReportPage>(form).compositions(), changes};
    }
    // Types into a field as the user does after tabbing into it, which
    // selects the field's text.
    void Type(QWidget* field, const QString& text) {
        // The window must be active for setFocus to take effect.
        QApplication::setActiveWindow(form.get());
        // Focus is cleared and then set with TabFocusReason, so the field selects its text as on
        // tabbing in, and the typed text replaces the old value.
        field->clearFocus();
        field->setFocus(Qt::TabFocusReason);
        for (const QChar c : text) {
            // A digit's Qt::Key equals its Unicode code; every other character is sent as
            // Key_unknown carrying its text.
            const Qt::Key key = c.isDigit() ? Qt::Key(c.unicode()) : Qt::Key_unknown;
            QTest::sendKeyEvent(QTest::Click, field, key, QString(c), Qt::NoModifier);
        }
    }
    void Click(app::Command command) { QTest::mouseClick(CommandOf(command), Qt::LeftButton); }
    // The click goes to the cell's child frame named "Frame1".
    void ClickCell(int i) {
        QTest::mouseClick(
            testing::Area<app::CalendarPage>(form).cell(i)->findChild<QWidget*>("Frame1"),
            Qt::LeftButton);
    }
    int changes = 0;
};

// One row of the table: how to prepare the window, the command itself, the expected selected
// instant as text, and the expected counts.
struct Command {
    const char* name;
    std::function<void(Harness&)> before;  // brings the window to where the command starts
    std::function<void(Harness&)> run;
    const char* selected;  // the selected instant after it
    int reports, builds, pages, changes;
};

void Go(Harness& h, DateSerial d) {
    testing::Area<app::Navigation>(h.form).GotoDate(d);
}

}  // namespace

class SelectionCountsTest : public QObject {
    Q_OBJECT

  private slots:
    void eachCommandReportsOnceAndRebuildsOnlyForANewMonth() {
        const auto none = [](Harness&) {};
        // Every row starts from the harness's starting instant, 09.12.2009 18:30:15. A month
        // rebuild is expected only where the month or year changes. At the limits in January 1900
        // nothing changes at all.
        const std::vector<Command> commands = {
            {"an event label: another month, year and time", none,
             [](Harness& h) { emit h.Panel().eventClicked(At(2012, 6, 7, 22)); },
             "07.06.2012 22:00:00", 1, 1, 1, 1},
            {"the next-day arrow", none, [](Harness& h) { h.Click(app::Command::NextDay); },
             "10.12.2009 18:30:15", 1, 0, 1, 1},
            {"the next-day arrow into a new year",
             [](Harness& h) { Go(h, At(2009, 12, 31, 18, 30)); },
             [](Harness& h) { h.Click(app::Command::NextDay); }, "01.01.2010 18:30:00", 1, 1, 1, 1},
            {"the previous-day arrow on 1 January 1900",
             [](Harness& h) { Go(h, At(1900, 1, 1, 12)); },
             [](Harness& h) { h.Click(app::Command::PreviousDay); }, "01.01.1900 12:00:00", 0, 0, 0,
             0},
            {"a day typed", none, [](Harness& h) { h.Type(h.Pickers().day, "15"); },
             "15.12.2009 18:30:15", 1, 0, 1, 1},
            {"a month typed", none, [](Harness& h) { h.Type(h.Pickers().month, "Май"); },
             "09.05.2009 18:30:15", 1, 1, 1, 1},
            {"a year typed", none, [](Harness& h) { h.Type(h.Pickers().year, "2015"); },
             "09.12.2015 18:30:15", 1, 1, 1, 1},
            {"the time picker", none, [](Harness& h) { h.Pickers().time->setTime(QTime(10, 15)); },
             "09.12.2009 10:15:15", 1, 0, 1, 1},
            {"\"Сейчас\" from another month", [](Harness& h) { Go(h, At(2001, 5, 5, 5, 5)); },
             [](Harness& h) { h.Click(app::Command::Now); }, "09.12.2009 18:30:15", 1, 1, 1, 1},
            {"\"Сейчас\" at the instant selected", none,
             [](Harness& h) { h.Click(app::Command::Now); }, "09.12.2009 18:30:15", 1, 1, 0, 1},
            {"a click on a day cell",
             [](Harness& h) { testing::Area<app::PageSwitch>(h.form).SwitchPage(1); },
             [](Harness& h) { h.ClickCell(20); }, "20.12.2009 18:30:15", 1, 0, 1, 1},
            {"a click on the selected day's cell",
             [](Harness& h) { testing::Area<app::PageSwitch>(h.form).SwitchPage(1); },
             [](Harness& h) { h.ClickCell(9); }, "09.12.2009 18:30:15", 0, 0, 0, 0},
            {"the next-month arrow",
             [](Harness& h) { testing::Area<app::PageSwitch>(h.form).SwitchPage(1); },
             [](Harness& h) { h.Click(app::Command::NextMonth); }, "09.01.2010 18:30:15", 1, 1, 1,
             1},
            {"the previous-month arrow in January 1900",
             [](Harness& h) {
                 // The selection is moved into January 1900 and the calendar brought forward
                 // before the previous-month arrow is tried.
                 Go(h, At(1900, 1, 20, 12));
                 testing::Area<app::PageSwitch>(h.form).SwitchPage(1);
             },
             [](Harness& h) { h.Click(app::Command::PreviousMonth); }, "20.01.1900 12:00:00", 0, 0,
             0, 0},
            {"the search's go-to", none,
             [](Harness& h) {
                 // The search result list is filled by hand with one entry carrying its date in
                 // kEntryDateRole, and that row is made current for GoToFound.
                 QListWidget* list = testing::Area<search::SearchPanel>(h.form).found();
                 list->addItem(search::EntryText(At(2012, 6, 7, 22)));
                 list->item(0)->setData(search::kEntryDateRole, At(2012, 6, 7, 22));
                 list->setCurrentRow(0);
                 h.Trigger(app::Command::GoToFound);
             },
             "07.06.2012 22:00:00", 1, 1, 1, 1},
            {"the pointer over the tray icon", [](Harness& h) { Go(h, At(1900, 1, 15, 12)); },
             [](Harness& h) { emit testing::Area<shell::WindowTray>(h.form).refreshRequested(); },
             "15.01.1900 12:00:00", 0, 0, 0, 0},
            {"\"Развернуть\" from the tray",
             [](Harness& h) {
                 // The window goes to the tray from a date in 1900, so "Развернуть" has to move
                 // the selection back to the present.
                 Go(h, At(1900, 1, 15, 12));
                 testing::Area<shell::WindowTray>(h.form).ToTray();
             },
             [](Harness& h) { testing::Area<shell::WindowTray>(h.form).openItem()->trigger(); },
             "09.12.2009 18:30:15", 1, 1, 1, 1},
            {"the calendar tab", none,
             [](Harness& h) { testing::Area<app::PageSwitch>(h.form).SwitchPage(1); },
             "09.12.2009 18:30:15", 0, 1, 0, 0},
            {"a font size", none, [](Harness& h) { h.MenuItem("Крупный")->trigger(); },
             "09.12.2009 18:30:15", 0, 0, 1, 0},
            {"the ecliptic display", none,
             [](Harness& h) { h.MenuItem("Показывать Луну на эклиптике")->trigger(); },
             "09.12.2009 18:30:15", 1, 0, 0, 0},
        };
        // Each row gets its own harness, so every row starts from the same counts and selection.
        for (const Command& c : commands) {
            Harness h;
            c.before(h);
            // The spy is attached after before runs, so only announcements caused by the command
            // itself are counted.
            QSignalSpy changes(&testing::Area<app::Selection>(h.form), &app::Selection::changed);
            const Harness::Counts was = h.Now();
            c.run(h);
            const Harness::Counts is = h.Now();
            // Got and expected use the same format, so one comparison shows the instant and all
            // three counts when any of them differs.
            const QString got = QStringLiteral("%1: %2, reports %3, builds %4, pages %5")
                                    .arg(QString::fromUtf8(c.name), Text(h.Selected()))
                                    .arg(is.reports - was.reports)
                                    .arg(is.builds - was.builds)
                                    .arg(is.pages - was.pages);
            const QString expected = QStringLiteral("%1: %2, reports %3, builds %4, pages %5")
                                         .arg(QString::fromUtf8(c.name), QString(c.selected))
                                         .arg(c.reports)
                                         .arg(c.builds)
                                         .arg(c.pages);
            QCOMPARE(got, expected);
            // One announcement at most: the command set the selection once.
            QVERIFY2(changes.count() == c.changes, c.name);
        }
    }

    void theStartReportsOnceAndShowsTheMonth() {
        Harness h;
        // Starting the window makes one report, one month build and one page composition.
        QCOMPARE(testing::Area<app::DayReportController>(h.form).completedReports(), 1);
        QCOMPARE(testing::Area<app::CalendarPage>(h.form).completedBuilds(), 1);
        QCOMPARE(testing::Area<app::ReportPage>(h.form).compositions(), 1);
        QCOMPARE(testing::Area<app::CalendarPage>(h.form).caption()->text(),
                 QStringLiteral("Декабрь 2009"));
    }

    // With a note for today, the window in the tray stays there: pointing at
    // the icon shows no balloon and moves nothing. "Развернуть" brings it
    // back at the present moment with the note; the grid shows that month,
    // and a click on it selects a day of that month.
    void aNoteWaitsInTheTrayForTheWindow() {
        Harness h;
        // A note saved under the present day, 09.12.2009, before the window goes to the tray.
        QVERIFY(h.store.SaveSetting(platform::kNotesSection, "09.12.2009", "заметка"));
        Go(h, At(1900, 1, 15, 12));
        testing::Area<app::PageSwitch>(h.form).SwitchPage(1);
        testing::Area<shell::WindowTray>(h.form).ToTray();
        QVERIFY(h.form->isHidden());
        // Pointing at the icon must show no balloon and leave the selection in 1900.
        emit testing::Area<shell::WindowTray>(h.form).refreshRequested();
        QVERIFY(!testing::Area<app::NotesArea>(h.form).balloon().BalloonVisible());
        QVERIFY(h.form->isHidden());
        QVERIFY(testing::Area<shell::TrayArea>(h.form).Visible());
        QCOMPARE(Text(h.Selected()), QStringLiteral("15.01.1900 12:00:00"));

        testing::Area<shell::WindowTray>(h.form).openItem()->trigger();
        QVERIFY(h.form->isVisible());
        QVERIFY(!testing::Area<shell::TrayArea>(h.form).Visible());
        // Restoring brings the note's balloon along with the present moment.
        QVERIFY(testing::Area<app::NotesArea>(h.form).balloon().BalloonVisible());
        QCOMPARE(Text(h.Selected()), QStringLiteral("09.12.2009 18:30:15"));
        QCOMPARE(testing::Area<app::CalendarPage>(h.form).caption()->text(),
                 QStringLiteral("Декабрь 2009"));
        // Adding 19 to the first day's cell gives the cell of the 20th, and a click on it selects
        // 20 December.
        h.ClickCell(testing::Area<app::CalendarPage>(h.form).firstDayCell() + 19);
        QCOMPARE(Text(h.Selected()), QStringLiteral("20.12.2009 18:30:15"));
    }

    // A text a picker cannot show keeps the value and says why; a unique
    // beginning of a month's name completes to it.
    void pickersRefuseWhatTheyCannotShow_data() {
        // Each row gives the picker's object name, the text typed, the selected instant expected
        // afterwards, and whether the picker refuses the text.
        QTest::addColumn<QString>("picker");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<bool>("refused");
        // Years outside 1900 to 2100 and a three-digit year are refused, and the selection stays
        // where it was.
        QTest::newRow("year 3000") << "DTPicker3"
                                   << "3000"
                                   << "09.12.2009 18:30:15" << true;
        QTest::newRow("year 1899") << "DTPicker3"
                                   << "1899"
                                   << "09.12.2009 18:30:15" << true;
        QTest::newRow("year 2101") << "DTPicker3"
                                   << "2101"
                                   << "09.12.2009 18:30:15" << true;
        QTest::newRow("year 201") << "DTPicker3"
                                  << "201"
                                  << "09.12.2009 18:30:15" << true;
        // The year 2100 is accepted, so the upper end of the range is included.
        QTest::newRow("year 2100") << "DTPicker3"
                                   << "2100"
                                   << "09.12.2100 18:30:15" << false;
        QTest::newRow("month Фев") << "DTPicker2"
                                   << "Фев"
                                   << "09.02.2009 18:30:15" << false;
        // Lower-case "мар" still completes to March.
        QTest::newRow("month мар") << "DTPicker2"
                                   << "мар"
                                   << "09.03.2009 18:30:15" << false;
        // "Ма" begins both March and May, so it is refused rather than guessed.
        QTest::newRow("month Ма: March or May") << "DTPicker2"
                                                << "Ма"
                                                << "09.12.2009 18:30:15" << true;
    }
    void pickersRefuseWhatTheyCannotShow() {
        QFETCH(QString, picker);
        QFETCH(QString, typed);
        QFETCH(QString, expected);
        QFETCH(bool, refused);
        Harness h;
        QApplication::setActiveWindow(h.form.get());
        // The window must be active before typing, or the picker would not take focus.
        QVERIFY(QTest::qWaitForWindowActive(h.form.get()));
        auto* field = h.form->findChild<app::DatePicker*>(picker);
        QVERIFY(field != nullptr);
        h.Type(field, typed);
        // Tab leaves the field, which commits the text.
        QTest::keyClick(field, Qt::Key_Tab);
        QCOMPARE(Text(h.Selected()), expected);
        // The report must be for the same instant as the selection.
        QCOMPARE(Text(h.reported), expected);
        QCOMPARE(field->refused(), refused);
        // A refused field explains why in its tooltip, and an accepted one has no tooltip.
        QCOMPARE(!field->toolTip().isEmpty(), refused);
        QCOMPARE(field->serial(), h.Selected());  // the field shows the value it holds
    }
};

QTEST_MAIN(SelectionCountsTest)
#include "SelectionCountsTest.moc"
