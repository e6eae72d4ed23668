/*
 * These cases test the calendar export dialog and the exporter that runs an export from the menu
 * or by direct request. The dialog gives a default date range and kind boxes, plus a separate
 * rises box, and enables Save only for a usable choice. The exporter asks for the request and the
 * file through replaceable callbacks, then writes on a worker while the window's event loop keeps
 * running. It emits exportFinished(bool), and reports the result through the tell callback or the
 * warning callback. Its output is compared with what WriteCalendar and WriteMoonCalendar give for
 * the same request.
 */
#include "shell/CalendarExport.h"

#include <libical/ical.h>

#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QFile>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QWidget>

using noctiva::shell::CalendarExportDialog;
using noctiva::shell::CalendarExporter;
using noctiva::shell::ExportChoice;
namespace calendar = noctiva::calendar;
namespace core = noctiva::core;

namespace {

// One fixed zone serves every exporter here and every direct writer call, so their outputs can be
// compared.
const core::FixedZone kMoscow = core::FixedZone::EastOfGreenwich(180);

// Finds the dialog's Save button by its accept role; returns null if no button has that role.
QPushButton* SaveButton(const CalendarExportDialog& d) {
    for (QAbstractButton* b : d.buttons()->buttons()) {
        if (d.buttons()->buttonRole(b) == QDialogButtonBox::AcceptRole) {
            return static_cast<QPushButton*>(b);
        }
    }
    return nullptr;
}

// Turns inclusive QDate bounds into the serial day numbers a CalendarRequest holds.
calendar::CalendarRequest Request(QDate from, QDate to, calendar::CalendarKinds kinds = {}) {
    return {core::SerialFromCivil(from.year(), from.month(), from.day()),
            core::SerialFromCivil(to.year(), to.month(), to.day()), kinds};
}

// Events of an iCalendar file by their UIDs' first word; -1 when it does not parse.
int CountEvents(const QByteArray& ics, const char* uidStart = "") {
    // A parse failure returns -1, so a broken file never passes as one with zero events.
    icalcomponent* cal = icalparser_parse_string(ics.constData());
    if (cal == nullptr) {
        return -1;
    }
    int n = 0;
    for (icalcomponent* e = icalcomponent_get_first_component(cal, ICAL_VEVENT_COMPONENT);
         e != nullptr; e = icalcomponent_get_next_component(cal, ICAL_VEVENT_COMPONENT)) {
        // An empty prefix matches every UID, so CountEvents(ics) counts all events.
        n += QByteArray(icalcomponent_get_uid(e)).startsWith(uidStart) ? 1 : 0;
    }
    // The parsed tree is freed before returning, whatever the count.
    icalcomponent_free(cal);
    return n;
}

QByteArray ReadAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}  // namespace

class CalendarExportTest : public QObject {
    Q_OBJECT

  private slots:
    void dialogOffersAYearFromTodayAndEveryKind() {
        CalendarExportDialog d(QDate(2026, 12, 12));
        QCOMPARE(d.fromEdit()->date(), QDate(2026, 12, 12));
        // The default range runs one year less a day: 2026-12-12 to 2027-12-11.
        QCOMPARE(d.toEdit()->date(), QDate(2027, 12, 11));
        for (int i = 0; i < 4; ++i) {
            QVERIFY(d.kindBox(i)->isChecked());
        }
        QVERIFY(SaveButton(d)->isEnabled());
        const calendar::CalendarRequest r = d.request();
        QCOMPARE(r.fromDate, core::SerialFromCivil(2026, 12, 12));
        QCOMPARE(r.toDate, core::SerialFromCivil(2027, 12, 11));

        // A range that runs backwards, or no kind at all, cannot be saved.
        d.toEdit()->setDate(QDate(2026, 12, 11));
        // A range ending the day before it starts disables Save; a one-day range (from equals to)
        // is allowed.
        QVERIFY(!SaveButton(d)->isEnabled());
        d.toEdit()->setDate(QDate(2026, 12, 12));
        QVERIFY(SaveButton(d)->isEnabled());
        for (int i = 0; i < 4; ++i) {
            d.kindBox(i)->setChecked(false);
        }
        QVERIFY(!SaveButton(d)->isEnabled());
        // The rises alone are enough; they are off unless ticked.
        QVERIFY(!d.choice().rises);
        d.risesBox()->setChecked(true);
        QVERIFY(SaveButton(d)->isEnabled());
        QVERIFY(d.choice().rises);
        d.risesBox()->setChecked(false);
        // Index 3 is the notes kind: with all others cleared, the request has notes on and phases
        // off.
        d.kindBox(3)->setChecked(true);
        QVERIFY(SaveButton(d)->isEnabled());
        QVERIFY(!d.request().kinds.phases && d.request().kinds.notes);

        // The last day the window knows bounds the default range.
        CalendarExportDialog late(QDate(2100, 6, 1));
        // For 2100-06-01, a year ahead would pass the last day the window knows, so the range ends
        // at 2100-12-31.
        QCOMPARE(late.toEdit()->date(), QDate(2100, 12, 31));
    }

