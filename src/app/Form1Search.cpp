// The main window's date search: the panel in the calendar page's search
// column, and its go-to command.

#include "app/CalendarPage.h"
#include "app/DayReportController.h"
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
    const std::optional<core::DateSerial> d = ParseDateTimeText(DtCor(text));
    if (!d || exited_) {
        return;
    }
    // The year and month pickers' rules move the day and rebuild the
    // calendar; the report waits until the day picker holds the date.
    report_->setBusy(true);
    selection_->set(*d, Selection::kYear);
    selection_->set(*d, Selection::kMonth);
    selection_->set(*d, Selection::kDay);
    selection_->set(*d, Selection::kTime);  // the four pickers agree again
    report_->setBusy(false);
    calendar_->ShowCalen();
    // The day picker's change rule: the day's cell, the report, the note.
    selection_->announce();
}

}  // namespace noctiva::app
