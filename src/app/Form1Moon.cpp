// The Moon in the user's own calendar: "Экспорт в календарь…" of the
// options menu, and the calendar cells' tooltips with the changes of
// lunar day and sign on their dates.

#include <QAction>
#include <QDate>

#include "app/CalendarPage.h"
#include "app/DayChangesTips.h"
#include "app/Dialogs.h"
#include "app/Form1.h"
#include "app/NotesArea.h"
#include "app/WindowCommands.h"
#include "notes/BalloonController.h"
#include "notes/NoteStore.h"
#include "shell/CalendarExport.h"

namespace noctiva::app {

void Form1::AttachMoonCalendar(Wiring& w) {
    w.dayTips = new DayChangesTips(*w.calendar, *selection_, context.zone, this);
    w.dayTips->setBalloonShown([this] {
        return notes_->balloon().HoverBalloonShown() && notes_->balloon().BalloonVisible();
    });

    auto* exporter = new shell::CalendarExporter(
        this, context.zone,
        [this] {
            std::vector<calendar::CalendarNote> notes;
            for (const auto& [date, text] : notes_->store().AllNotes()) {
                notes.push_back({date.year(), date.month(), date.day(), text.toStdString()});
            }
            return notes;
        },
        [this](const QString& message) { dialogs_->Warn(message); }, this);
    w.exporter = exporter;
    QObject::connect(w.commands->action(Command::Export), &QAction::triggered, exporter,
                     [this, exporter] {
                         const core::CivilTime now = core::CivilFromSerial(context.now());
                         exporter->Run(QDate(now.year, now.month, now.day));
                     });
}

}  // namespace noctiva::app
