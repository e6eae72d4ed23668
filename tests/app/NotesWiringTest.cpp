/*
 * Checks how the main window wires its notes: the balloon that shows today's note at start-up and
 * the ways it closes, the modal editor writing to the store, the cell markers and the Delete
 * command following the store, the delete confirmation, the note shown after a restore from the
 * taskbar, and the hover balloon. Harness shows the form, usually on the calendar page, finds
 * cells by day of the month shown, and reads December 2009 notes. WhenEditorOpens must be armed
 * before the call that opens the editor, because that call does not return until the modal editor
 * closes.
 */
#include <QApplication>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTest>

#include <QTimer>
#include "AppTestSupport.h"

#include "app/CalendarPage.h"
#include "app/Form1.h"
#include "app/Navigation.h"
#include "app/PageSwitch.h"
#include "app/daycell/Day.h"
#include "notes/BalloonController.h"
#include "notes/FormDesc.h"
#include "notes/NoteStore.h"
#include "platform/SettingsStore.h"

using namespace noctiva;
using app::Form1;
using core::DateSerial;
using testing::At;
using testing::kMoscow;
using testing::Text;

namespace {

struct Harness : testing::WindowHarness {
    // Passing false keeps the start page, so a test can see the start-up balloon before any page
    // switch.
    void Start(bool calendarPage = true) {
        Make();
        form->show();
        if (calendarPage) {
            testing::Area<app::PageSwitch>(form).SwitchPage(1);
        }
    }
    app::Day* cell(int day) {
        // Cells are indexed from the month's first day cell: day 9 is firstDayCell() + 8.
        return testing::Area<app::CalendarPage>(form).cell(
            testing::Area<app::CalendarPage>(form).firstDayCell() + day - 1);
    }
    QString Note(int day) {
        return testing::Area<app::NotesArea>(form).store().ReadNote(At(2009, 12, day));
    }
};

// Runs f on the modal note editor once it is open (looking for it for up to
// two seconds).
void WhenEditorOpens(std::function<void(notes::FormDesc*)> f, int tries = 200) {
    // The timer fires inside the modal editor's own event loop. It retries every 10 ms up to 200
    // times, about two seconds, and after that f is never run.
    QTimer::singleShot(10, [f, tries] {
        auto* editor = qobject_cast<notes::FormDesc*>(QApplication::activeModalWidget());
        if (editor != nullptr) {
            f(editor);
        } else if (tries > 0) {
            WhenEditorOpens(f, tries - 1);
        }
    });
}

}  // namespace

class NotesWiringTest : public QObject {
    Q_OBJECT

  private slots:
    void todaysNoteComesUpAtStartUp() {
        Harness h;
        // The note is written through a store over the harness's settings before Start, so the
        // window finds it when it starts.
        notes::NoteStore store(h.store);
        QVERIFY(store.WriteNote(h.now, QStringLiteral("Позвонить маме")));
        h.Start(false);
        QVERIFY(testing::Area<app::NotesArea>(h.form).balloon().BalloonVisible());
        testing::Area<app::PageSwitch>(h.form).SwitchPage(1);
        QVERIFY(!testing::Area<app::NotesArea>(h.form)
                     .balloon()
                     .BalloonVisible());  // a page switch closes it
        // Cell 9 is the day of h.now, the window's today and selected day.
        QVERIFY(h.cell(9)->IsMarked());
        QVERIFY(h.CommandOf(app::Command::DeleteNote)->isEnabled());  // the selected day is marked
    }

    // The balloon never has the keyboard: Escape in the window closes it.
    void escapeInTheWindowClosesTheBalloon() {
        Harness h;
        notes::NoteStore store(h.store);
        QVERIFY(store.WriteNote(h.now, QStringLiteral("Позвонить маме")));
        h.Start(false);
        auto& balloon = testing::Area<app::NotesArea>(h.form).balloon();
        QVERIFY(balloon.BalloonVisible());
        // Making the form active puts the keyboard focus in one of its widgets, so the Escape goes
        // to the window and not to the balloon.
        QApplication::setActiveWindow(h.form.get());
        QWidget* focus = QApplication::focusWidget();
        QVERIFY(focus != nullptr && focus->window() == h.form.get());
        QTest::keyClick(focus, Qt::Key_Escape);
        QVERIFY(!balloon.BalloonVisible());
    }

    void noBalloonWhenTheOptionIsOff() {
        Harness h;
        notes::NoteStore store(h.store);
        QVERIFY(store.WriteNote(h.now, QStringLiteral("x")));
        // Turning "Zam" off is saved before Start so the window reads it when it opens.
        QVERIFY(h.store.SaveSetting(platform::kMainSection, "Zam", "False"));
        h.Start();
        QVERIFY(!testing::Area<app::NotesArea>(h.form).balloon().BalloonVisible());
    }

    void theEditorStoresAndTheMarkersFollow() {
        Harness h;
        h.Start();
        QVERIFY(!h.cell(9)->IsMarked());
        QVERIFY(!h.CommandOf(app::Command::DeleteNote)->isEnabled());
        WhenEditorOpens([](notes::FormDesc* e) {
            auto* text = e->findChild<QPlainTextEdit*>();
            text->setPlainText(QStringLiteral("Купить хлеб\nи молоко"));
            text->moveCursor(QTextCursor::End);
            // Shift+Enter breaks the line inside a paragraph: stored as CR LF too.
            QTest::keyClick(text, Qt::Key_Return, Qt::ShiftModifier);
            text->insertPlainText(QStringLiteral("и сыр"));
            e->ok();
        });
        testing::Area<app::NotesArea>(h.form).OpenNoteEditor();
        // Both the newline from setPlainText and the Shift+Return break come back as CR LF.
        QCOMPARE(h.Note(9), QStringLiteral("Купить хлеб\r\nи молоко\r\nи сыр"));
        QVERIFY(h.cell(9)->IsMarked());
        QVERIFY(h.CommandOf(app::Command::DeleteNote)->isEnabled());

        // Cancel leaves the store as it was.
        WhenEditorOpens([](notes::FormDesc* e) {
            // The text is emptied before cancelling, so an unchanged store shows that cancel
            // discards the edit.
            e->clearText();
            e->cancel();
        });
        testing::Area<app::NotesArea>(h.form).OpenNoteEditor();
        QCOMPARE(h.Note(9), QStringLiteral("Купить хлеб\r\nи молоко\r\nи сыр"));
    }