    void menuRunWritesTheFileTheCommandLineWrites() {
        QTemporaryDir dir;
        QWidget window;
        QStringList warnings;
        CalendarExporter exporter(
            &window, kMoscow,
            [] {
                return std::vector<calendar::CalendarNote>{{2027, 3, 8, "Мама"}};
            },
            [&](const QString& m) { warnings << m; });
        const QString path = dir.filePath("луна.ics");
        QString suggested;
        // Stands in for the request dialog, returning the dialog's own defaults for the given day.
        exporter.setAskRequest([](QDate today) {
            CalendarExportDialog d(today);  // its defaults, as if "Сохранить…" was pressed
            return std::optional(d.request());
        });
        // Records the file name the exporter suggests and answers with the temporary path.
        exporter.setAskFile([&](const QString& s) {
            suggested = s;
            return path;
        });
        QString told;
        QString toldFolder;
        exporter.setTell([&](const QString& message, const QString& folder) {
            told = message;
            toldFolder = folder;
        });
        QSignalSpy finished(&exporter, &CalendarExporter::exportFinished);
        // Run() returns before the file is written; completion is seen through the exportFinished
        // signal.
        exporter.Run(QDate(2027, 1, 1));
        QVERIFY(finished.wait(30000));
        QCOMPARE(finished.at(0).at(0).toBool(), true);
        QVERIFY2(warnings.isEmpty(), qPrintable(warnings.join('\n')));
        // Where the file went and how many events it holds.
        QCOMPARE(toldFolder, dir.path());
        // The message comes from DoneText with the count the exporter kept, and that count must
        // equal the file's VEVENT blocks.
        QCOMPARE(told, CalendarExporter::DoneText(path, exporter.lastEventCount()));
        QCOMPARE(exporter.lastEventCount(), int(ReadAll(path).count("BEGIN:VEVENT")));
        QVERIFY(suggested.endsWith(QStringLiteral("Лунный календарь 2027-01-01 — 2027-12-31.ics")));
        const QByteArray ics = ReadAll(path);
        QCOMPARE(CountEvents(ics, "note-"), 1);
        // For 2027 the file holds 13 new moons and 12 full moons, one note, and at least 370 lunar
        // days and 160 sign events.
        QCOMPARE(CountEvents(ics, "new-moon-"), 13);
        QCOMPARE(CountEvents(ics, "full-moon-"), 12);
        QVERIFY(CountEvents(ics, "lunar-day-") >= 370);
        QVERIFY(CountEvents(ics, "sign-") >= 160);
        // The same text as the writer gives for the same request (but the
        // creation stamp of each event).
        const std::string expected = *calendar::WriteCalendar(Request({2027, 1, 1}, {2027, 12, 31}),
                                                              kMoscow, {{2027, 3, 8, "Мама"}});
        // DTSTAMP holds each event's creation time, so those lines are removed before comparing
        // with a direct writer run.
        auto withoutStamps = [](QByteArray text) {
            QByteArrayList lines = text.split('\n');
            lines.removeIf([](const QByteArray& l) { return l.startsWith("DTSTAMP:"); });
            return lines.join('\n');
        };
        QCOMPARE(withoutStamps(ics), withoutStamps(QByteArray::fromStdString(expected)));

        // Cancelling either dialog writes nothing.
        QFile::remove(path);
        // An empty file name acts as a cancel: Run() returns with nothing running and no file
        // made.
        exporter.setAskFile([](const QString&) { return QString(); });
        exporter.Run(QDate(2027, 1, 1));
        QVERIFY(!exporter.running());
        QVERIFY(!QFile::exists(path));
    }

