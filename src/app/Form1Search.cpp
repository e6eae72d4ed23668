// The main window's date search: the panel in the calendar page's search
// column, and its go-to command.

#include "app/CalendarPage.h"
#include "app/Form1.h"
#include "app/HoverFrames.h"
#include "app/Navigation.h"
#include "app/Selection.h"
#include "search/SearchPanel.h"

namespace noctiva::app {

void Form1::AttachSearch() {
    search_ =
        new search::SearchPanel(calendar_->searchPanel(), context.zone,
                                {[this] { return selection_->value(); },
                                 [this](const QString& text) { GoToFoundDate(text); },
                                 [this](QWidget* command) { hoverFrames_->ShowCur(command, 3); }});
}

void Form1::GoToFoundDate(const QString& text) {
    if (const std::optional<core::DateSerial> d = ParseDateTimeText(DtCor(text))) {
        selection_->Select(*d);
    }
}

}  // namespace noctiva::app
