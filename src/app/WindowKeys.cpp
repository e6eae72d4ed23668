#include "app/WindowKeys.h"

#include <QAbstractScrollArea>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QListWidget>

#include "app/CalendarPage.h"
#include "app/Navigation.h"
#include "app/NotesArea.h"
#include "app/PageSwitch.h"
#include "app/Selection.h"
#include "app/WindowPages.h"
#include "core/TimeBase.h"
#include "platform/CommandWidget.h"
#include "search/SearchPanel.h"

namespace noctiva::app {

using platform::CommandWidget;

WindowKeys::WindowKeys(QWidget* window) : QObject(window), window_(window) {
    Add("keyNextPage", {QKeySequence(Qt::CTRL | Qt::Key_Tab)}, [this] { OtherPage(); });
    // Shift+Tab arrives as Backtab, with or without Shift among the modifiers.
    Add("keyPreviousPage",
        {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Tab),
         QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab),
         QKeySequence(Qt::CTRL | Qt::Key_Backtab)},
        [this] { OtherPage(); });
    Add("keyPreviousDay", {QKeySequence(Qt::ALT | Qt::Key_Left)}, [this] { Click("Image20"); });
    Add("keyNextDay", {QKeySequence(Qt::ALT | Qt::Key_Right)}, [this] { Click("Image21"); });
    Add("keyPreviousMonth", {QKeySequence(Qt::Key_PageUp)}, [this] { Click("Image14"); });
    Add("keyNextMonth", {QKeySequence(Qt::Key_PageDown)}, [this] { Click("Image13"); });
    Add("keyPreviousYear", {QKeySequence(Qt::CTRL | Qt::Key_PageUp)}, [this] { StepYear(-1); });
    Add("keyNextYear", {QKeySequence(Qt::CTRL | Qt::Key_PageDown)}, [this] { StepYear(+1); });
    Add("keyNow", {QKeySequence(Qt::Key_Home), QKeySequence(Qt::CTRL | Qt::Key_T)},
        [this] { Click("Label17"); });
    Add("keyOptions", {QKeySequence(Qt::Key_F10)}, [this] { Click("Label20"); });
    Add("keyAbout", {QKeySequence(Qt::Key_F1)}, [this] { Click("Label18"); });
    // The note keys act on the selected day while the month grid has the
    // keyboard: in a list or a field, Delete is not meant for the note.
    Add("keyAddNote", {QKeySequence(Qt::Key_Insert)}, [this] {
        if (GridHasFocus()) {
            Click("Label58", true);
        }
    });
    Add("keyDeleteNote", {QKeySequence(Qt::Key_Delete)}, [this] {
        if (GridHasFocus()) {
            Click("Label67", true);
        }
    });
    // Escape closes a note balloon that shows (the balloon never takes the
    // keyboard, so the window takes its key for it); else it leaves the
    // about page as its "Ok" does. One action: two for one key would be
    // ambiguous and neither would act.
    Add("keyEscape", {QKeySequence(Qt::Key_Escape)}, [this] {
        if (auto* notes = window_->findChild<NotesArea*>();
            notes != nullptr && notes->balloon().BalloonVisible()) {
            notes->balloon().BalloonEscape();
        } else if (auto* pages = window_->findChild<WindowPages*>();
                   pages != nullptr && pages->aboutShown()) {
            pages->ReturnFromAbout();
        }
    });
    // Enter belongs to the search column only: elsewhere it settles a field.
    if (auto* start = window_->findChild<CommandWidget*>(QStringLiteral("Label70"))) {
        QAction* enter = Add(
            "keySearch", {QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)},
            [this] { SearchEnter(); }, start->parentWidget());
        enter->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    }
    qApp->installEventFilter(this);
}

WindowKeys::~WindowKeys() {
    qApp->removeEventFilter(this);
}

QAction* WindowKeys::Add(const char* name, const QList<QKeySequence>& keys,
                         std::function<void()> act, QWidget* owner) {
    auto* action = new QAction(window_);
    action->setObjectName(QString::fromLatin1(name));
    action->setShortcuts(keys);
    action->setShortcutContext(Qt::WindowShortcut);
    QObject::connect(action, &QAction::triggered, this, [act = std::move(act)] { act(); });
    (owner != nullptr ? owner : window_)->addAction(action);
    return action;
}

void WindowKeys::Click(const char* command, bool shownOnly) const {
    auto* w = window_->findChild<CommandWidget*>(QString::fromLatin1(command));
    if (w == nullptr || (shownOnly && !w->isVisible())) {
        return;
    }
    w->activate();
}

bool WindowKeys::GridHasFocus() const {
    const auto* page = window_->findChild<CalendarPage*>();
    const QWidget* focus = QApplication::focusWidget();
    if (page == nullptr || focus == nullptr) {
        return false;
    }
    const QWidget* grid = page->grid();
    return focus == grid || grid->isAncestorOf(focus);
}

void WindowKeys::OtherPage() const {
    const auto* pages = window_->findChild<PageSwitch*>();
    if (pages == nullptr) {
        return;
    }
    Click(pages->curPage() == 0 ? "tabCalendar" : "tabDescription");
}

void WindowKeys::StepYear(int step) const {
    auto* selection = window_->findChild<Selection*>();
    if (selection == nullptr || !core::InSupportedRange(selection->value())) {
        return;
    }
    const int year = core::CivilFromSerial(selection->value()).year + step;
    // Before 1900 and after 2100 the selection refuses.
    selection->Select(WithYear(selection->value(), year));
}

void WindowKeys::SearchEnter() const {
    const auto* panel = window_->findChild<search::SearchPanel*>();
    if (panel == nullptr) {
        return;
    }
    const QListWidget* list = panel->found();
    if (list->hasFocus() && list->currentItem() != nullptr) {
        Click("Image19");  // the found date chosen in the list
    } else if (!panel->searching()) {
        Click("Label70");
    }
}

bool WindowKeys::eventFilter(QObject* watched, QEvent* event) {
    // The page and line keys of a list, a scrolled text or a drop-down list
    // with the keyboard stay theirs; the window's keys come before them
    // everywhere else.
    if (event->type() == QEvent::ShortcutOverride && watched->isWidgetType()) {
        auto* w = static_cast<QWidget*>(watched);
        const auto* key = static_cast<QKeyEvent*>(event);
        const bool ownKey = (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier &&
                            (key->key() == Qt::Key_PageUp || key->key() == Qt::Key_PageDown ||
                             key->key() == Qt::Key_Home || key->key() == Qt::Key_End);
        if (ownKey && w->window() == window_ &&
            (qobject_cast<QAbstractScrollArea*>(w) != nullptr ||
             qobject_cast<QComboBox*>(w) != nullptr)) {
            event->accept();
            return true;
        }
        // An open drop-down list takes its Enter, to choose the item, and
        // starts no search: the key goes on to the list, and no shortcut has it.
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        if (enter && QApplication::activePopupWidget() != nullptr) {
            event->accept();
            return false;
        }
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace noctiva::app
