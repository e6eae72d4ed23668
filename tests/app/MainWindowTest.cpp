/*
 * Drives the main window end to end through a harness whose clock starts at 09.12.2009 18:30:15
 * and which records what was last reported. Each slot builds a fresh window over a temporary
 * settings store, so nothing carries from one test to the next. Navigation, pickers, arrow clicks
 * and typed text change the selection, and each change is checked against the selection, the
 * recorded report and the report counters. Settings are written on exit and read back by a second
 * Make over the same store. Failures are injected through a zone source that throws and a file
 * layer that cannot write, to check the empty panel and the message the user is told.
 */
#include <QApplication>
#include <QLabel>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolTip>
#include <QWindow>

#include <memory>
#include "AppTestSupport.h"

#include "app/CalendarPage.h"
#include "app/DayReportController.h"
#include "app/Form1.h"
#include "app/HoverFrames.h"
#include "app/Navigation.h"
#include "app/PageSwitch.h"
#include "app/Selection.h"
#include "app/WindowSettings.h"
#include "app/report/DayReportPanel.h"
#include "core/DateText.h"
#include "core/Report.h"
#include "platform/SafeFile.h"
#include "platform/SettingsStore.h"

#include <cerrno>
#include <stdexcept>

using namespace noctiva;
using app::Form1;
using core::DateSerial;
using testing::At;
using testing::kMoscow;
using testing::Text;

namespace {

// Moscow time that fails for every Universal Time instant of 2050.
class FailingZone : public core::ZoneSource {
  public:
    // Throws for every instant whose Universal Time civil year is 2050 and otherwise answers as
    // kMoscow does. The year is taken from the UT serial, not the local one, so an instant near
    // New Year can fall on either side.
    core::ZoneRecord AtUniversal(core::DateSerial ut) const override {
        if (core::CivilFromSerial(ut).year == 2050) {
            throw std::runtime_error("no zone record");
        }
        return kMoscow.AtUniversal(ut);
    }
    // Never throws, so a local 2050 time still converts and can be selected; only the report's UT
    // lookups fail.
    core::ZoneRecord AtLocal(core::DateSerial local) const override {
        return kMoscow.AtLocal(local);
    }
};

// A disk with no room left for a new file.
class FullDisk : public platform::FileLayer {
  public:
    // Fails every write the way write(2) does on a full device: -1 with errno set to ENOSPC. Every
    // save through a store given this layer therefore fails, whatever the arguments.
    ssize_t Write(int, const char*, size_t) override {
        errno = ENOSPC;
        return -1;
    }
};

// Passing false skips the load, so a test can seed the store and then call form->Load itself.
struct Harness : testing::WindowHarness {
    explicit Harness(bool load = true) { Make(load); }
    // An absent key yields "<missing>", which keeps an unwritten key apart from one written empty.
    QString Get(const QString& key) const {
        return store.GetSetting(platform::kMainSection, key, QStringLiteral("<missing>"));
    }
};

}  // namespace

// Each slot checks one behaviour of the window or its settings. Slots ending in _data supply the
// rows for the slot of the same name.
class MainWindowTest : public QObject {
    Q_OBJECT

  private slots:
    void loadSelectsNowAndReports() {
        // The load reports exactly once and selects the harness clock's instant.
        Harness h;
        QCOMPARE(testing::Area<app::DayReportController>(h.form).completedReports(), 1);
        QCOMPARE(Text(h.Selected()), QStringLiteral("09.12.2009 18:30:15"));
        QCOMPARE(h.Pickers().month->text(), QStringLiteral("Декабрь"));
        QCOMPARE(h.Pickers().year->text(), QStringLiteral("2009"));
        QCOMPARE(h.Pickers().time->text(), QStringLiteral("18 : 30"));
        // The time picker keeps the whole date-time: its format does not narrow the range.
        testing::Area<app::Navigation>(h.form).GotoDate(At(2100, 12, 31, 23, 59));
        QCOMPARE(Text(h.Pickers().time->serial()), QStringLiteral("31.12.2100 23:59:00"));
        testing::Area<app::Navigation>(h.form).GotoDate(At(1900, 1, 1, 0, 1));
        QCOMPARE(Text(h.Pickers().time->serial()), QStringLiteral("01.01.1900 00:01:00"));
        QCOMPARE(h.form->windowTitle(),
                 QStringLiteral("Tarvel Noctiva - Лунный календарь ") + NOCTIVA_VERSION);
        // 528 pixels and the report's lines of the Moon's rise and set, of the
        // void-of-course Moon, and of its distance and eclipses.
        QCOMPARE(h.form->size(), QSize(772, 528 + app::DayReportPanel::kSkyHeight +
                                                app::DayReportPanel::kVoidHeight +
                                                app::DayReportPanel::kSkyFactsHeight));
    }

