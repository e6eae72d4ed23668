// The window from the keyboard: the window's keys from wherever the focus
// is, the commands as buttons, the month grid's arrows, a typed time, and
// what screen readers are told of the day cells and the fields.

#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleValueInterface>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include "../support/AccessibleNames.h"
#include "AppTestSupport.h"
#include "app/CalendarPage.h"
#include "app/DatePickers.h"
#include "app/GridKeys.h"
#include "app/PageSwitch.h"
#include "app/daycell/Day.h"
#include "platform/CommandWidget.h"
#include "search/SearchPanel.h"

using namespace noctiva;
using testing::At;
using testing::Text;

namespace {

struct Harness : testing::WindowHarness {
    Harness() {
        Make();
        form->show();
        QApplication::setActiveWindow(form.get());
    }
    // The widget that has the keyboard in a row of the tables below.
    QWidget* FocusOf(const QString& where) const {
        if (where == "grid") {
            return testing::Area<app::CalendarPage>(form).grid();
        }
        if (where == "mode list") {
            return testing::Area<search::SearchPanel>(form).modeList();
        }
        if (where == "found list") {
            return testing::Area<search::SearchPanel>(form).found();
        }
        if (where == "\"Сейчас\"") {
            return CommandOf(app::Command::Now);
        }
        if (where == "calendar tab") {
            return CommandOf(app::Command::CalendarPage);
        }
        const PickerSet fields = Pickers();
        const std::pair<const char*, QWidget*> named[] = {{"day field", fields.day},
                                                          {"month field", fields.month},
                                                          {"year field", fields.year},
                                                          {"time field", fields.time}};
        for (const auto& [name, field] : named) {
            if (where == QLatin1String(name)) {
                return field;
            }
        }
        qFatal("no such place in the tables");
    }
    // Puts the keyboard there, the calendar page showing.
    void FocusOn(const QString& where) {
        testing::Area<app::PageSwitch>(form).SwitchPage(1);
        QWidget* w = FocusOf(where);
        w->show();
        w->setFocus(Qt::TabFocusReason);
    }
};

}  // namespace

class KeyboardTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() { QApplication::setEffectEnabled(Qt::UI_AnimateMenu, false); }

    // From 9 December 2009, 18:30:15, whatever has the keyboard.
    void windowKeysMoveTheSelection_data() {
        QTest::addColumn<QString>("focus");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QString>("expected");
        const int none = Qt::NoModifier;
        const int alt = Qt::AltModifier;
        const int ctrl = Qt::ControlModifier;
        for (const char* focus : {"time field", "grid", "\"Сейчас\""}) {
            QTest::addRow("%s: Alt+Right", focus)
                << focus << int(Qt::Key_Right) << alt << "10.12.2009 18:30:15";
            QTest::addRow("%s: Alt+Left", focus)
                << focus << int(Qt::Key_Left) << alt << "08.12.2009 18:30:15";
            QTest::addRow("%s: PgDn", focus)
                << focus << int(Qt::Key_PageDown) << none << "09.01.2010 18:30:15";
            QTest::addRow("%s: PgUp", focus)
                << focus << int(Qt::Key_PageUp) << none << "09.11.2009 18:30:15";
            QTest::addRow("%s: Ctrl+PgDn", focus)
                << focus << int(Qt::Key_PageDown) << ctrl << "09.12.2010 18:30:15";
            QTest::addRow("%s: Ctrl+PgUp", focus)
                << focus << int(Qt::Key_PageUp) << ctrl << "09.12.2008 18:30:15";
        }
        // A list keeps its page keys; the window's others still come.
        QTest::newRow("found list: PgDn stays the list's")
            << "found list" << int(Qt::Key_PageDown) << none << "09.12.2009 18:30:15";
        QTest::newRow("mode list: PgUp stays the list's")
            << "mode list" << int(Qt::Key_PageUp) << none << "09.12.2009 18:30:15";
        QTest::newRow("found list: Ctrl+PgDn")
            << "found list" << int(Qt::Key_PageDown) << ctrl << "09.12.2010 18:30:15";
    }
    void windowKeysMoveTheSelection() {
        QFETCH(QString, focus);
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(QString, expected);
        Harness h;
        h.FocusOn(focus);
        QTest::keyClick(h.FocusOf(focus), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QCOMPARE(Text(h.Selected()), expected);
    }

    void nowKeysComeBackToTheCurrentInstant() {
        for (const QKeyCombination key :
             {QKeyCombination(Qt::Key_Home), QKeyCombination(Qt::ControlModifier, Qt::Key_T)}) {
            Harness h;
            h.FocusOn("grid");
            QTest::keyClick(h.FocusOf("grid"), Qt::Key_PageDown);
            QTest::keyClick(h.FocusOf("grid"), key.key(), key.keyboardModifiers());
            QCOMPARE(Text(h.Selected()), QStringLiteral("09.12.2009 18:30:15"));
        }
    }

    // In a date or time field Home and End move the text cursor, as in any
    // text field; Ctrl+T is "Сейчас" there too.
    void homeInAFieldMovesTheCursor_data() {
        QTest::addColumn<QString>("field");
        for (const char* field : {"day field", "month field", "year field", "time field"}) {
            QTest::newRow(field) << field;
        }
    }
    void homeInAFieldMovesTheCursor() {
        QFETCH(QString, field);
        Harness h;
        h.FocusOn(field);
        auto* picker = qobject_cast<app::DatePicker*>(h.FocusOf(field));
        QVERIFY(picker != nullptr);
        QLineEdit* text = picker->findChild<QLineEdit*>();
        QTest::keyClick(picker, Qt::Key_PageDown);  // the next month, 09.01.2010
        QTest::keyClick(picker, Qt::Key_End);
        QCOMPARE(text->cursorPosition(), text->text().size());
        QTest::keyClick(picker, Qt::Key_Home);
        QCOMPARE(text->cursorPosition(), 0);
        QCOMPARE(Text(h.Selected()), QStringLiteral("09.01.2010 18:30:15"));
        QTest::keyClick(picker, Qt::Key_T, Qt::ControlModifier);
        QCOMPARE(Text(h.Selected()), QStringLiteral("09.12.2009 18:30:15"));
    }

    // Ctrl+Tab and Ctrl+Shift+Tab go to the other page from any widget
    // that may have the keyboard, the text fields and lists included.
    void ctrlTabSwitchesThePage_data() {
        QTest::addColumn<QString>("focus");
        for (const char* focus : {"day field", "time field", "grid", "mode list", "found list",
                                  "\"Сейчас\"", "calendar tab"}) {
            QTest::newRow(focus) << focus;
        }
    }
    void ctrlTabSwitchesThePage() {
        QFETCH(QString, focus);
        Harness h;
        h.FocusOn(focus);
        QWidget* w = h.FocusOf(focus);
        QCOMPARE(testing::Area<app::PageSwitch>(h.form).curPage(), 1);
        QTest::keyClick(w, Qt::Key_Tab, Qt::ControlModifier);
        QCOMPARE(testing::Area<app::PageSwitch>(h.form).curPage(), 0);
        QVERIFY(testing::Area<app::PageSwitch>(h.form).page(0)->isVisible());
        // Shift+Tab comes from the keyboard as Backtab with Shift held.
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : h.form.get(),
                        Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(testing::Area<app::PageSwitch>(h.form).curPage(), 1);
    }

    // F1 brings the about page and Escape takes the user back: the page
    // open before, the keyboard where it was.
    void functionKeysOpenTheMenuAndTheAboutPage() {
        Harness h;
        h.FocusOn("grid");
        const auto& pages = testing::Area<app::PageSwitch>(h.form);
        QTest::keyClick(h.FocusOf("grid"), Qt::Key_F1);
        QVERIFY(pages.page(2)->isVisible());
        QVERIFY(!pages.page(1)->isVisible());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QVERIFY(!pages.page(2)->isVisible());
        QVERIFY(pages.page(1)->isVisible());
        QCOMPARE(QApplication::focusWidget(), h.FocusOf("grid"));
        auto* menu = h.form->findChild<QMenu*>(QStringLiteral("mnuOptions"));
        QTest::keyClick(h.form.get(), Qt::Key_F10);
        QTRY_VERIFY(menu->isVisible());
        menu->close();
    }

    // Insert opens the note editor while the month grid has the keyboard
    // (Delete is held to the grid the same way); Enter on the grid does too.
    void noteKeysOpenTheEditorOnTheCalendarPage() {
        Harness h;
        int editors = 0;
        const auto closeEditor = [&editors] {
            if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
                ++editors;
                dialog->reject();
            }
        };
        QTimer::singleShot(0, closeEditor);
        QTest::keyClick(h.form.get(), Qt::Key_Insert);  // the description page shows
        QApplication::processEvents();
        QCOMPARE(editors, 0);
        // In the search's list or a field the note keys are not the note's.
        for (const char* where : {"found list", "mode list"}) {
            h.FocusOn(where);
            QTimer::singleShot(0, closeEditor);
            QTest::keyClick(h.FocusOf(where), Qt::Key_Insert);
            QApplication::processEvents();
            QCOMPARE(editors, 0);
        }
        h.FocusOn("grid");
        QTimer::singleShot(0, closeEditor);
        QTest::keyClick(h.FocusOf("grid"), Qt::Key_Insert);
        QCOMPARE(editors, 1);
        QTimer::singleShot(0, closeEditor);
        QTest::keyClick(h.FocusOf("grid"), Qt::Key_Return);
        QCOMPARE(editors, 2);
    }

    // A click on a day gives the grid the keyboard, so that the note keys act
    // on the day clicked; the focus frame waits for the keyboard's first use.
    void aClickedDayTakesTheNoteKeys() {
        Harness h;
        h.FocusOn("found list");
        app::CalendarPage& calendar = testing::Area<app::CalendarPage>(h.form);
        auto* mark = h.form->findChild<app::GridKeys*>();
        QVERIFY(mark != nullptr);
        QWidget* cell = calendar.cell(calendar.firstDayCell() + 10 - 1);
        QTest::mouseClick(cell->findChild<QWidget*>("Frame1"), Qt::LeftButton);
        QCOMPARE(QApplication::focusWidget(), h.FocusOf("grid"));
        QCOMPARE(Text(h.Selected()), QStringLiteral("10.12.2009 18:30:15"));
        QVERIFY(!mark->isVisible());
        int editors = 0;
        QTimer::singleShot(0, [&editors] {
            if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
                ++editors;
                dialog->reject();
            }
        });
        QTest::keyClick(h.FocusOf("grid"), Qt::Key_Insert);
        QCOMPARE(editors, 1);
        QApplication::setActiveWindow(h.form.get());  // back from the editor
        QTest::mouseClick(cell->findChild<QWidget*>("Frame1"), Qt::LeftButton);
        QVERIFY(!mark->isVisible());
        QTest::keyClick(h.FocusOf("grid"), Qt::Key_Right);
        QVERIFY(mark->isVisible());
    }

    // Enter in the search column starts the search; on a found date chosen
    // in the list it goes there.
    void enterStartsTheSearchAndGoesToTheDateFound() {
        Harness h;
        h.FocusOn("mode list");
        search::SearchPanel& search = testing::Area<search::SearchPanel>(h.form);
        QSignalSpy ended(&search, &search::SearchPanel::searchEnded);
        QTest::keyClick(search.modeList(), Qt::Key_Return);
        QVERIFY(search.searching() || ended.count() > 0);
        QTRY_VERIFY_WITH_TIMEOUT(ended.count() > 0, 60000);
        QVERIFY(search.found()->count() > 0);
        search.found()->setFocus(Qt::TabFocusReason);
        search.found()->setCurrentRow(1);
        const double found = search.found()->item(1)->data(search::kEntryDateRole).toDouble();
        QTest::keyClick(search.found(), Qt::Key_Return);
        QCOMPARE(h.Selected(), found);
        QVERIFY(!search.searching());
    }

    // Enter in the open mode list chooses the mode and starts no search.
    void enterInAnOpenListOnlyChooses() {
        Harness h;
        h.FocusOn("mode list");
        search::SearchPanel& search = testing::Area<search::SearchPanel>(h.form);
        search.modeList()->showPopup();
        QTRY_VERIFY(QApplication::activePopupWidget() != nullptr);
        QWidget* items = search.modeList()->view();
        QTest::keyClick(items, Qt::Key_End);
        QTest::keyClick(items, Qt::Key_Return);
        QTRY_COMPARE(search.modeList()->currentIndex(), 3);
        QVERIFY(QApplication::activePopupWidget() == nullptr);
        QVERIFY(!search.searching());
        QCOMPARE(search.found()->count(), 0);
    }

    // Tab reaches every command that shows and is not greyed; Space and
    // Enter act on it.
    void tabReachesEveryCommand() {
        Harness h;
        testing::Area<app::PageSwitch>(h.form).SwitchPage(1);
        QSet<QWidget*> reached;
        QWidget* start = h.Pickers().day;
        start->setFocus(Qt::TabFocusReason);
        for (int i = 0; i < 200; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            reached.insert(QApplication::focusWidget());
        }
        for (auto* command : h.form->findChildren<platform::CommandWidget*>()) {
            if (command->isVisible() && command->isEnabled()) {
                QVERIFY2(reached.contains(command), qPrintable(command->objectName()));
            }
        }
        QVERIFY(reached.contains(testing::Area<app::CalendarPage>(h.form).grid()));
    }

    // The window starts with the keyboard in the day, as before the
    // commands took the focus: no focus frame on the arrow before it.
    void theWindowStartsInTheDay() {
        Harness h;
        QVERIFY(QTest::qWaitForWindowActive(h.form.get()));
        QCOMPARE(QApplication::focusWidget(), h.Pickers().day);
    }

    void commandsActOnSpaceAndEnter() {
        Harness h;
        QWidget* next = h.CommandOf(app::Command::NextDay);
        next->setFocus(Qt::TabFocusReason);
        QTest::keyClick(next, Qt::Key_Space);
        QTest::keyClick(next, Qt::Key_Return);
        QCOMPARE(Text(h.Selected()), QStringLiteral("11.12.2009 18:30:15"));
    }

    // Left and right a day, up and down a week, on into the next month; the
    // grid keeps the keyboard when it shows another month.
    void gridArrowsWalkTheDays() {
        Harness h;
        h.FocusOn("grid");
        QWidget* grid = h.FocusOf("grid");
        const std::pair<Qt::Key, const char*> steps[] = {
            {Qt::Key_Right, "10.12.2009 18:30:15"}, {Qt::Key_Down, "17.12.2009 18:30:15"},
            {Qt::Key_Down, "24.12.2009 18:30:15"},  {Qt::Key_Down, "31.12.2009 18:30:15"},
            {Qt::Key_Right, "01.01.2010 18:30:15"}, {Qt::Key_Up, "25.12.2009 18:30:15"},
            {Qt::Key_Left, "24.12.2009 18:30:15"},
        };
        for (const auto& [key, expected] : steps) {
            QTest::keyClick(grid, key);
            QCOMPARE(Text(h.Selected()), QString::fromLatin1(expected));
            QCOMPARE(QApplication::focusWidget(), grid);
        }
        // The selected cell has the focus for screen readers.
        app::CalendarPage& calendar = testing::Area<app::CalendarPage>(h.form);
        const int index = calendar.firstDayCell() + 24 - 1;
        QAccessibleInterface* cell = QAccessible::queryAccessibleInterface(calendar.cell(index));
        QVERIFY(cell->state().selected);
        QVERIFY(cell->state().focused);
        QCOMPARE(cell->role(), QAccessible::Cell);
        QVERIFY(cell->text(QAccessible::Name).startsWith(QStringLiteral("24 декабря 2009, ")));
        QCOMPARE(cell->childCount(), 0);
    }

    // A typed time counts wherever the field was clicked, the separator
    // included.
    void aTypedTimeNeedsNoSection() {
        Harness h;
        QWidget* time = h.Pickers().time;
        QTest::mouseClick(time, Qt::LeftButton, Qt::NoModifier,
                          QPoint(time->width() / 2 - 8, time->height() / 2));
        for (const QChar c : QStringLiteral("0745")) {
            QTest::sendKeyEvent(QTest::Click, time, Qt::Key(c.unicode()), QString(c),
                                Qt::NoModifier);
        }
        QCOMPARE(Text(h.Selected()), QStringLiteral("09.12.2009 07:45:15"));
    }

    // The four fields: their names, and their values as shown.
    void fieldsSayTheirNameAndValue() {
        Harness h;
        const auto p = h.Pickers();
        const std::tuple<QWidget*, const char*, double, const char*> fields[] = {
            {p.day, "День", 9, "09"},
            {p.month, "Месяц", 12, "Декабрь"},
            {p.year, "Год", 2009, "2009"},
            {p.time, "Время", 18.30, "18 : 30"},
        };
        for (const auto& [w, name, value, text] : fields) {
            QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w);
            QCOMPARE(a->text(QAccessible::Name), QString::fromUtf8(name));
            QCOMPARE(a->role(), QAccessible::SpinBox);
            QVERIFY(a->valueInterface() != nullptr);
            QCOMPARE(a->valueInterface()->currentValue().toDouble(), value);
            QCOMPARE(a->text(QAccessible::Value), QString::fromUtf8(text));
        }
        // Every text field of the window, the pages' texts included.
        QCOMPARE(testing::UnnamedTextFields(h.form.get()), QStringList());
    }
};

QTEST_MAIN(KeyboardTest)
#include "KeyboardTest.moc"
