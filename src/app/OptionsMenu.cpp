/*
 * Builds the options menu from actions owned by WindowCommands and keeps its check marks in step
 * with WindowOptions. Each on/off item is registered in toggles_ with the OptionValues field it
 * writes. Triggering an item writes the option, and WindowOptions::changed then calls Reflect,
 * which rewrites every registered toggle's check mark and the font-size marks from the current
 * values. Autostart is handled by shell::AutostartOption instead of an option field. The scheme
 * and other command items are only placed here.
 */
#include "app/OptionsMenu.h"

#include <QAction>

#include "app/WindowCommands.h"

namespace noctiva::app {

// options_ is held by reference, so the WindowOptions must outlive the menu.
OptionsMenu::OptionsMenu(QWidget* parent, const WindowCommands& commands, WindowOptions& options,
                         shell::AutostartOption::Warn autostartWarn)
    : QMenu(QStringLiteral("Настройки"), parent), options_(options) {
    setObjectName(QStringLiteral("mnuOptions"));
    AddToggle(commands.action(Command::ShowNotes), &OptionValues::zam);
    AddToggle(commands.action(Command::ShowEcliptic), &OptionValues::ecliptic);
    addSeparator();
    // Its value is the user's autostart entry, kept by the desktop, not a setting.
    QAction* autostart = commands.action(Command::Autostart);
    addAction(autostart);
    // The autostart controller is a child of the menu and is deleted with it. It gets the
    // autostart action, a factory for this program's entry and the warning callback.
    autostart_ = new shell::AutostartOption(
        autostart, [] { return shell::Autostart::ForThisProgram(); }, std::move(autostartWarn),
        this);
    AddToggle(commands.action(Command::ToTray), &OptionValues::toTray);
    addSeparator();

    QMenu* fontMenu = addMenu(QStringLiteral("Размер шрифта"));
    // fontItems_ holds the same actions that the loop adds. An item's index is the fontSize value
    // it writes.
    fontItems_ = commands.fontSizes();
    for (int i = 0; i < kFontItems; ++i) {
        QAction* item = fontItems_[static_cast<size_t>(i)];
        fontMenu->addAction(item);
        // `i` is captured by value, so the third item, for example, always writes fontSize 2.
        QObject::connect(item, &QAction::triggered, this, [this, i] {
            options_.Set(&OptionValues::fontSize, i);
            Reflect();  // the group checked the item even when the value stays
        });
    }

    // The scheme items are checked by the scheme choice, which paints the window.
    QMenu* schemeMenu = addMenu(QStringLiteral("Цветовая схема"));
    for (QAction* item : commands.schemes()) {
        schemeMenu->addAction(item);
    }
    schemeMenu->addSeparator();
    schemeMenu->addAction(commands.customScheme());
    addSeparator();
    AddToggle(commands.action(Command::WineMode), &OptionValues::wineMode);
    addSeparator();
    // The place and the rule before the export, which writes lunar days as they count.
    addAction(commands.action(Command::Place));
    addAction(commands.action(Command::LunarDayByAge));
    addAction(commands.action(Command::LunarDayByMoonrise));
    QMenu* supermoonMenu = addMenu(QStringLiteral("Суперлуние"));
    supermoonMenu->setObjectName(QStringLiteral("mnuSupermoon"));
    // The three supermoon commands go into the submenu in this fixed order.
    for (const Command c :
         {Command::SupermoonOff, Command::SupermoonNinetyPercent, Command::SupermoonUnder360000}) {
        supermoonMenu->addAction(commands.action(c));
    }
    addAction(commands.action(Command::Eclipses));
    addSeparator();
    for (Command c : {Command::VoidModern, Command::VoidClassical, Command::VoidOff}) {
        addAction(commands.action(c));
    }
    addSeparator();
    addAction(commands.action(Command::Export));
    addAction(commands.action(Command::Print));
    addAction(commands.action(Command::SavePdf));
    addAction(commands.action(Command::SyncNotes));

    // Option changes made anywhere, not only through this menu, refresh the marks.
    QObject::connect(&options_, &WindowOptions::changed, this, &OptionsMenu::Reflect);
    // The first marks match the options as they were loaded.
    Reflect();
}

// The bool from triggered is the item's new checked state, and it is written through the member
// pointer.
void OptionsMenu::AddToggle(QAction* item, bool OptionValues::*field) {
    addAction(item);
    QObject::connect(item, &QAction::triggered, this,
                     [this, field](bool on) { options_.Set(field, on); });
    toggles_.push_back({field, item});
}

// Only the font item whose index equals fontSize gets checked. A value outside 0 to kFontItems−1
// leaves all of them unchecked.
void OptionsMenu::Reflect() {
    const OptionValues& v = options_.values();
    for (const Toggle& t : toggles_) {
        t.item->setChecked(v.*(t.field));
    }
    for (size_t i = 0; i < fontItems_.size(); ++i) {
        fontItems_[i]->setChecked(static_cast<int>(i) == v.fontSize);
    }
}

void OptionsMenu::RefreshAutostart() {
    autostart_->Refresh();
}

// Tooltips are turned on for the whole menu. The hint goes on every toggle registered with
// `field`, and an unregistered field gets no hint.
void OptionsMenu::SetHint(bool OptionValues::*field, const QString& text) {
    setToolTipsVisible(true);
    for (const Toggle& t : toggles_) {
        if (t.field == field) {
            t.item->setToolTip(text);
        }
    }
}

}  // namespace noctiva::app
