// The main window's notes: the note store behind the calendar's markers, the
// note editor and the delete command of the calendar page, and the balloon
// that shows the selected day's note.

#include <QLabel>
#include <QTimer>

#include "app/CalendarPage.h"
#include "app/DayReportController.h"
#include "app/Form1.h"
#include "app/HoverFrames.h"
#include "app/Navigation.h"
#include "app/PageSwitch.h"
#include "app/Selection.h"
#include "app/daycell/Day.h"
#include "notes/BalloonController.h"
#include "notes/FormDesc.h"
#include "notes/NoteStore.h"
#include "pictures.h"
#include "platform/CommandWidget.h"
#include "platform/Fonts.h"
#include "shell/WindowTray.h"

namespace noctiva::app {

void Form1::AttachNotes() {
    notes::BalloonHost host;
    host.notesOptionOn = [this] { return mnuZam->isChecked(); };
    host.readNote = [this](core::DateSerial d) { return notes_->ReadNote(d); };
    host.mainFrame = [this] { return frameGeometry(); };
    host.mainClient = [this] { return geometry(); };
    // Only a window in the notification area comes back for a note; until the
    // program has a tray icon there is none.
    host.inTray = [this] { return static_cast<bool>(ToTray) && (isHidden() || isMinimized()); };
    // Back as "Развернуть" brings it, without moving the selection: the tray
    // icon goes, the window comes up.
    host.fromTray = [this] { tray_->Restore(); };
    host.cellMarked = [this](int i) { return calendar_->cell(i)->IsMarked(); };
    host.cellNote = [this](int i) { return calendar_->cell(i)->tag(); };
    host.cellDate = [this](int i) {
        const core::CivilTime shown = core::CivilFromSerial(selection_->value());
        const int day = calendar_->cell(i)->GetDay();
        return day > 0 ? QDate(shown.year, shown.month, day) : QDate();
    };
    host.cellPos = [this](int i) { return calendar_->cell(i)->pos(); };
    balloon_ = std::make_unique<notes::BalloonController>(host, notes::MakeBalonView(this));

    // Every report ends with the note of its day; the commands that close
    // the balloon first: a click on a day cell, "Сейчас", a page switch.
    QObject::connect(report_, &DayReportController::finished, this,
                     [this](core::DateSerial d) { balloon_->ShowZam(d); });
    const auto dismiss = [this] { balloon_->NoBalon(); };
    QObject::connect(calendar_, &CalendarPage::cellClicked, this, dismiss);
    QObject::connect(navigation_, &Navigation::balloonDismissed, this, dismiss);
    QObject::connect(pages_, &PageSwitch::balloonDismissed, this, dismiss);
    QObject::connect(calendar_, &CalendarPage::cellHovered, this,
                     [this](int i) { balloon_->HoverCell(i); });
    QObject::connect(calendar_, &CalendarPage::cellDoubleClicked, this,
                     [this] { OpenNoteEditor(); });

    QWidget* panel = calendar_->commandsPanel();
    const QRect row(6, 26, panel->width() - 12, 24);
    // Both act on release, as buttons do.
    constexpr auto kOnRelease = CommandWidget::Trigger::Release;
    Label58 = platform::CommandLabel(panel, pictures::pixmap(u"note_add", QSize(16, 16)),
                                     QStringLiteral("Добавить или изменить заметку"), row, 8.25,
                                     kOnRelease);
    Label67 = platform::CommandLabel(panel, pictures::pixmap(u"note_delete", QSize(16, 16)),
                                     QStringLiteral("Удалить заметку"), row.translated(0, 26), 8.25,
                                     kOnRelease);
    Label67->setObjectName(QStringLiteral("Label67"));
    Label67->setEnabled(false);
    for (CommandWidget* command : {Label58, Label67}) {
        QObject::connect(command, &CommandWidget::hovered, this,
                         [this](QWidget* w) { hoverFrames_->ShowCur(w, 3); });
    }
    QObject::connect(Label58, &CommandWidget::clicked, this, [this] { OpenNoteEditor(); });
    QObject::connect(Label67, &CommandWidget::clicked, this, [this] { DeleteSelectedNote(); });
    QObject::connect(calendar_, &CalendarPage::selectedCellMarked, Label67, &QWidget::setEnabled);
}

void Form1::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // The note of the day came up while the window loaded, before the window
    // was on the screen: put it back in front once the window is there.
    QTimer::singleShot(0, this, [this] { balloon_->KeepOnTop(); });
}

void Form1::OpenNoteEditor() {
    balloon_->NoBalon();
    const notes::EditorColours colours{scheme.light, scheme.dark, scheme.light.darker(110)};
    notes::FormDesc editor(this, *notes_, selection_->value(), colours);
    if (editor.exec() == QDialog::Accepted) {
        calendar_->ShowCalen();
    }
}

void Form1::DeleteSelectedNote() {
    const core::DateSerial selected = selection_->value();
    const notes::DeleteOutcome outcome = notes::DeleteNoteCommand(
        *notes_, selected, [this](const QString& q) { return dialogs_.AskYesNo(q); },
        [this](const QString& m) { dialogs_.Warn(m); });
    if (outcome != notes::DeleteOutcome::Declined) {
        balloon_->NoBalon();  // the balloon may still show the deleted text
        calendar_->ShowCalen();
    }
}

}  // namespace noctiva::app
