// "Сохранить в PDF…" of the options menu writes the selected month with the
// same pages as noctiva-moon pdf; a file that cannot be written is said.

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include "AppTestSupport.h"
#include "app/Dialogs.h"
#include "app/MonthPrinter.h"
#include "app/Navigation.h"
#include "notes/NoteStore.h"

using namespace noctiva;
using testing::At;

class PrintWiringTest : public QObject {
    Q_OBJECT

  private slots:
    void savesTheSelectedMonthAsPdf() {
        testing::WindowHarness h;
        h.Make();
        // A note on 14 February, so the PDF's text has to show the notes as well as the calendar.
        QVERIFY(testing::Area<app::NotesArea>(h.form).store().WriteNote(
            At(2010, 2, 14, 9, 0), QStringLiteral("Валентинка")));
        // The selection sits in February 2010, which decides which month is written.
        testing::Area<app::Navigation>(h.form).GotoDate(At(2010, 2, 10, 12, 0));
        QTemporaryDir dir;
        auto& printer = testing::Area<app::MonthPrinter>(h.form);
        QString suggested;
        QString path = dir.filePath("month.pdf");
        // This replaces the file dialog. It records the suggested name and returns path by
        // reference, so changing path later redirects the next save.
        printer.setAskFile([&](const QString& s) {
            suggested = s;
            return path;
        });
        QStringList warnings;
        // Questions are answered "no", and warnings are collected rather than shown.
        testing::Area<app::Dialogs>(h.form).AnswerWith([](const QString&) { return false; },
                                                       [&](const QString& m) { warnings << m; });
        QAction* item = h.MenuItem(QStringLiteral("Сохранить в PDF…"));
        QVERIFY(item != nullptr);
        item->trigger();
        QVERIFY2(warnings.isEmpty(), qPrintable(warnings.join('\n')));
        // The suggested name is made from the selected month.
        QVERIFY2(suggested.endsWith(QStringLiteral("/Луна-2010-02.pdf")), qPrintable(suggested));

        QProcess text;
        // pdftotext writes the PDF's text to standard output ("-"), and -layout keeps the page's
        // layout.
        text.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, "-"});
        // waitForFinished waits up to 30 seconds.
        QVERIFY(text.waitForFinished(30000));
        const QString pdf = QString::fromUtf8(text.readAllStandardOutput());
        QVERIFY2(pdf.contains(QStringLiteral("Февраль 2010")), qPrintable(pdf));
        QVERIFY2(pdf.contains(QStringLiteral("Валентинка")), qPrintable(pdf));

        // A folder that is not there: the user is told, nothing is written.
        path = dir.filePath("missing/month.pdf");
        item->trigger();
        // Exactly one warning, and it is the one about saving the file.
        QCOMPARE(warnings.size(), 1);
        QVERIFY2(warnings.front().startsWith(QStringLiteral("Не удалось сохранить файл")),
                 qPrintable(warnings.front()));
        // The failed save leaves no file behind.
        QVERIFY(!QFile::exists(path));
    }
};

QTEST_MAIN(PrintWiringTest)
#include "PrintWiringTest.moc"