    // Moonrises and moonsets ticked in the dialog go into the file, at the
    // place the window's settings give, as the command line writes them.
    void risesChosenInTheDialogReachTheFile() {
        QTemporaryDir dir;
        QWidget window;
        CalendarExporter exporter(&window, kMoscow, {}, {});
        const core::LunarDayRule rule =
            core::LunarDayRule::ByMoonrise({"Москва", 55.7558, 37.6173});
        // The window's own settings give the place's rule but leave rises off; the dialog's choice
        // turns them on for this export.
        exporter.setSky({false, rule});
        const calendar::CalendarRequest week =
            Request({2027, 1, 1}, {2027, 1, 7}, {false, false, false, false});
        exporter.setAskRequest([&week](QDate) { return std::optional(ExportChoice(week, true)); });
        const QString path = dir.filePath("rises.ics");
        exporter.setAskFile([&](const QString&) { return path; });
        exporter.setTell([](const QString&, const QString&) {});
        QSignalSpy finished(&exporter, &CalendarExporter::exportFinished);
        exporter.Run(QDate(2027, 1, 1));
        QVERIFY(finished.wait(30000));
        const QByteArray ics = ReadAll(path);
        QVERIFY(CountEvents(ics, "moonrise-") >= 6);
        QVERIFY(CountEvents(ics, "moonset-") >= 6);
        QCOMPARE(CountEvents(ics), CountEvents(ics, "moonrise-") + CountEvents(ics, "moonset-"));
        // The command line's writer gets the same week and the same rule with rises on; only the
        // counts are compared.
        const std::string expected =
            *calendar::WriteMoonCalendar(week, kMoscow, {}, {}, {true, rule});
        QCOMPARE(CountEvents(ics), CountEvents(QByteArray::fromStdString(expected)));
    }

    void doneTexts_data() {
        QTest::addColumn<int>("events");
        QTest::addColumn<QString>("word");
        // Russian plural forms: 1 and 21 take one word, 3 and 104 another, and 5, 11, 12 and 111 a
        // third. For example, 111 ends in 1, yet it takes the third form, because it ends in 11.
        for (const auto& [n, w] : std::vector<std::pair<int, const char*>>{{1, "событие"},
                                                                           {3, "события"},
                                                                           {5, "событий"},
                                                                           {11, "событий"},
                                                                           {12, "событий"},
                                                                           {21, "событие"},
                                                                           {104, "события"},
                                                                           {111, "событий"}}) {
            QTest::addRow("%d", n) << n << QString::fromUtf8(w);
        }
    }
    void doneTexts() {
        QFETCH(int, events);
        QFETCH(QString, word);
        QCOMPARE(CalendarExporter::DoneText(QStringLiteral("/tmp/луна.ics"), events),
                 QStringLiteral("Календарь сохранён в файл «/tmp/луна.ics»: %1 %2.")
                     .arg(events)
                     .arg(word));
    }

