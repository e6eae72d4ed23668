// The main window's date search: the panel in the calendar page's search
// column; it starts from the selected instant and its go-to command selects
// the date found.

#include "app/CalendarPage.h"
#include "app/Form1.h"
#include "app/HoverFrames.h"
#include "app/Selection.h"
#include "app/WindowCommands.h"
#include "search/SearchPanel.h"

namespace noctiva::app {

void Form1::AttachSearch(const Wiring& w) {
    search_ = new search::SearchPanel(
        w.calendar->searchPanel(), context.zone,
        [selection = selection_] { return selection->value(); },
        {w.commands->action(Command::StartSearch), w.commands->action(Command::GoToFound)});
    QObject::connect(search_, &search::SearchPanel::goToRequested, selection_, &Selection::Select);
    QObject::connect(search_, &search::SearchPanel::commandHovered, this,
                     [this](QWidget* command) { hoverFrames_->ShowFrame(command, 3); });
}

}  // namespace noctiva::app