    // The panel shows the same values as the computation the command-line tool prints.
    void reportTextsForAFixedInstant() {
        // The panel is set to 22:00 local time on 7 June 2009.
        Harness h;
        testing::Area<app::Navigation>(h.form).GotoDate(At(2009, 6, 7, 22));
        // Positions, events and the tray tip are compared with a report computed directly from the
        // same instant and zone, so those strings need not be fixed here.
        const core::DayReport r = core::ComputeDayReport(At(2009, 6, 7, 22), kMoscow);
        app::DayReportPanel& p = h.Panel();
        QCOMPARE(p.lunarDayText(), QStringLiteral("15"));
        QCOMPARE(p.visibilityText(), QStringLiteral("Видимость Луны: 100 %"));
        QCOMPARE(p.positionText(), QString::fromStdString(r.positionText));
        QCOMPARE(p.qualityText(), QStringLiteral("День тепла"));
        QVERIFY(p.phaseText().startsWith(QStringLiteral("Полнолуние")));
        QVERIFY(p.phaseText().contains(QStringLiteral("07.06.2009 21:12:5")));
        QCOMPARE(p.eventText(0), Text(r.prevNewMoon));
        QCOMPARE(p.eventText(1), Text(r.nextNewMoon));
        QCOMPARE(p.eventText(2), Text(r.prevFullMoon));
        QCOMPARE(p.eventText(3), Text(r.nextFullMoon));
        QVERIFY(p.fallingShown());
        QVERIFY(!p.risingShown());
        // The summary, then the Moon's rise, transit and set.
        QVERIFY(testing::Area<app::DayReportController>(h.form).trayToolTip().startsWith(
            QString::fromStdString(r.trayTip) + QStringLiteral("\r\n")));
        // The reported UT is 19:00 for the 22:00 local time picked, three hours behind it, which
        // shows that the report is handed UT.
        QCOMPARE(h.reportedUT, At(2009, 6, 7, 19));
    }

    // A report the computations cannot make leaves no value of the instant
    // reported before; the next one that works fills the panel again.
    void aFailedReportShowsNoStaleValues() {
        // The harness's zone cannot be replaced, so this test builds its own store and Form1 with
        // the failing zone and a fixed clock.
        QTemporaryDir dir;
        platform::SettingsStore store(dir.filePath("settings.ini"));
        const FailingZone zone;
        Form1 form({store, zone, [] { return At(2009, 12, 9, 18, 30); }});
        form.Load();
        app::DayReportPanel& p = testing::Area<app::DayReportController>(&form).panel();
        // The load at 2009 works, so the panel holds a value that a stale display could keep.
        QCOMPARE(p.lunarDayText(), QStringLiteral("23"));
        // Selecting 2050 makes the report throw, while the selection itself still moves.
        testing::Area<app::Navigation>(&form).GotoDate(At(2050, 6, 1, 12));
        QCOMPARE(Text(testing::Area<app::Selection>(&form).value()),
                 QStringLiteral("01.06.2050 12:00:00"));
        // Every text the report fills, the tray tooltip included, must be empty after the failure.
        for (const QString& text :
             {p.lunarDayText(), p.visibilityText(), p.positionText(), p.phaseText(),
              p.qualityText(), p.glyphText(), p.eventText(0), p.eventText(3),
              testing::Area<app::DayReportController>(&form).trayToolTip()}) {
            QCOMPARE(text, QString());
        }
        QVERIFY(!p.risingShown() && !p.fallingShown());
        // Going back to 2009 fills the panel again, so one failure leaves no lasting state.
        testing::Area<app::Navigation>(&form).GotoDate(At(2009, 12, 9, 18, 30));
        QCOMPARE(p.lunarDayText(), QStringLiteral("23"));
    }