    void anUnwritablePathIsRefusedInRussianAndLeavesNothing() {
        QTemporaryDir dir;
        QWidget window;
        QStringList warnings;
        CalendarExporter exporter(&window, kMoscow, {}, [&](const QString& m) { warnings << m; });
        exporter.setAskRequest([](QDate) {
            return std::optional(Request({2027, 1, 1}, {2027, 1, 31}, {true, true, true, false}));
        });
        // A folder that does not exist, and a folder in place of the file.
        for (const QString& path : {dir.filePath("нет такой папки/луна.ics"), dir.path(),
                                    dir.filePath("нет %1 и %2/луна.ics")}) {
            warnings.clear();
            exporter.setAskFile([&](const QString&) { return path; });
            QSignalSpy finished(&exporter, &CalendarExporter::exportFinished);
            exporter.Run(QDate(2027, 1, 1));
            QVERIFY(finished.wait(30000));
            QCOMPARE(finished.at(0).at(0).toBool(), false);
            QCOMPARE(warnings.size(), 1);
            QVERIFY2(
                warnings[0].startsWith(QStringLiteral("Не удалось записать календарь в файл «") +
                                       path + QStringLiteral("»: ")),
                qPrintable(warnings[0]));
            // Start() itself succeeds; the failure arrives later as the second
            // exportFinished(false), seen as finished.at(1).
            QVERIFY(exporter.Start(Request({2027, 1, 1}, {2027, 1, 31}), path));
            QVERIFY(finished.wait(30000));
            QCOMPARE(finished.at(1).at(0).toBool(), false);
            QVERIFY(!exporter.lastError().isEmpty());
            // A direct Start() only sets lastError and does not warn; only a run from the menu
            // warns.
            QCOMPARE(warnings.size(), 1);  // told once, from the menu's run only
        }
        QVERIFY(!QFile::exists(dir.filePath("нет такой папки")));
        // Nothing beside the folder's own content: no temporary copy left.
        QCOMPARE(QDir(dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).size(), 0);
    }

    // An export that runs long shows the progress bar; the window's event
    // loop keeps running meanwhile (the export waits in no loop of its own),
    // and "Остановить" ends the export without touching the file. The work is the real writer
    // slowed down, so that the test does not depend on the machine's speed.
    void aLongExportShowsProgressAndCanBeStopped() {
        QTemporaryDir dir;
        QWidget window;
        window.show();
        CalendarExporter exporter(&window, kMoscow, {}, {});
        // Wraps the real writer and sleeps 20 ms at each progress call, so the export stays
        // running long enough to be stopped.
        exporter.setWriter([](const calendar::CalendarRequest& r, const core::ZoneSource& zone,
                              const std::vector<calendar::CalendarNote>& notes,
                              const calendar::CalendarProgress& progress) {
            return calendar::WriteCalendar(r, zone, notes, [&progress](double done) {
                QThread::msleep(20);
                return progress(done);
            });
        });
        int ticks = 0;
        QTimer clock;
        // Timer ticks every 10 ms count as proof that the event loop keeps running during the
        // export.
        QObject::connect(&clock, &QTimer::timeout, [&] { ++ticks; });
        clock.start(10);
        bool shown = false;
        QObject::connect(&exporter, &CalendarExporter::progressShown, [&] {
            shown = true;
            // The progress dialog's "Остановить", a while later.
            QTimer::singleShot(300, [] {
                // Clicks "Остановить" if it is the first push button of a visible top-level
                // window, which is how the progress dialog is found.
                for (QWidget* w : QApplication::topLevelWidgets()) {
                    if (auto* p = w->findChild<QPushButton*>();
                        p && w->isVisible() && p->text() == "Остановить") {
                        p->click();
                    }
                }
            });
        });
        const QString path = dir.filePath("old.ics");
        // Existing content whose survival shows that a stopped export leaves the target file
        // untouched.
        QFile old(path);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("old");
        old.close();
        QSignalSpy finished(&exporter, &CalendarExporter::exportFinished);
        QVERIFY(
            exporter.Start(Request({1900, 1, 1}, {2100, 12, 31}, {true, true, true, false}), path));
        // One export at a time.
        QVERIFY(!exporter.Start(Request({2027, 1, 1}, {2027, 1, 31}), dir.filePath("other.ics")));
        QVERIFY(finished.wait(60000));
        const bool done = finished.at(0).at(0).toBool();
        QVERIFY(shown);
        QVERIFY(ticks > 3);  // the event loop ran on all along
        QVERIFY(!done);
        // A stop reports false but leaves lastError empty, so it is not treated as a failure.
        QVERIFY(exporter.lastError().isEmpty());
        QCOMPARE(ReadAll(path), QByteArray("old"));
    }
};

QTEST_MAIN(CalendarExportTest)
#include "CalendarExportTest.moc"