    void aDoubleClickOnACellOpensTheEditorForThatDay() {
        Harness h;
        h.Start();
        QString title;
        QWidget* face = h.cell(20)->findChild<QWidget*>("Frame1");
        // A single click selects the 20th first, so the double click opens the editor for that
        // day.
        QTest::mouseClick(face, Qt::LeftButton);
        WhenEditorOpens([&title](notes::FormDesc* e) {
            title = e->windowTitle();
            e->cancel();
        });
        QTest::mouseDClick(face, Qt::LeftButton);
        QCOMPARE(title, QStringLiteral("20 декабря 2009 - заметки дня"));
        // The editor took the last release of the double click: release the
        // button over the window so that later tests start with it up.
        QTest::mouseClick(h.form.get(), Qt::LeftButton, {}, QPoint(2, 2));
    }

    void deleteAsksAndAnswersNoOrYes() {
        Harness h;
        notes::NoteStore store(h.store);
        QVERIFY(store.WriteNote(At(2009, 12, 9), QStringLiteral("старое")));
        h.Start();
        QString asked;
        // The confirmation is answered by this callback, and false stands for "No".
        testing::Area<app::Dialogs>(h.form).AnswerWith([&asked](const QString& q) {
            asked = q;
            return false;
        });
        testing::Area<app::NotesArea>(h.form).DeleteSelectedNote();
        QVERIFY(asked.startsWith(QStringLiteral("Вы действительно хотите удалить заметку для ")));
        QVERIFY(asked.endsWith(QStringLiteral(" ?")));
        QCOMPARE(h.Note(9), QStringLiteral("старое"));
        QVERIFY(h.cell(9)->IsMarked());
        // Today's note is put on the screen so the test can check that deleting it also closes the
        // balloon.
        testing::Area<app::NotesArea>(h.form).balloon().ShowNote(
            h.now);  // the note is on the screen
        QVERIFY(testing::Area<app::NotesArea>(h.form).balloon().BalloonVisible());
        testing::Area<app::Dialogs>(h.form).AnswerWith([](const QString&) { return true; });
        testing::Area<app::NotesArea>(h.form).DeleteSelectedNote();
        QCOMPARE(h.Note(9), QString());
        QVERIFY(!h.cell(9)->IsMarked());
        QVERIFY(!h.CommandOf(app::Command::DeleteNote)->isEnabled());
        QVERIFY(!testing::Area<app::NotesArea>(h.form)
                     .balloon()
                     .BalloonVisible());  // no balloon of a deleted note
        // The greyed command takes no clicks.
        asked.clear();
        testing::Area<app::Dialogs>(h.form).AnswerWith([&asked](const QString& q) {
            asked = q;
            return true;
        });
        // The disabled command takes no click, so the callback never runs and asked stays empty.
        QTest::mouseClick(h.CommandOf(app::Command::DeleteNote), Qt::LeftButton);
        QVERIFY(asked.isEmpty());
    }

    // A day chosen while the window was minimised shows its note once the
    // window is back from the taskbar, not at the next selection change.
    void restoredFromTheTaskbarShowsTheNote() {
        Harness h;
        notes::NoteStore store(h.store);
        QVERIFY(store.WriteNote(At(2009, 12, 20), QStringLiteral("Праздник")));
        h.Start();
        notes::BalloonController& balloon = testing::Area<app::NotesArea>(h.form).balloon();
        h.form->showMinimized();
        testing::Area<app::Navigation>(h.form).ShowDate(At(2009, 12, 20));
        QVERIFY(!balloon.BalloonVisible());
        h.form->showNormal();
        // QTRY_VERIFY is used because the balloon comes up only once the restore has gone through
        // the event loop.
        QTRY_VERIFY(balloon.BalloonVisible());
        QCOMPARE(balloon.state().kind, notes::BalloonState::Kind::NoteShowing);
    }

    void hoveringAMarkedDayShowsItsNote() {
        Harness h;
        notes::NoteStore store(h.store);
        QVERIFY(store.WriteNote(At(2009, 12, 25), QStringLiteral("Праздник")));
        h.Start();
        QVERIFY(!testing::Area<app::NotesArea>(h.form).balloon().BalloonVisible());
        // The pointer is first moved onto the form's corner, so the next move enters the cell from
        // outside.
        QTest::mouseMove(h.form.get(), QPoint(1, 1));
        QTest::mouseMove(h.cell(25)->findChild<QWidget*>("Frame1"));
        QVERIFY(testing::Area<app::NotesArea>(h.form).balloon().BalloonVisible());
        QVERIFY(testing::Area<app::NotesArea>(h.form).balloon().HoverBalloonShown());
        // The 26th has no note, so moving onto it hides the hover balloon.
        QTest::mouseMove(h.cell(26)->findChild<QWidget*>("Frame1"));
        QVERIFY(!testing::Area<app::NotesArea>(h.form).balloon().BalloonVisible());
    }
};

QTEST_MAIN(NotesWiringTest)
#include "NotesWiringTest.moc"
