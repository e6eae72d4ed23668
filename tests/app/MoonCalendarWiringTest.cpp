// The window's side of the lunar-day and sign boundaries and of the export to
// a calendar: the report's tooltips, the calendar cells' tooltips and the
// options menu's "Экспорт в календарь…".

#include <QFile>
#include <QHelpEvent>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QToolTip>

#include "AppTestSupport.h"
#include "app/CalendarPage.h"
#include "app/DayChangesTips.h"
#include "app/Navigation.h"
#include "app/PageSwitch.h"
#include "app/daycell/Day.h"
#include "app/report/DayReportPanel.h"
#include "app/report/ShadowLabel.h"
#include "core/Spans.h"
#include "notes/NoteStore.h"
#include "shell/CalendarExport.h"

using namespace noctiva;
using testing::At;
using testing::kMoscow;

class MoonCalendarWiringTest : public QObject {
    Q_OBJECT

  private slots:
    // The window goes to 22:00 Moscow time on 7 June 2009. The lunar-day label's tooltip is pinned
    // word for word. The sign label's tooltip is compared with the text the core builds for the
    // same moment, so only its beginning is pinned by hand.
    void reportTooltipsTellWhenTheLunarDayAndTheSignBeginAndEnd() {
        testing::WindowHarness h;
        h.Make();
        testing::Area<app::Navigation>(h.form).GotoDate(At(2009, 6, 7, 22, 0));
        const core::TimeConverter conv(kMoscow);
        // SignSpanOf takes the moment in universal time, so the Moscow local time is converted
        // first, while conv formats the span's ends back in Moscow time.
        const core::DateSerial ut = core::LocalToUT(At(2009, 6, 7, 22, 0), kMoscow);
        app::ShadowLabel* day = h.Panel().shadowLabel(QStringLiteral("Label6"));
        QCOMPARE(day->toolTip(),
                 QStringLiteral("15-й лунный день: с 07.06.2009 15:12 до 08.06.2009 15:12"));
        // A label transparent for mouse events would let the pointer's tooltip request pass it by,
        // so its tooltip would never show.
        QVERIFY(!day->testAttribute(Qt::WA_TransparentForMouseEvents));
        QCOMPARE(h.Panel().shadowLabel(QStringLiteral("Label10"))->toolTip(),
                 QString::fromStdString(core::SignSpanText(core::SignSpanOf(ut), conv)));
        QVERIFY(h.Panel()
                    .shadowLabel(QStringLiteral("Label10"))
                    ->toolTip()
                    .startsWith(QStringLiteral("Луна в Стрельце: с 06.06.2009 ")));
    }

    void aCellsTooltipListsTheChangesOfItsDate() {
        testing::WindowHarness h;
        // The clock is set before Make so the window opens on January 2009 and the calendar shows
        // that month.
        h.now = At(2009, 1, 20, 12, 0);
        h.Make();
        h.form->show();
        testing::Area<app::PageSwitch>(h.form).SwitchPage(1);
        const int first = testing::Area<app::CalendarPage>(h.form).firstDayCell();
        // firstDayCell is the index of the cell holding the 1st, so the 26th is 25 cells further
        // on.
        const int jan26 = first + 25;
        const QString text = testing::Area<app::DayChangesTips>(h.form).textOf(jan26);
        // The changes, then the Moon's rise, transit and set at the place.
        const QString changes =
            QString::fromStdString(core::DayChangesText(2009, 1, 26, core::TimeConverter(kMoscow)));
        QVERIFY2(text.startsWith(changes + QLatin1Char('\n')), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("Заход Луны: ")) ||
                     text.contains(QStringLiteral("Луна не заходит")),
                 qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("10:56 — 1-й лунный день")), qPrintable(text));
        // Cell 0 comes before the month's first day whenever first is above 0, and such a cell is
        // expected to have no text.
        QCOMPARE(testing::Area<app::DayChangesTips>(h.form).textOf(0),
                 first > 0 ? QString() : text);

        // The pointer's tooltip request over the cell shows that text.
        app::Day* cell = testing::Area<app::CalendarPage>(h.form).cell(jan26);
        // This is the event Qt sends when the pointer rests over a widget, with the local point
        // and its global twin. Sending it directly skips the hover delay, and QTRY_COMPARE polls
        // until the tooltip is up.
        QHelpEvent help(QEvent::ToolTip, QPoint(5, 5), cell->mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(cell, &help);
        QTRY_COMPARE(QToolTip::text(), text);
    }

    void theOptionsMenuExportsTheWindowsNotes() {
        testing::WindowHarness h;
        h.Make();
        QVERIFY(testing::Area<app::NotesArea>(h.form).store().WriteNote(
            At(2010, 2, 14, 9, 0), QStringLiteral("Валентинка; 💌")));
        QAction* item = h.MenuItem(QStringLiteral("Экспорт в календарь…"));
        QVERIFY(item != nullptr);
        QTemporaryDir dir;
        const QString path = dir.filePath("moon.ics");
        QDate askedToday;
        // The request question is answered without showing the dialog: the date the exporter
        // passes is recorded, and the dialog's default request is returned.
        testing::Area<shell::CalendarExporter>(h.form).setAskRequest([&](QDate today) {
            askedToday = today;
            shell::CalendarExportDialog d(today);
            return std::optional(d.request());
        });
        auto& exporter = testing::Area<shell::CalendarExporter>(h.form);
        // The file question is answered with a path inside the temporary folder, which is removed
        // when dir goes out of scope.
        exporter.setAskFile([&](const QString&) { return path; });
        QString told;
        exporter.setTell([&](const QString& m, const QString&) { told = m; });
        // Any yes/no question is answered no, and any error message the window would show fails
        // the test.
        testing::Area<app::Dialogs>(h.form).AnswerWith(
            [](const QString&) { return false; }, [](const QString& m) { QFAIL(qPrintable(m)); });
        // The spy is created before the trigger so that it is already listening while the export
        // runs.
        QSignalSpy finished(&exporter, &shell::CalendarExporter::exportFinished);
        item->trigger();
        QCOMPARE(askedToday, QDate(2009, 12, 9));  // the window's clock
        QVERIFY(finished.wait(30000));
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray ics = f.readAll();
        // The UID is built from the note's date.
        QVERIFY(ics.contains("UID:note-20100214@noctiva.moon"));
        // iCalendar text escapes a semicolon with a backslash, while the emoji goes through
        // unchanged.
        QVERIFY(ics.contains("DESCRIPTION:Валентинка\\; 💌"));
        QVERIFY(ics.contains("SUMMARY:Полнолуние"));
        // The message shows the path in the platform's own separators, so the expected path is
        // converted the same way.
        QVERIFY2(told.contains(QDir::toNativeSeparators(path)), qPrintable(told));
    }
};

QTEST_MAIN(MoonCalendarWiringTest)
#include "MoonCalendarWiringTest.moc"
