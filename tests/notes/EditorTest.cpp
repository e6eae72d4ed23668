/*
 * Tests the day-note editor dialog against a real note store kept in an ini file inside a
 * temporary directory. Each test builds a SettingsStore and NoteStore on that path and opens the
 * editor over a shown main window. It drives the editor's commands by object name: Label18 saves,
 * Label1 cancels and Label4 clears. Results are read back through a new SettingsStore on the same
 * path. init() deletes the ini before every test, so each one starts with no notes, and FullDisk
 * replaces the file layer to make saves fail partway.
 */
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

#include "../support/AccessibleNames.h"
#include "notes/FormDesc.h"
#include "notes/NoteStore.h"
#include "platform/SafeFile.h"
#include "platform/SettingsStore.h"
#include "platform/Translation.h"

#include <cerrno>

using namespace noctiva::notes;
using noctiva::core::SerialFromCivil;
using noctiva::platform::SettingsStore;

namespace {

// A disk that takes a few bytes of a new file and then is full.
class FullDisk : public noctiva::platform::FileLayer {
  public:
    // Passes on at most the bytes left in the budget, so a write can be short. For example, a
    // first 100-byte write sends 40 bytes, and every later write returns -1 with errno set to
    // ENOSPC.
    ssize_t Write(int fd, const char* data, size_t size) override {
        if (budget_ == 0) {
            errno = ENOSPC;
            return -1;
        }
        // Clamping the size keeps the budget from going below zero, so the zero check above is
        // reached on the next write.
        size = std::min(size, budget_);
        budget_ -= size;
        return FileLayer::Write(fd, data, size);
    }

  private:
    // One budget is shared by every write through this layer for its whole life, not one budget
    // per file.
    size_t budget_ = 40;
};

// Every editor in these tests gets these colours; schemeColours reads them back from pixels as
// panelFill, panelBorder and highlight.
const EditorColours kColours{QColor(0xE0, 0xE8, 0xF0), QColor(0x30, 0x40, 0x50),
                             QColor(0xFF, 0xD0, 0x80)};

}  // namespace

class EditorTest : public QObject {
    Q_OBJECT

