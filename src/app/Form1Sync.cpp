// The notes' sync: "Синхронизация заметок…" of the options menu opens the
// dialog, made on first use and kept for the session (its password field is
// the session's memory where no secret store is); a sync that changed notes
// rebuilds the month grid and the selected day's balloon.

#include <QAction>

#include "app/CalendarPage.h"
#include "app/Form1.h"
#include "app/NoteSyncDialog.h"
#include "app/NotesArea.h"
#include "app/WindowCommands.h"

namespace noctiva::app {

void Form1::AttachSync(const Wiring& w) {
    CalendarPage* calendar = w.calendar;
    QObject::connect(
        w.commands->action(Command::SyncNotes), &QAction::triggered, this, [this, calendar] {
            auto* dialog = findChild<NoteSyncDialog*>(QString(), Qt::FindDirectChildrenOnly);
            if (dialog == nullptr) {
                dialog = new NoteSyncDialog(context.store, notes_->store(), NoteSyncHelper(), this);
                QObject::connect(dialog, &NoteSyncDialog::notesChanged, calendar,
                                 &CalendarPage::RebuildMonth);
            }
            dialog->open();
        });
}

}  // namespace noctiva::app
