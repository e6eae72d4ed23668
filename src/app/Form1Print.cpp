// The selected month on paper or in a PDF file: "Печать…" and "Сохранить в
// PDF…" of the options menu.

#include <QAction>

#include "app/Dialogs.h"
#include "app/Form1.h"
#include "app/MonthPrinter.h"
#include "app/NotesArea.h"
#include "app/Selection.h"
#include "app/SkyOptions.h"
#include "app/WindowCommands.h"
#include "notes/NoteStore.h"

namespace noctiva::app {

void Form1::AttachPrint(const Wiring& w) {
    // The printer gets a page builder, the scheme's base colour, and a sink for warnings.
    auto* printer = new MonthPrinter(
        this,
        [this] {
            // The page is built from the state read at each call: the month of the selected
            // instant, the chosen place and the lunar-day rule.
            const core::CivilTime t = core::CivilFromSerial(selection_->value());
            core::PageExtras extras;
            extras.place = sky_->place();
            // Each day's note is read from the note store through that day's serial.
            extras.notes = [this](int year, int month, int day) {
                return notes_->store()
                    .ReadNote(core::SerialFromCivil(year, month, day))
                    .toStdString();
            };
            return core::ComputeMonthPage(t.year, t.month, context.zone, sky_->rule(), extras);
        },
        [this] { return scheme.base; }, [this](const QString& m) { dialogs_->Warn(m); });
    // With the printer as the connection context, the menu items stop calling it once it is
    // destroyed.
    QObject::connect(w.commands->action(Command::Print), &QAction::triggered, printer,
                     &MonthPrinter::Print);
    QObject::connect(w.commands->action(Command::SavePdf), &QAction::triggered, printer,
                     &MonthPrinter::SavePdf);
}

}  // namespace noctiva::app