  private:
    // Every test's store lives in this one file, which init() removes first.
    QString iniPath() const { return dir_.filePath(QStringLiteral("Noctiva.ini")); }
    // Parenting to main_ lets the editor place itself at that window's corner. Showing it is
    // needed before the tests check geometry, visibility and focus.
    std::unique_ptr<FormDesc> open(NoteStore& store, DateSerial date) {
        auto editor = std::make_unique<FormDesc>(&main_, store, date, kColours);
        editor->show();
        return editor;
    }
    // Returns null if no child is named Text2, and the callers use the result without checking.
    static QPlainTextEdit* textBox(FormDesc& e) {
        return e.findChild<QPlainTextEdit*>(QStringLiteral("Text2"));
    }
    // Clicks at (5,5) in the widget's own coordinates, so the command must be at least 6 by 6
    // pixels to receive the click.
    static void click(FormDesc& e, const char* name) {
        QWidget* w = e.findChild<QWidget*>(QLatin1String(name));
        QVERIFY2(w, name);
        QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(5, 5));
    }

    // The directory is removed with the test object, after the last test.
    QTemporaryDir dir_;
    // The editor docks to this window's frame corner; initTestCase gives it a fixed geometry and
    // shows it.
    QWidget main_;
    // 18:30 on 9 December 2009. Notes are keyed by day alone ("09.12.2009"), so opening at
    // midnight of that day finds the same note.
    const double dec9_ = SerialFromCivil(2009, 12, 9, 18, 30);

  private slots:
    void initTestCase() {
        main_.setGeometry(200, 150, 772, 528);
        main_.show();
    }
    // Qt runs init() before each test function and before each data row.
    void init() { QFile::remove(iniPath()); }

    // The title gives the day without a leading zero, the month in the genitive and the year. The
    // time of day never appears, as the December row shows.
    void caption_data() {
        QTest::addColumn<double>("date");
        QTest::addColumn<QString>("caption");
        QTest::newRow("December") << SerialFromCivil(2009, 12, 9, 18, 30)
                                  << "9 декабря 2009 - заметки дня";
        QTest::newRow("March") << SerialFromCivil(2010, 3, 1) << "1 марта 2010 - заметки дня";
        QTest::newRow("May") << SerialFromCivil(2100, 5, 31) << "31 мая 2100 - заметки дня";
    }
    void caption() {
        QFETCH(double, date);
        QFETCH(QString, caption);
        SettingsStore settings(iniPath());
        NoteStore store(settings);
        FormDesc editor(&main_, store, date, kColours);
        QCOMPARE(editor.windowTitle(), caption);
    }

    void placedAtTheMainWindowsCorner() {
        // The pure helper aligns the bottom-right corners. Frame right is 100+780-1=879 and bottom
        // is 50+560-1=609, so the top-left is (879-317+1, 609-190+1) = (563, 420).
        QCOMPARE(EditorPosition(QRect(100, 50, 780, 560), QSize(317, 190)), QPoint(563, 420));
        SettingsStore settings(iniPath());
        NoteStore store(settings);
        auto editor = open(store, dec9_);
        QCOMPARE(editor->frameGeometry().bottomRight(), main_.frameGeometry().bottomRight());
        // The height is fixed at 158; only the width depends on the title and the title bar font.
        QCOMPARE(editor->size(), QSize(EditorWidth(editor->windowTitle(),
                                                   QApplication::font("QMdiSubWindowTitleBar")),
                                       158));
    }

    // The editor is 309 pixels wide unless the title bar's font needs more
    // for the whole title beside the frame's buttons; what is right of the
    // text box keeps its distance from the right edge.
    void wideEnoughForItsTitle_data() {
        QTest::addColumn<int>("titlePoints");
        QTest::addColumn<bool>("wider");
        QTest::newRow("small title font") << 6 << false;
        QTest::newRow("usual title font") << 10 << true;
        QTest::newRow("large title font") << 16 << true;
    }
    void wideEnoughForItsTitle() {
        QFETCH(int, titlePoints);
        QFETCH(bool, wider);
        // The title bar font only matters while the editor is built, so it is restored straight
        // after open() and later tests are not affected.
        const QFont before = QApplication::font("QMdiSubWindowTitleBar");
        QFont title(QStringLiteral("DejaVu Sans"));
        title.setPointSize(titlePoints);
        // What a desktop theme sets as its title bar font.
        QApplication::setFont(title, "QMdiSubWindowTitleBar");
        SettingsStore settings(iniPath());
        NoteStore store(settings);
        auto editor = open(store, SerialFromCivil(2026, 12, 12, 12));
        QApplication::setFont(before, "QMdiSubWindowTitleBar");
        const QString caption = editor->windowTitle();
        QCOMPARE(caption, QStringLiteral("12 декабря 2026 - заметки дня"));
        // The title bar text is measured bold, and 100 pixels are added for the frame's buttons.
        title.setBold(true);
        const int width = editor->width();
        QCOMPARE(width > 309, wider);
        QVERIFY(width >= 309);
        QVERIFY(width >= QFontMetrics(title).horizontalAdvance(caption) + 100);
        // These fixed offsets from the right edge show that the text box, Shape1 and both commands
        // move with a wider window.
        QCOMPARE(textBox(*editor)->geometry().right(), width - 15);
        QCOMPARE(editor->findChild<QWidget*>(QStringLiteral("Shape1"))->geometry().right(),
                 width - 7);
        QCOMPARE(editor->findChild<QWidget*>(QStringLiteral("Label1"))->geometry().right(),
                 width - 11);
        QCOMPARE(editor->findChild<QWidget*>(QStringLiteral("Label4"))->geometry().right(),
                 width - 16);
    }

    // What each way of closing does to the store and to the dialog.
    void commands_data() {
        QTest::addColumn<QString>("stored");  // "" for no note
        QTest::addColumn<QString>("steps");
        QTest::addColumn<QString>("after");
        QTest::addColumn<bool>("accepted");
        // Stored notes use CRLF line ends, which is what the "after" column compares against.
        const QString note = QStringLiteral("первая\r\nвторая");
        QTest::newRow("ok unchanged") << note << "ok" << note << true;
        QTest::newRow("ok on an empty day") << ""
                                            << "ok"
                                            << "" << true;
        QTest::newRow("typed then ok") << ""
                                       << "type ok"
                                       << "Полнолуние\r\nчеснок" << true;
        QTest::newRow("typed then cancel") << note << "type cancel" << note << false;
        QTest::newRow("typed then escape in the text box")
            << note << "type escape" << note << false;
        QTest::newRow("clear then ok deletes") << note << "clear ok"
                                               << "" << true;
        QTest::newRow("clear then cancel keeps") << note << "clear cancel" << note << false;
        QTest::newRow("clear then escape keeps") << note << "clear escape" << note << false;
        QTest::newRow("clear then close button keeps") << note << "clear close" << note << false;
        QTest::newRow("clear, type, ok") << note << "clear type ok"
                                         << "Полнолуние\r\nчеснок" << true;
        QTest::newRow("typed after a note") << note << "type ok"
                                            << "первая\r\nвторая\r\nПолнолуние\r\nчеснок" << true;
        // Unchanged text is written back as it was, so a lone LF or CR is not turned into CRLF.
        QTest::newRow("lone line feeds kept when unchanged") << "a\nb\rc"
                                                             << "ok"
                                                             << "a\nb\rc" << true;
        // Text of spaces alone is kept as a note, not treated as empty and deleted.
        QTest::newRow("spaces only are a note") << ""
                                                << "spaces ok"
                                                << "   " << true;
    }
    void commands() {
        QFETCH(QString, stored);
        QFETCH(QString, steps);
        QFETCH(QString, after);
        QFETCH(bool, accepted);
        SettingsStore settings(iniPath());
        NoteStore store(settings);
        QVERIFY(store.WriteNote(dec9_, stored));
        auto editor = open(store, dec9_);
        QPlainTextEdit* text = textBox(*editor);
        // Steps are separated by spaces; an unknown word matches no branch and is skipped.
        for (const QString& step : steps.split(u' ')) {
            if (step == u"ok") {
                click(*editor, "Label18");
            } else if (step == u"cancel") {
                click(*editor, "Label1");
            } else if (step == u"clear") {
                click(*editor, "Label4");
                // Clearing empties the box at once but keeps the dialog open for the next step.
                QCOMPARE(text->toPlainText(), QString());
            } else if (step == u"escape") {
                // Escape goes to the text box itself, so the dialog must close even when the text
                // box holds the key. No focus widget is allowed for platforms without window
                // activation.
                QVERIFY(text->hasFocus() || !QApplication::focusWidget());
                QTest::keyClick(text, Qt::Key_Escape);
            } else if (step == u"close") {
                editor->close();
            } else if (step == u"type") {
                // Typing starts after the existing text on a new line. For example,
                // "первая\r\nвторая" becomes "первая\r\nвторая\r\nПолнолуние\r\nчеснок".
                text->moveCursor(QTextCursor::End);
                if (!text->toPlainText().isEmpty()) {
                    QTest::keyClick(text, Qt::Key_Return);
                }
                text->insertPlainText(QStringLiteral("Полнолуние"));
                QTest::keyClick(text, Qt::Key_Return);  // a new line, no command
                text->insertPlainText(QStringLiteral("чеснок"));
            } else if (step == u"spaces") {
                QTest::keyClicks(text, QStringLiteral("   "));
            }
        }
        // Every row ends with a closing step, so the dialog must be hidden whichever way it
        // closed.
        QVERIFY(!editor->isVisible());
        QCOMPARE(editor->result(), accepted ? QDialog::Accepted : QDialog::Rejected);
        // A new SettingsStore reads the file, so this checks what was written, not what the open
        // store holds in memory.
        QCOMPARE(SettingsStore(iniPath()).GetSetting(noctiva::platform::kNotesSection,
                                                     QStringLiteral("09.12.2009"),
                                                     QStringLiteral("<none>")),
                 after.isEmpty() ? QStringLiteral("<none>") : after);
    }

    // From the keyboard alone: Tab leaves the text for the commands (it
    // types nothing into the note), Shift+Tab comes back, Space acts; a
    // screen reader names the text.
    void tabGoesToTheCommands() {
        SettingsStore settings(iniPath());
        NoteStore store(settings);
        auto editor = open(store, dec9_);
        // An empty list means every text field in the editor has an accessible name.
        QCOMPARE(noctiva::testing::UnnamedTextFields(editor.get()), QStringList());
        QApplication::setActiveWindow(editor.get());
        QVERIFY(QTest::qWaitForWindowActive(editor.get()));
        QPlainTextEdit* text = textBox(*editor);
        QVERIFY(text->hasFocus());
        QTest::keyClicks(text, QStringLiteral("Note test"));
        text->insertPlainText(QStringLiteral(" заметка"));
        const auto focusName = [] {
            QWidget* w = QApplication::focusWidget();
            return w != nullptr ? w->objectName() : QString();
        };
        QStringList path;
        // The focus order after the text is Label4, Label18, Label1. The text compare below proves
        // Tab inserted no tab character.
        for (int i = 0; i < 3; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            path << focusName();
        }
        QCOMPARE(path, QStringList({"Label4", "Label18", "Label1"}));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(focusName(), QStringLiteral("Label18"));
        QCOMPARE(text->toPlainText(), QStringLiteral("Note test заметка"));
        // Space on the focused Label18 acts like a click on it: the dialog is accepted and the
        // note is saved.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        QCOMPARE(editor->result(), QDialog::Accepted);
        QCOMPARE(SettingsStore(iniPath()).GetSetting(noctiva::platform::kNotesSection,
                                                     QStringLiteral("09.12.2009"), QString()),
                 QStringLiteral("Note test заметка"));
    }

    void opensWithTheStoredText() {
        SettingsStore settings(iniPath());
        NoteStore store(settings);
        QVERIFY(store.WriteNote(dec9_, QStringLiteral("строка 1\r\nстрока 2")));
        // Midnight of the same day finds the note saved at 18:30. The box shows LF line ends,
        // while noteText() gives the stored CRLF form.
        auto editor = open(store, SerialFromCivil(2009, 12, 9));
        QCOMPARE(textBox(*editor)->toPlainText(), QStringLiteral("строка 1\nстрока 2"));
        QCOMPARE(editor->noteText(), QStringLiteral("строка 1\r\nстрока 2"));
        auto other = open(store, SerialFromCivil(2009, 12, 10));
        QCOMPARE(textBox(*other)->toPlainText(), QString());
    }

    void editedTextKeepsItsCharacters() {
        SettingsStore settings(iniPath());
        NoteStore store(settings);
        auto editor = open(store, dec9_);
        // A non-breaking space, quotes, a backslash, a percent sign and a character outside the
        // BMP all come back unchanged; only the line feed becomes CRLF.
        const QString typed = QStringLiteral("a\u00A0b \"c\" \\d %e 🌙");
        textBox(*editor)->setPlainText(typed + QStringLiteral("\nf"));
        QCOMPARE(editor->noteText(), typed + QStringLiteral("\r\nf"));
    }

    // The store refuses the write: the editor stays open with the text and
    // says why; nothing is stored.
    void refusedWriteKeepsTheEditorOpen() {
        // A plain file named "blocker" makes "blocker/Noctiva.ini" a path whose parent is not a
        // directory, so the store cannot write it.
        QFile blocker(dir_.filePath(QStringLiteral("blocker")));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        SettingsStore settings(dir_.filePath(QStringLiteral("blocker/Noctiva.ini")));
        NoteStore store(settings);
        auto editor = open(store, dec9_);
        textBox(*editor)->insertPlainText(QStringLiteral("Важная заметка"));
        click(*editor, "Label18");
        QVERIFY(editor->isVisible());
        // The result stays 0 because the failed save neither accepted nor rejected the dialog.
        QCOMPARE(editor->result(), 0);
        QCOMPARE(textBox(*editor)->toPlainText(), QStringLiteral("Важная заметка"));
        QVERIFY2(editor->errorText().startsWith(QStringLiteral("Заметка не сохранена: ")),
                 qPrintable(editor->errorText()));
        QVERIFY(editor->errorText().contains(store.lastError()));
        auto* label = editor->findChild<QLabel*>(QStringLiteral("ErrorLabel"));
        QVERIFY(label->isVisible());
        // The error label fits inside the window, which grows upwards while its bottom-right
        // corner stays on the main window's corner.
        QVERIFY(editor->rect().contains(label->geometry()));
        // Still at the corner, grown upwards.
        QCOMPARE(editor->frameGeometry().bottomRight(), main_.frameGeometry().bottomRight());
        QCOMPARE(store.ReadNote(dec9_), QString());
        // The user can still give up.
        click(*editor, "Label1");
        QVERIFY(!editor->isVisible());
    }

    // A full disk: the editor keeps the text and says so; the note stored
    // before stays exactly as it was.
    void fullDiskKeepsTheEditorOpen() {
        SettingsStore settings(iniPath());
        NoteStore store(settings);
        QVERIFY(store.WriteNote(dec9_, QStringLiteral("старая заметка")));
        // The bytes are taken before the disk fills so the check below can show that the failed
        // save left the file untouched, byte for byte.
        QFile file(iniPath());
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray before = file.readAll();
        file.close();

        FullDisk disk;
        // The file layer is swapped only after the old note is written, so that note is saved
        // normally and only the editor's save runs into the 40-byte budget.
        settings.setFileLayer(&disk);
        auto editor = open(store, dec9_);
        textBox(*editor)->setPlainText(QStringLiteral("новая, длинная заметка"));
        click(*editor, "Label18");
        QVERIFY(editor->isVisible());
        QCOMPARE(textBox(*editor)->toPlainText(), QStringLiteral("новая, длинная заметка"));
        // ENOSPC from the file layer reaches the editor as a disk-space message in its error text.
        QVERIFY2(editor->errorText().contains(QStringLiteral("недостаточно места на диске")),
                 qPrintable(editor->errorText()));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), before);
        QCOMPARE(store.ReadNote(dec9_), QStringLiteral("старая заметка"));
    }

    // The text box's own menu speaks Russian like the rest of the window.
    void contextMenuIsRussian() {
        // The translation is installed on the application, so it stays in effect for the tests
        // that run after this one.
        QVERIFY(noctiva::platform::InstallRussianQtTranslation(*qApp));
        SettingsStore settings(iniPath());
        NoteStore store(settings);
        auto editor = open(store, dec9_);
        std::unique_ptr<QMenu> menu(textBox(*editor)->createStandardContextMenu());
        QStringList captions;
        for (const QAction* action : menu->actions()) {
            // Removes the & mnemonic markers and the tab-separated shortcut, leaving the bare
            // caption to compare.
            captions.append(action->text().remove(u'&').section(u'\t', 0, 0));
        }
        QVERIFY2(captions.contains(QStringLiteral("Копировать")), qPrintable(captions.join(u'|')));
        QVERIFY2(captions.contains(QStringLiteral("Вставить")), qPrintable(captions.join(u'|')));
    }

    void hoverFrame() {
        SettingsStore settings(iniPath());
        NoteStore store(settings);
        auto editor = open(store, dec9_);
        QWidget* frame = editor->findChild<QWidget*>(QStringLiteral("Shape4"));
        for (const char* name : {"Label18", "Label1", "Label4"}) {
            QWidget* command = editor->findChild<QWidget*>(QLatin1String(name));
            QEvent enter(QEvent::Enter);
            QApplication::sendEvent(command, &enter);
            // Entering a command places the Shape4 frame 3 pixels outside that command on every
            // side.
            QCOMPARE(frame->geometry(), command->geometry().adjusted(-3, -3, 3, 3));
        }
        QEvent enter(QEvent::Enter);
        QApplication::sendEvent(textBox(*editor), &enter);
        // Entering the text box moves the frame to a fixed spot outside the window.
        QCOMPARE(frame->pos(), QPoint(-289, -45));
    }

    void schemeColours() {
        SettingsStore settings(iniPath());
        NoteStore store(settings);
        auto editor = open(store, dec9_);
        const QImage shot = editor->grab().toImage();
        // (8,100) falls inside Shape1 and (6,60) on its border, given the editor's fixed layout.
        QCOMPARE(QColor(shot.pixel(8, 100)), kColours.panelFill);   // inside Shape1
        QCOMPARE(QColor(shot.pixel(6, 60)), kColours.panelBorder);  // its border
        QWidget* command = editor->findChild<QWidget*>(QStringLiteral("Label18"));
        QEvent enter(QEvent::Enter);
        QApplication::sendEvent(command, &enter);
        const QImage hovered = editor->grab().toImage();
        // Two pixels left of the command lies inside the frame's 3-pixel margin, where the
        // highlight colour is painted.
        QCOMPARE(QColor(hovered.pixel(command->x() - 2, command->y())), kColours.highlight);
    }

    void deleteQuestion_data() {
        QTest::addColumn<double>("selected");
        QTest::addColumn<QString>("when");
        // The date is written as dd.MM.yyyy HH:mm:ss. At exactly midnight the time is left out, as
        // the last row shows, and the question ends with a space before the "?".
        QTest::newRow("evening") << SerialFromCivil(2009, 12, 9, 18, 30) << "09.12.2009 18:30:00";
        QTest::newRow("seconds") << SerialFromCivil(2026, 12, 14, 22, 23, 7)
                                 << "14.12.2026 22:23:07";
        QTest::newRow("midnight") << SerialFromCivil(2010, 3, 1) << "01.03.2010";
    }

    void deleteQuestion() {
        QFETCH(double, selected);
        QFETCH(QString, when);
        QCOMPARE(DeleteQuestion(selected),
                 QStringLiteral("Вы действительно хотите удалить заметку для ") + when + " ?");
    }

    void deleteCommand_data() {
        QTest::addColumn<bool>("answer");
        QTest::addColumn<int>("outcome");
        QTest::addColumn<QString>("after");
        // The outcome goes in as an int because the data column holds the enum's value.
        QTest::newRow("no") << false << int(DeleteOutcome::Declined) << "заметка";
        QTest::newRow("yes") << true << int(DeleteOutcome::Deleted) << "";
    }
    void deleteCommand() {
        QFETCH(bool, answer);
        QFETCH(int, outcome);
        QFETCH(QString, after);
        SettingsStore settings(iniPath());
        NoteStore store(settings);
        QVERIFY(store.WriteNote(dec9_, QStringLiteral("заметка")));
        // A note on the next day must survive both answers, so deletion can only touch the
        // selected day.
        QVERIFY(store.WriteNote(SerialFromCivil(2009, 12, 10), QStringLiteral("другая")));
        QStringList asked;
        int told = 0;
        // The first callback asks the question and returns the row's answer. The second is for
        // messages to the user, and it must not be called in either case.
        const DeleteOutcome result = DeleteNoteCommand(
            store, dec9_,
            [&](const QString& q) {
                asked << q;
                return answer;
            },
            [&](const QString&) { ++told; });
        QCOMPARE(int(result), outcome);
        QCOMPARE(asked, QStringList{DeleteQuestion(dec9_)});
        QCOMPARE(told, 0);
        SettingsStore fresh(iniPath());
        QCOMPARE(NoteStore(fresh).ReadNote(dec9_), after);
        QCOMPARE(NoteStore(fresh).ReadNote(SerialFromCivil(2009, 12, 10)),
                 QStringLiteral("другая"));
    }
};

// QTEST_MAIN creates the QApplication and runs the private slots in the order they are declared;
// the moc include is needed because Q_OBJECT is in this .cpp.
QTEST_MAIN(EditorTest)
#include "EditorTest.moc"
