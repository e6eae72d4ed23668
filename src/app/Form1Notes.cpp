// The main window's notes: the note balloon follows the day reports and
// closes for the commands that move away from it; the note commands sit in
// the calendar page's commands panel.

#include <QTimer>

#include "app/CalendarPage.h"
#include "app/DayReportController.h"
#include "app/Form1.h"
#include "app/HoverFrames.h"
#include "app/Navigation.h"
#include "app/NotesArea.h"
#include "app/PageSwitch.h"
#include "app/WindowCommands.h"
#include "app/WindowPages.h"
#include "app/WindowPlacement.h"
#include "notes/BalloonController.h"

namespace noctiva::app {

void Form1::AttachNotes(const Wiring& w) {
    notes_->AttachCalendar(*w.calendar, w.commands->action(Command::EditNote),
                           w.commands->action(Command::DeleteNote));
    notes::BalloonController* balloon = &notes_->balloon();
    // Every report ends with the note of its day; the commands that close
    // the balloon first: a click on a day cell, "Сейчас", a page switch.
    QObject::connect(w.report, &DayReportController::finished, notes_,
                     [balloon](core::DateSerial d) { balloon->ShowNote(d); });
    const auto dismiss = [balloon] { balloon->Dismiss(); };
    QObject::connect(w.calendar, &CalendarPage::cellClicked, notes_, dismiss);
    QObject::connect(w.navigation, &Navigation::balloonDismissed, notes_, dismiss);
    QObject::connect(&pages_->switcher(), &PageSwitch::balloonDismissed, notes_, dismiss);
    QObject::connect(w.calendar, &CalendarPage::cellHovered, notes_,
                     [balloon](int i) { balloon->HoverCell(i); });
    QObject::connect(notes_, &NotesArea::commandHovered, this,
                     [this](QWidget* command) { hoverFrames_->ShowFrame(command, 3); });
}

void Form1::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // The note of the day came up while the window loaded, before the window
    // was on the screen: put it back in front once the window is there.
    QTimer::singleShot(0, this, [this] { notes_->balloon().KeepOnTop(); });
    // A Wayland compositor may never make a new window active: the splash
    // goes half a second after the window shows.
    if (!WindowPositionsReported() && splashTimer_ && !splashTimer_->isActive()) {
        splashTimer_->start();
    }
}

}  // namespace noctiva::app
