// The Moon in the user's own calendar: "Экспорт в календарь…" at the end of
// the options menu, and the calendar cells' tooltips with the changes of
// lunar day and sign on their dates.

#include <QDate>

#include "app/CalendarPage.h"
#include "app/DayChangesTips.h"
#include "app/Form1.h"
#include "notes/NoteStore.h"
#include "shell/CalendarExport.h"

namespace noctiva::app {

void Form1::AttachMoonCalendar() {
    dayTips_ = new DayChangesTips(*calendar_, *selection_, context.zone, this);

    exporter_ = new shell::CalendarExporter(
        this, context.zone,
        [this] {
            std::vector<calendar::CalendarNote> notes;
            for (const auto& [date, text] : notes_->AllNotes()) {
                notes.push_back({date.year(), date.month(), date.day(), text.toStdString()});
            }
            return notes;
        },
        [this](const QString& message) { dialogs_.Warn(message); }, this);
    mnuOptions->addSeparator();
    mnuExport = mnuOptions->addAction(QStringLiteral("Экспорт в календарь…"));
    mnuExport->setObjectName(QStringLiteral("mnuExport"));
    QObject::connect(mnuExport, &QAction::triggered, this, [this] {
        const core::CivilTime now = core::CivilFromSerial(context.now());
        exporter_->Run(QDate(now.year, now.month, now.day));
    });
}

}  // namespace noctiva::app
