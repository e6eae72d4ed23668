/*
 * Builds the window's actions from one table, indexed by Command, and then the font-size and
 * colour-scheme actions, which live outside that index. Exclusive QActionGroups keep one lunar-day
 * rule, one supermoon rule, one void convention, one font size and one scheme checked at a time.
 * An application-wide event filter decides, before Qt resolves shortcuts, which page and line keys
 * stay with the focused widget. The filter is installed in the constructor and removed in the
 * destructor, so it lives exactly as long as this object.
 */
#include "app/WindowCommands.h"

#include <QAbstractScrollArea>
#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QKeySequence>

namespace noctiva::app {

namespace {

// One row of CommandTable; checkable stays false unless a row names true, so only those rows
// become toggles.
struct CommandRow {
    Command command;
    const char* name;  // the action's object name
    const char* text;
    QList<QKeySequence> keys;
    bool checkable = false;
};

// The window's commands: what they are called, and their keys.
QList<CommandRow> CommandTable() {
    using K = QKeySequence;
    // Rows may come in any order, since the constructor files each action under its own Command. A
    // Command with no row keeps a null slot, and a second row for the same Command overwrites the
    // first. K::Print is the platform's standard print sequence, not one fixed key.
    return {
        {Command::PreviousDay, "cmdPreviousDay", "Предыдущий день", {K(Qt::ALT | Qt::Key_Left)}},
        {Command::NextDay, "cmdNextDay", "Следующий день", {K(Qt::ALT | Qt::Key_Right)}},
        {Command::PreviousMonth, "cmdPreviousMonth", "Предыдущий месяц", {K(Qt::Key_PageUp)}},
        {Command::NextMonth, "cmdNextMonth", "Следующий месяц", {K(Qt::Key_PageDown)}},
        {Command::PreviousYear,
         "cmdPreviousYear",
         "Предыдущий год",
         {K(Qt::CTRL | Qt::Key_PageUp)}},
        {Command::NextYear, "cmdNextYear", "Следующий год", {K(Qt::CTRL | Qt::Key_PageDown)}},
        {Command::Now, "cmdNow", "Сейчас", {K(Qt::CTRL | Qt::Key_T), K(Qt::Key_Home)}},
        {Command::DescriptionPage, "cmdDescriptionPage", "Описание", {}},
        {Command::CalendarPage, "cmdCalendarPage", "Календарь", {}},
        // Shift+Tab arrives as Backtab, with or without Shift among the modifiers.
        {Command::OtherPage,
         "cmdOtherPage",
         "Другая страница",
         {K(Qt::CTRL | Qt::Key_Tab), K(Qt::CTRL | Qt::SHIFT | Qt::Key_Tab),
          K(Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab), K(Qt::CTRL | Qt::Key_Backtab)}},
        {Command::Options, "cmdOptions", "Настройки", {K(Qt::Key_F10)}},
        {Command::About, "cmdAbout", "О программе", {K(Qt::Key_F1)}},
        {Command::EditNote, "cmdEditNote", "Добавить или изменить заметку", {K(Qt::Key_Insert)}},
        {Command::DeleteNote, "cmdDeleteNote", "Удалить заметку", {K(Qt::Key_Delete)}},
        {Command::CloseBalloon, "cmdCloseBalloon", "Закрыть заметку", {K(Qt::Key_Escape)}},
        {Command::StartSearch, "cmdStartSearch", "Начать поиск", {}},
        {Command::GoToFound, "cmdGoToFound", "Перейти к дате", {}},
        {Command::SearchEnter,
         "cmdSearchEnter",
         "Начать поиск или перейти к дате",
         {K(Qt::Key_Return), K(Qt::Key_Enter)}},
        {Command::ShowNotes, "mnuShowNotes", "Показывать заметки", {}, true},
        {Command::ShowEcliptic, "mnuShowEcliptic", "Показывать Луну на эклиптике", {}, true},
        {Command::Autostart, "mnuAutostart", "Автозагрузка", {}},
        {Command::ToTray, "mnuToTray", "Сворачиваться в значок", {}, true},
        {Command::WineMode, "mnuWineMode", "Режим совместимости Wine", {}, true},
        {Command::Place, "mnuPlace", "Местоположение…", {}},
        {Command::LunarDayByAge, "mnuLunarDayAge", "Лунный день: от возраста Луны", {}, true},
        {Command::LunarDayByMoonrise,
         "mnuLunarDayMoonrise",
         "Лунный день: от восхода Луны",
         {},
         true},
        {Command::VoidModern,
         "mnuVoidModern",
         "Луна без курса: современная (Солнце – Плутон)",
         {},
         true},
        {Command::VoidClassical,
         "mnuVoidClassical",
         "Луна без курса: классическая (Солнце – Сатурн)",
         {},
         true},
        {Command::VoidOff, "mnuVoidOff", "Луна без курса: не показывать", {}, true},
        {Command::Export, "mnuExport", "Экспорт в календарь…", {}},
        {Command::Print, "mnuPrint", "Печать…", {K(K::Print)}},
        {Command::SavePdf, "mnuSavePdf", "Сохранить в PDF…", {}},
        {Command::SyncNotes, "mnuSyncNotes", "Синхронизация заметок…", {}},
        {Command::Eclipses, "mnuEclipses", "Затмения…", {K(Qt::Key_F7)}},
        {Command::SupermoonOff, "mnuSupermoonOff", "Не отмечать", {}, true},
        {Command::SupermoonNinetyPercent,
         "mnuSupermoonNinety",
         "Фаза ближе 90 % пути от апогея к перигею",
         {},
         true},
        {Command::SupermoonUnder360000, "mnuSupermoon360", "Фаза ближе 360 000 км", {}, true},
    };
}

}  // namespace

WindowCommands::WindowCommands(QWidget* window) : QObject(window), window_(window) {
    setObjectName(QStringLiteral("windowCommands"));
    for (const CommandRow& row : CommandTable()) {
        // The texts are Russian, hence fromUtf8; the actions belong to the window, not to this
        // object.
        auto* action = new QAction(QString::fromUtf8(row.text), window_);
        action->setObjectName(QString::fromLatin1(row.name));
        action->setCheckable(row.checkable);
        action->setShortcuts(row.keys);
        // WindowShortcut makes the keys act wherever the focus is inside the window; HoldToArea
        // narrows this later for chosen commands.
        action->setShortcutContext(Qt::WindowShortcut);
        // A shortcut only fires for an action added to a widget. Keyless commands such as
        // DescriptionPage stay off the window and are reached through trigger, clicks or the menu.
        if (!row.keys.isEmpty()) {
            window_->addAction(action);
        }
        // kCommandCount is the last enumerator plus one, so every Command value indexes within
        // actions_.
        actions_[static_cast<size_t>(row.command)] = action;
    }
    // The lunar-day rules: one of the two.
    auto* rules = new QActionGroup(this);
    // A QActionGroup is exclusive by default: checking one member unchecks the rest.
    rules->addAction(action(Command::LunarDayByAge));
    rules->addAction(action(Command::LunarDayByMoonrise));
    auto* supermoons = new QActionGroup(this);
    for (const Command c :
         {Command::SupermoonOff, Command::SupermoonNinetyPercent, Command::SupermoonUnder360000}) {
        supermoons->addAction(action(c));
    }
    // The void-of-course conventions, or none: one of the three.
    auto* voids = new QActionGroup(this);
    for (Command c : {Command::VoidModern, Command::VoidClassical, Command::VoidOff}) {
        voids->addAction(action(c));
    }

    // One checkable action per caption of descriptions::kFontSizeCaptions, in that order. They are
    // absent from actions_, so all() never returns them.
    auto* fonts = new QActionGroup(this);
    for (size_t i = 0; i < fontSizes_.size(); ++i) {
        // A string_view need not end in a null, so its size is passed explicitly.
        const std::string_view caption = descriptions::kFontSizeCaptions[i];
        fontSizes_[i] = new QAction(
            QString::fromUtf8(caption.data(), static_cast<qsizetype>(caption.size())), window_);
        fontSizes_[i]->setCheckable(true);
        fonts->addAction(fontSizes_[i]);
    }
    auto* schemes = new QActionGroup(this);
    // One caption per theme scheme, in the order that schemes() returns.
    const char* schemeCaptions[theme::kSchemeCount] = {"Системная",   "Голубая",   "Зеленая",
                                                       "Красная",     "Оранжевая", "Желтая",
                                                       "Темно-серая", "Бирюзовая", "Металлик"};
    for (size_t i = 0; i < schemes_.size(); ++i) {
        schemes_[i] = new QAction(QString::fromUtf8(schemeCaptions[i]), window_);
        schemes_[i]->setCheckable(true);
        schemes->addAction(schemes_[i]);
    }
    // "Другая" joins the same group, so choosing it unchecks the nine named schemes, yet it stays
    // outside schemes_.
    customScheme_ = new QAction(QStringLiteral("Другая"), window_);
    customScheme_->setCheckable(true);
    schemes->addAction(customScheme_);

    // Filtering on qApp sees the ShortcutOverride of every widget before Qt matches shortcuts.
    qApp->installEventFilter(this);
}

WindowCommands::~WindowCommands() {
    qApp->removeEventFilter(this);
}

void WindowCommands::trigger(Command command) const {
    // For a checkable action this also flips its checked state, as a click would.
    action(command)->trigger();
}

QList<QAction*> WindowCommands::all() const {
    // Copies the table's actions in Command order; font sizes and schemes are not included.
    return QList<QAction*>(actions_.begin(), actions_.end());
}

void WindowCommands::HoldToArea(Command command, QWidget* area) {
    QAction* a = action(command);
    // Removing the action from the window first keeps the window-wide shortcut from also matching
    // the key. A later call for another area leaves the action on the first area as well.
    window_->removeAction(a);
    a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    area->addAction(a);
}

bool WindowCommands::eventFilter(QObject* watched, QEvent* event) {
    // The page and line keys of a list, a scrolled text or a drop-down list
    // with the keyboard stay theirs; the window's keys come before them
    // everywhere else.
    if (event->type() == QEvent::ShortcutOverride && watched->isWidgetType()) {
        auto* w = static_cast<QWidget*>(watched);
        const auto* key = static_cast<QKeyEvent*>(event);
        // The keypad modifier is masked out, so the keypad's PgUp counts too. Any other modifier
        // disqualifies the key: Ctrl+PgUp in a list still reaches NextYear.
        const bool ownKey = (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier &&
                            (key->key() == Qt::Key_PageUp || key->key() == Qt::Key_PageDown ||
                             key->key() == Qt::Key_Home || key->key() == Qt::Key_End);
        // Only widgets of this window qualify, and line edits are not scroll areas. For example,
        // PgUp in a QListWidget scrolls the list, while in a date field it goes to PreviousMonth.
        if (ownKey && w->window() == window_ &&
            (qobject_cast<QAbstractScrollArea*>(w) != nullptr ||
             qobject_cast<QComboBox*>(w) != nullptr)) {
            // Accepting ShortcutOverride tells Qt the widget takes the key as a plain key press,
            // so no shortcut fires. Returning true ends the filtering.
            event->accept();
            return true;
        }
        // An open drop-down list takes its Enter, to choose the item, and
        // starts no search: the key goes on to the list, and no shortcut has it.
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        if (enter && QApplication::activePopupWidget() != nullptr) {
            event->accept();
            // Returning false, unlike the branch above, lets the event go on to the watched widget
            // as well.
            return false;
        }
    }
    // Every other event goes on unchanged.
    return QObject::eventFilter(watched, event);
}

}  // namespace noctiva::app