    void monthAndYearPickersReduceTheDay_data() {
        // A positive month sets the month picker; otherwise the year column sets the year picker.
        // Each row starts on a day that the target month or year may lack.
        QTest::addColumn<DateSerial>("start");
        QTest::addColumn<int>("month");
        QTest::addColumn<int>("year");
        QTest::addColumn<QString>("expected");
        // 31 January to February 2010 becomes the 28th. In leap 2008 the same step gives the 29th,
        // and the time of day is kept.
        QTest::newRow("31 Jan to Feb")
            << At(2010, 1, 31, 18, 30, 7) << 2 << 0 << "28.02.2010 18:30:07";
        QTest::newRow("31 Jan to Feb, leap")
            << At(2008, 1, 31, 9, 5) << 2 << 0 << "29.02.2008 09:05:00";
        QTest::newRow("31 Mar to Apr") << At(2010, 3, 31, 12) << 4 << 0 << "30.04.2010 12:00:00";
        QTest::newRow("29 Feb 2008 to 2009")
            << At(2008, 2, 29, 7, 45) << 0 << 2009 << "28.02.2009 07:45:00";
        QTest::newRow("15 May to 2100")
            << At(2009, 5, 15, 7, 45) << 0 << 2100 << "15.05.2100 07:45:00";
    }
    void monthAndYearPickersReduceTheDay() {
        QFETCH(DateSerial, start);
        QFETCH(int, month);
        QFETCH(int, year);
        QFETCH(QString, expected);
        Harness h;
        testing::Area<app::Navigation>(h.form).GotoDate(start);
        // The month picker is set to day 1 of the new month, so the expected day comes from the
        // window's own reduction and not from the QDate passed.
        if (month > 0) {
            QDate d = h.Pickers().month->date();
            h.Pickers().month->setDate(QDate(d.year(), month, 1));
        } else {
            h.Pickers().year->setDate(QDate(year, 1, 1));
        }
        QCOMPARE(Text(h.Selected()), expected);
        // The report must be for the reduced date as well, not for an intermediate date that does
        // not exist.
        QCOMPARE(Text(h.reported),
                 expected);  // and it was reported
    }

    void timePickerKeepsDateAndSeconds() {
        Harness h;
        // Only hours and minutes change. The date and the 15 seconds of the starting instant stay,
        // giving 10:15:15.
        h.Pickers().time->setTime(QTime(10, 15));
        QCOMPARE(Text(h.Selected()), QStringLiteral("09.12.2009 10:15:15"));
        QCOMPARE(h.reported, h.Selected());
    }

    // StepDay carries over the year boundary in both directions and clamps at the bounds: from
    // 31.12.2100 a step forward stays put, and so does a step back from 01.01.1900.
    void dayArrowsCrossTheYearAndStayInRange() {
        Harness h;
        testing::Area<app::Navigation>(h.form).GotoDate(At(2009, 12, 31, 18, 30));
        testing::Area<app::Navigation>(h.form).StepDay(+1);
        QCOMPARE(Text(h.Selected()), QStringLiteral("01.01.2010 18:30:00"));
        QCOMPARE(h.Pickers().month->text(), QStringLiteral("Январь"));
        QCOMPARE(h.Pickers().year->text(), QStringLiteral("2010"));
        testing::Area<app::Navigation>(h.form).StepDay(-1);
        QCOMPARE(Text(h.Selected()), QStringLiteral("31.12.2009 18:30:00"));
        testing::Area<app::Navigation>(h.form).GotoDate(At(2100, 12, 31, 12));
        testing::Area<app::Navigation>(h.form).StepDay(+1);
        QCOMPARE(Text(h.Selected()), QStringLiteral("31.12.2100 12:00:00"));
        testing::Area<app::Navigation>(h.form).GotoDate(At(1900, 1, 1, 12));
        testing::Area<app::Navigation>(h.form).StepDay(-1);
        QCOMPARE(Text(h.Selected()), QStringLiteral("01.01.1900 12:00:00"));
    }

