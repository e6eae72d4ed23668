// The main window's commands that belong to no single area: the day, month
// and year steps, "Сейчас", the other page, the options menu, and Escape.
// The areas' own commands (notes, search, pages, options) are wired where
// those areas are.

#include <QAction>
#include <QListWidget>

#include "app/CalendarPage.h"
#include "app/Form1.h"
#include "app/Navigation.h"
#include "app/NotesArea.h"
#include "app/OptionsMenu.h"
#include "app/PageSwitch.h"
#include "app/TopBar.h"
#include "app/WindowCommands.h"
#include "app/WindowPages.h"
#include "notes/BalloonController.h"
#include "search/SearchPanel.h"

namespace noctiva::app {

void Form1::AttachCommands(const Wiring& w) {
    WindowCommands& commands = *w.commands;
    const auto on = [&commands, this](Command command, auto&& act) {
        QObject::connect(commands.action(command), &QAction::triggered, this,
                         std::forward<decltype(act)>(act));
    };
    Navigation* navigation = w.navigation;
    CalendarPage* calendar = w.calendar;
    on(Command::PreviousDay, [navigation] { navigation->StepDay(-1); });
    on(Command::NextDay, [navigation] { navigation->StepDay(+1); });
    w.calendar->previousMonthArrow()->setAction(commands.action(Command::PreviousMonth));
    w.calendar->nextMonthArrow()->setAction(commands.action(Command::NextMonth));
    on(Command::PreviousMonth, [calendar] { calendar->StepMonth(-1); });
    on(Command::NextMonth, [calendar] { calendar->StepMonth(+1); });
    on(Command::PreviousYear, [navigation] { navigation->StepYear(-1); });
    on(Command::NextYear, [navigation] { navigation->StepYear(+1); });
    on(Command::Now, [navigation] { navigation->Now(); });
    on(Command::OtherPage, [this, &commands] {
        commands.trigger(pages_->switcher().curPage() == WindowPages::kDescription
                             ? Command::CalendarPage
                             : Command::DescriptionPage);
    });
    on(Command::Options, [this, topBar = w.topBar] {
        notes_->balloon().Dismiss();
        menu_->popup(topBar->optionsMenuPlace());
    });
    // The balloon never takes the keyboard, so the window takes its key for it.
    on(Command::CloseBalloon, [this] {
        if (notes_->balloon().BalloonVisible()) {
            notes_->balloon().BalloonEscape();
        } else if (pages_->aboutShown()) {
            pages_->ReturnFromAbout();
        }
    });

    // The note keys act on the selected day while the month grid has the
    // keyboard: in a list or a field, Delete is not meant for the note.
    commands.HoldToArea(Command::EditNote, w.calendar->grid());
    commands.HoldToArea(Command::DeleteNote, w.calendar->grid());
    // Enter belongs to the search column only: elsewhere it settles a field.
    commands.HoldToArea(Command::SearchEnter, w.calendar->searchPanel());
    on(Command::SearchEnter, [this, &commands] {
        const QListWidget* list = search_->found();
        if (list->hasFocus() && list->currentItem() != nullptr) {
            commands.trigger(Command::GoToFound);
        } else if (!search_->searching()) {
            commands.trigger(Command::StartSearch);
        }
    });
}

}  // namespace noctiva::app