    void nowSelectsTheCurrentInstantAndRefreshes() {
        Harness h;
        testing::Area<app::Navigation>(h.form).GotoDate(At(2001, 5, 5, 5, 5));
        const int calendars = testing::Area<app::CalendarPage>(h.form).completedBuilds();
        // Setting h.now changes what the harness clock returns, so Now selects this instant and
        // not the one set at start.
        h.now = At(2010, 2, 14, 8, 0, 1);
        const int before = testing::Area<app::DayReportController>(h.form).completedReports();
        testing::Area<app::Navigation>(h.form).Now();
        QCOMPARE(Text(h.Selected()), QStringLiteral("14.02.2010 08:00:01"));
        // The calendar is rebuilt once even though page 0, not the calendar, is showing.
        QCOMPARE(testing::Area<app::CalendarPage>(h.form).completedBuilds(),
                 calendars + 1);  // whichever page shows
        QCOMPARE(testing::Area<app::DayReportController>(h.form).completedReports(), before + 1);
    }

    void eventLabelsGoToTheirInstant() {
        Harness h;
        h.form->show();
        // Event 3 is the next full moon. The click must select exactly the instant its label
        // shows.
        const QString next = h.Panel().eventText(3);
        QTest::mouseClick(h.Panel().eventLabel(3), Qt::LeftButton);
        QCOMPARE(Text(h.Selected()), next);
    }

    void pageSwitch() {
        Harness h;
        app::PageSwitch& pages = testing::Area<app::PageSwitch>(h.form);
        // The spy counts balloon dismissals caused by switching pages.
        QSignalSpy balloons(&pages, &app::PageSwitch::balloonDismissed);
        const int calendars = testing::Area<app::CalendarPage>(h.form).completedBuilds();
        h.form->show();
        QVERIFY(pages.page(0)->isVisible());
        // Switching to the page already shown emits balloonDismissed once and does not rebuild the
        // calendar.
        pages.SwitchPage(0);  // the page that shows: only the balloon closes
        QCOMPARE(balloons.count(), 1);
        QCOMPARE(testing::Area<app::CalendarPage>(h.form).completedBuilds(), calendars);
        pages.SwitchPage(1);
        QVERIFY(pages.page(1)->isVisible());
        QVERIFY(!pages.page(0)->isVisible());
        QCOMPARE(pages.curPage(), 1);
        // Showing the calendar page rebuilds it exactly once.
        QCOMPARE(testing::Area<app::CalendarPage>(h.form).completedBuilds(), calendars + 1);
        // The selected tab's shape sits higher, with a smaller y, than the other one.
        QVERIFY(pages.tabShape(1)->y() < pages.tabShape(0)->y());
    }

    // Left and Right at the edge of a date picker move the keyboard to the neighbouring picker,
    // day, month and year in turn, and change no value.
    void arrowKeysMoveBetweenTheDatePickers() {
        Harness h;
        h.form->show();
        QApplication::setActiveWindow(h.form.get());
        struct Step {
            QWidget* from;
            Qt::Key key;
            QWidget* to;
        };
        const Step steps[] = {
            {h.Pickers().day, Qt::Key_Right, h.Pickers().month},
            {h.Pickers().month, Qt::Key_Right, h.Pickers().year},
            {h.Pickers().year, Qt::Key_Left, h.Pickers().month},
            {h.Pickers().month, Qt::Key_Left, h.Pickers().day},
        };
        for (const Step& s : steps) {
            s.from->setFocus();
            QTest::keyClick(s.from, s.key);
            QCOMPARE(QApplication::focusWidget(), s.to);
        }
        QCOMPARE(Text(h.Selected()), QStringLiteral("09.12.2009 18:30:15"));  // nothing moved
    }

    // Quick clicks on the arrows, as the X server delivers them: the second
    // press of each pair reaches the window as a double click. Every press
    // moves one step.
    void quickClicksOnTheArrowsAllCount_data() {
        // The rows use an even number of clicks, because clicks are sent in pairs. Six day clicks
        // from the 9th reach the 15th, and 24 month clicks reach two years later.
        QTest::addColumn<app::Command>("arrow");
        QTest::addColumn<int>("clicks");
        QTest::addColumn<QString>("expected");
        QTest::newRow("next day") << app::Command::NextDay << 6 << "15.12.2009 18:30:15";
        QTest::newRow("previous day") << app::Command::PreviousDay << 6 << "03.12.2009 18:30:15";
        QTest::newRow("next month") << app::Command::NextMonth << 24 << "09.12.2011 18:30:15";
        QTest::newRow("previous month")
            << app::Command::PreviousMonth << 24 << "09.12.2007 18:30:15";
    }
    void quickClicksOnTheArrowsAllCount() {
        QFETCH(app::Command, arrow);
        QFETCH(int, clicks);
        QFETCH(QString, expected);
        Harness h;
        h.form->show();
        QVERIFY(QTest::qWaitForWindowExposed(h.form.get()));
        // The month arrows exist only on the calendar page, so every row switches to it.
        testing::Area<app::PageSwitch>(h.form).SwitchPage(
            1);  // the month arrows are on the calendar page
        QWidget* target = h.CommandOf(arrow);
        QVERIFY(target->isVisible());
        QWindow* window = h.form->windowHandle();
        // Events go to the QWindow at window coordinates, so they pass through the same delivery a
        // real click takes.
        const QPoint at = target->mapTo(h.form.get(), target->rect().center());
        // Each pair is mouseDClick's press, release, press plus an explicit release, so clicks / 2
        // pairs must add up to clicks steps. For example, 6 clicks are 3 pairs, or +6 days.
        for (int pair = 0; pair < clicks / 2; ++pair) {
            QTest::mouseDClick(window, Qt::LeftButton, {}, at);  // press, release, press
            QTest::mouseRelease(window, Qt::LeftButton, {}, at);
        }
        QCOMPARE(Text(h.Selected()), expected);
        QCOMPARE(Text(h.reported), expected);
    }

    // A typed value of a picker applies as soon as the text is a whole value
    // of its field, without Enter; a keystroke that leaves none (the "1" of
    // "15", "201" of a year) runs no rule and no report.
    void aTypedValueAppliesAtOnce_data() {
        // The reports column is how many reports the typed text must cause. It is 0 where the text
        // is not yet a whole value, and 2 for the time, whose hour and minute apply separately.
        QTest::addColumn<QString>("picker");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<int>("reports");
        QTest::newRow("day 15") << "DTPicker1"
                                << "15"
                                << "15.12.2009 18:30:15" << 1;
        QTest::newRow("day 4") << "DTPicker1"
                               << "4"
                               << "04.12.2009 18:30:15" << 1;
        // A lone "1" could still grow into 10 to 19, so the day stays 09 and nothing is reported.
        QTest::newRow("day 1, may become 10 to 19") << "DTPicker1"
                                                    << "1"
                                                    << "09.12.2009 18:30:15" << 0;
        QTest::newRow("month") << "DTPicker2"
                               << "Май"
                               << "09.05.2009 18:30:15" << 1;
        QTest::newRow("year") << "DTPicker3"
                              << "2015"
                              << "09.12.2015 18:30:15" << 1;
        QTest::newRow("year, three digits") << "DTPicker3"
                                            << "201"
                                            << "09.12.2009 18:30:15" << 0;
        // The hour applies, then the minute: 07:30, then 07:45.
        QTest::newRow("time") << "DTPicker4"
                              << "0745"
                              << "09.12.2009 07:45:15" << 2;
    }
    void aTypedValueAppliesAtOnce() {
        QFETCH(QString, picker);
        QFETCH(QString, typed);
        QFETCH(QString, expected);
        QFETCH(int, reports);
        Harness h;
        h.form->show();
        QApplication::setActiveWindow(h.form.get());
        QVERIFY(QTest::qWaitForWindowActive(h.form.get()));
        QWidget* target = h.form->findChild<QWidget*>(picker);
        target->setFocus(Qt::TabFocusReason);
        const int before = testing::Area<app::DayReportController>(h.form).completedReports();
        // Digits go with their key code. Any other character, such as the Cyrillic of "Май", goes
        // as Key_unknown with only its text, so the picker has to read the event's text.
        for (const QChar c : typed) {  // as the keyboard types, letters of any alphabet
            const Qt::Key key = c.isDigit() ? Qt::Key(c.unicode()) : Qt::Key_unknown;
            QTest::sendKeyEvent(QTest::Click, target, key, QString(c), Qt::NoModifier);
        }
        QCOMPARE(Text(h.Selected()), expected);
        QCOMPARE(Text(h.reported), expected);
        // The count is taken relative to before, because loading the window has already reported.
        QCOMPARE(testing::Area<app::DayReportController>(h.form).completedReports(),
                 before + reports);
        QCOMPARE(QApplication::focusWidget(), target);  // still typing there
    }

    // Hovering a command puts frame 0 three pixels outside it on every side. Moving onto the bare
    // window moves the frame wholly outside the window's rect.
    void aHoverFrameStaysBehindTheLastHoveredButton() {
        Harness h;
        h.form->show();
        QWidget* next = h.CommandOf(app::Command::NextDay);
        QTest::mouseMove(next, QPoint(5, 5));
        QTest::mouseMove(next, QPoint(9, 9));
        const QRect around = next->geometry().adjusted(-3, -3, 3, 3);
        QCOMPARE(testing::Area<app::HoverFrames>(h.form).frame(0)->geometry(), around);
        QTest::mouseMove(h.form.get(), QPoint(700, 500));  // the window's surface hides it
        QVERIFY(!h.form->rect().intersects(
            testing::Area<app::HoverFrames>(h.form).frame(0)->geometry()));
    }

    // With an empty store the menu shows the defaults and nothing is written. After the options
    // are changed, ExitMe writes them, and a second Make over the same store reads them back.
    void defaultsWithAnEmptyStoreAndTheirRoundTrip() {
        Harness h;
        QCOMPARE(h.store.Keys(platform::kMainSection), QStringList());  // nothing written at start
        QVERIFY(h.MenuItem("Показывать заметки")->isChecked());
        QVERIFY(!h.MenuItem("Показывать Луну на эклиптике")->isChecked());
        QVERIFY(h.MenuItem("По умолчанию")->isChecked());
        QCOMPARE(testing::Area<app::ReportPage>(h.form).fontSize().FontPt, 8);
        QCOMPARE(testing::Area<app::ReportPage>(h.form).fontSize().HtmlFontSize, 2);
        QVERIFY(!h.MenuItem("Сворачиваться в значок")->isChecked());
        h.MenuItem("Показывать заметки")->trigger();
        h.MenuItem("Показывать Луну на эклиптике")->trigger();
        h.MenuItem("Крупный")->trigger();
        h.MenuItem("Режим совместимости Wine")->trigger();
        h.MenuItem("Оранжевая")->trigger();
        h.form->show();
        h.form->move(120, 90);
        // ExitMe saves the settings. The keys below are read straight from the store.
        h.form->ExitMe();
        QCOMPARE(h.Get("Zam"), QStringLiteral("False"));
        QCOMPARE(h.Get("Ecliptic"), QStringLiteral("True"));
        QCOMPARE(h.Get("FontSize"), QStringLiteral("3"));
        QCOMPARE(h.Get("WineMode"), QStringLiteral("True"));
        QCOMPARE(h.Get("Color"), QStringLiteral("4"));
        QCOMPARE(h.Get("CustomColor"), QStringLiteral("False"));
        QCOMPARE(h.Get("ToTray"), QStringLiteral("False"));
        // Top is stored as the window's y times 15. It is compared with form->y() rather than 90,
        // because the window manager may not honour the move.
        QCOMPARE(h.Get("Top"), QString::number(h.form->y() * 15));

        // Make rebuilds the form over the same store, so this checks the round trip, not just the
        // write.
        h.Make(true);  // a second run reads it all back
        QVERIFY(!h.MenuItem("Показывать заметки")->isChecked());
        QVERIFY(h.MenuItem("Показывать Луну на эклиптике")->isChecked());
        QVERIFY(h.Panel().eclipticOn());
        QVERIFY(h.MenuItem("Крупный")->isChecked());
        QCOMPARE(testing::Area<app::ReportPage>(h.form).fontSize().FontPt, 12);
        QVERIFY(h.MenuItem("Режим совместимости Wine")->isChecked());
        QVERIFY(h.MenuItem("Оранжевая")->isChecked());
    }

    // Every caption of the window fits its label in the font at hand (DejaVu
    // Sans on a stock desktop, not the font the layout was first drawn for).
    void everyCaptionFits() {
        // Only visible, non-empty, single-line plain-text labels are measured. Wrapped or rich
        // text has no single-line width to compare.
        Harness h;
        h.form->show();
        QCoreApplication::processEvents();
        QStringList clipped;
        for (const QLabel* label : h.form->findChildren<QLabel*>()) {
            const QString text = label->text();
            if (!label->isVisible() || text.isEmpty() || label->wordWrap() ||
                Qt::mightBeRichText(text)) {
                continue;
            }
            // The text's advance in the label's own font must fit the label's contents width. The
            // failures are gathered so that one message lists every clipped caption.
            const int needed = label->fontMetrics().horizontalAdvance(text);
            if (needed > label->contentsRect().width()) {
                clipped.append(QStringLiteral("%1 (%2 of %3 px)")
                                   .arg(text)
                                   .arg(label->contentsRect().width())
                                   .arg(needed));
            }
        }
        QVERIFY2(clipped.isEmpty(), qPrintable(clipped.join(u"; ")));
    }

    // Closing the window on a full disk: the user is told, and the settings
    // file, with its notes, stays as it was.
    void closingOnAFullDiskSaysSo() {
        Harness h;
        // A note is saved before the disk fills, and the file's bytes are kept, so the file is
        // known to hold notes that must survive.
        QVERIFY(h.store.SaveSetting(platform::kNotesSection, "09.12.2009", "заметка"));
        QFile file(h.store.filePath());
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray before = file.readAll();
        file.close();
        FullDisk disk;
        // From here on every write through the store fails.
        h.store.setFileLayer(&disk);
        h.form->show();

        QString told;
        // The first handler answers every question with false, and the second keeps the message
        // the user is told, so no dialog blocks the test.
        testing::Area<app::Dialogs>(h.form).AnswerWith(
            [](const QString&) { return false; },
            [&told](const QString& message) { told = message; });
        // The failed save is also logged as a warning starting with this text. Declaring it keeps
        // the test output free of it.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^Настройки не сохранены"));
        // The window still closes when the save fails.
        QVERIFY(h.form->close());
        QVERIFY2(
            told.startsWith(QStringLiteral("Настройки не сохранены: недостаточно места на диске")),
            qPrintable(told));
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The file holds exactly the bytes it held before, notes included.
        QCOMPARE(file.readAll(), before);
    }

    void keysMatchWithoutRegardToCaseAndBadValuesFallBack() {
        // The store is seeded before the load: keys in odd case and values that do not parse.
        Harness h(false);
        QVERIFY(h.store.SaveSetting(platform::kMainSection, "winemode", "True"));
        QVERIFY(h.store.SaveSetting(platform::kMainSection, "FONTSIZE", "big"));
        QVERIFY(h.store.SaveSetting(platform::kMainSection, "Top", "12x"));
        QVERIFY(h.store.SaveSetting(platform::kMainSection, "zam", "maybe"));
        // Keys match whatever their case. Bad values fall back: FontSize "big" becomes 1, a Top of
        // "12x" gives no top, and Zam "maybe" gives true.
        const app::WindowSettings s = app::ReadWindowSettings(h.store);
        QVERIFY(s.wineMode);
        QCOMPARE(s.fontSize, 1);
        QVERIFY(!s.top.has_value());
        QVERIFY(s.zam);
        h.form->Load();
        h.form->ExitMe();
        // Written back as "WineMode": still one key.
        const QStringList keys = h.store.Keys(platform::kMainSection);
        // Writing back "WineMode" replaces the "winemode" read earlier, so a case-insensitive
        // filter finds one key, not two.
        QCOMPARE(keys.filter("winemode", Qt::CaseInsensitive).size(), 1);
    }

    // With CustomColor true, the stored scheme index 6 is written back unchanged on exit.
    void aCustomColourLeavesTheSchemeIndexAlone() {
        Harness h(false);
        QVERIFY(h.store.SaveSetting(platform::kMainSection, "Color", "6"));
        QVERIFY(h.store.SaveSetting(platform::kMainSection, "CustomColor", "True"));
        h.form->Load();
        h.form->ExitMe();
        QCOMPARE(h.Get("Color"), QStringLiteral("6"));
        QCOMPARE(h.Get("CustomColor"), QStringLiteral("True"));
    }

    // A Top of zero, a negative Top or a Top far off screen, each with Left 1500, must still leave
    // the window overlapping the primary screen's available area.
    void savedPositionsBelowOneOrOffScreenAreCentred() {
        for (const char* top : {"0", "-15", "999999"}) {
            Harness h(false);
            QVERIFY(h.store.SaveSetting(platform::kMainSection, "Top", top));
            QVERIFY(h.store.SaveSetting(platform::kMainSection, "Left", "1500"));
            h.form->Load();
            const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
            QVERIFY2(screen.intersects(h.form->geometry()), top);
        }
    }

    // The clock in the tooltip of "Сейчас" is the time when the tooltip comes
    // up and ticks every second while it shows; nothing ticks otherwise.
    void theClockTooltipTicksWhileItShows() {
        Harness h;
        // Timer1 drives the tooltip's clock and must be stopped until the tooltip shows.
        auto* clock = h.form->findChild<QTimer*>(QStringLiteral("Timer1"));
        QVERIFY(clock != nullptr);
        QVERIFY(!clock->isActive());
        h.form->show();
        QVERIFY(QTest::qWaitForWindowExposed(h.form.get()));
        QWidget* now = h.CommandOf(app::Command::Now);
        const QPoint centre = now->rect().center();
        QTest::mouseMove(now, centre);
        h.now = At(2011, 1, 1, 0, 0, 5);
        // The help event is sent directly, so the tooltip comes up without the hover delay and
        // reads h.now at that moment.
        QHelpEvent help(QEvent::ToolTip, centre, now->mapToGlobal(centre));
        QApplication::sendEvent(now, &help);
        QCOMPARE(now->toolTip(), QStringLiteral("01.01.2011 00:00:05"));
        QVERIFY(QToolTip::isVisible());
        // Advancing the clock one second must show in the tooltip within 2.5 s, while the
        // selection and the report stay as they were.
        h.now = At(2011, 1, 1, 0, 0, 6);
        QTRY_COMPARE_WITH_TIMEOUT(QToolTip::text(), QStringLiteral("01.01.2011 00:00:06"), 2500);
        QCOMPARE(Text(h.Selected()), QStringLiteral("09.12.2009 18:30:15"));  // report unchanged
        QToolTip::hideText();
        // Hiding the tooltip must stop the timer, so nothing ticks while no tooltip shows.
        QTRY_VERIFY_WITH_TIMEOUT(!clock->isActive(), 2500);
    }
};

QTEST_MAIN(MainWindowTest)
#include "MainWindowTest.moc"
