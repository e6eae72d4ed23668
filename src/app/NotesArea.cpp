/*
 * Ties the window to its notes: it owns the note store and the balloon controller, wires the
 * calendar page's two note commands to the editor and to deletion, and answers the balloon's
 * questions about the window, the cells, the tray and the layout scale. The calendar, screen fit
 * and tray are attached after construction as non-owning pointers. Until the calendar is attached,
 * every cell query returns an empty value, such as false, an empty string, a null date or the
 * origin. Editing or deleting a note rebuilds the month, so the markers follow the store. An event
 * filter on the window brings the selected day's note back after the window is restored from
 * minimised.
 */
#include "app/NotesArea.h"

#include <QAction>
#include <QEvent>
#include <QScrollArea>
#include <QTimer>
#include <QWidget>
#include <QWindowStateChangeEvent>

#include "app/CalendarPage.h"
#include "app/Dialogs.h"
#include "app/ScreenFit.h"
#include "app/Selection.h"
#include "app/WindowOptions.h"
#include "app/daycell/Day.h"
#include "notes/FormDesc.h"
#include "notes/NoteStore.h"
#include "pictures.h"
#include "platform/CommandWidget.h"
#include "platform/Fonts.h"
#include "platform/LayoutScale.h"
#include "shell/WindowTray.h"

namespace noctiva::app {

using platform::CommandWidget;

// The object is a child of `window`, so Qt deletes it with the window. The store is built before
// the balloon controller, which receives this object as its host and a view made for the same
// window.
NotesArea::NotesArea(QWidget* window, platform::SettingsStore& settings, const Selection& selection,
                     const WindowOptions& options, const Dialogs& dialogs,
                     const SchemeColors& scheme)
    : QObject(window),
      window_(window),
      selection_(selection),
      options_(options),
      dialogs_(dialogs),
      scheme_(scheme),
      store_(std::make_unique<notes::NoteStore>(settings)),
      balloon_(std::make_unique<notes::BalloonController>(*this, notes::MakeBalonView(window))) {
    // The filter sees all of the window's events but acts only on its state changes.
    window_->installEventFilter(this);
}

NotesArea::~NotesArea() = default;

// The calendar is kept as a raw pointer, not owned, so it must stay alive while the balloon or the
// commands can reach it.
void NotesArea::AttachCalendar(CalendarPage& calendar, QAction* edit, QAction* remove) {
    calendar_ = &calendar;
    QWidget* panel = calendar.commandsPanel();
    // On a panel 200 px wide, the edit command takes the rectangle at (6, 26) of size 188×24, and
    // the remove command the same rectangle 26 px lower, at y 52.
    const QRect row(6, 26, panel->width() - 12, 24);
    // Both act on release, as buttons do.
    constexpr auto kOnRelease = CommandWidget::Trigger::Release;
    CommandWidget* editCommand = platform::CommandLabel(
        panel, pictures::pixmap(u"note_add", QSize(16, 16)),
        QStringLiteral("Добавить или изменить заметку"), row, 8.25, kOnRelease);
    editCommand->setObjectName(QStringLiteral("Label58"));
    CommandWidget* removeCommand = platform::CommandLabel(
        panel, pictures::pixmap(u"note_delete", QSize(16, 16)), QStringLiteral("Удалить заметку"),
        row.translated(0, 26), 8.25, kOnRelease);
    removeCommand->setObjectName(QStringLiteral("Label67"));
    remove->setEnabled(false);  // until the selected cell carries a note
    editCommand->setAction(edit);
    removeCommand->setAction(remove);
    for (CommandWidget* command : {editCommand, removeCommand}) {
        // Hovering either command re-emits commandHovered through this one signal.
        QObject::connect(command, &CommandWidget::hovered, this, &NotesArea::commandHovered);
    }
    QObject::connect(edit, &QAction::triggered, this, &NotesArea::OpenNoteEditor);
    QObject::connect(remove, &QAction::triggered, this, &NotesArea::DeleteSelectedNote);
    // The calendar's flag for whether the selected cell is marked drives `remove` directly, with
    // no code of this class in between.
    QObject::connect(&calendar, &CalendarPage::selectedCellMarked, remove, &QAction::setEnabled);
    // A double click triggers `edit`, which reaches OpenNoteEditor through the connection above.
    QObject::connect(&calendar, &CalendarPage::cellDoubleClicked, edit, &QAction::trigger);
}

void NotesArea::AttachScreenFit(const ScreenFit& fit) {
    fit_ = &fit;
}

void NotesArea::OpenNoteEditor() {
    // Any balloon is closed before the modal editor opens.
    balloon_->Dismiss();
    // The third colour is the light shade made darker with Qt's factor 110, which divides its
    // value by 1.1.
    const notes::EditorColours colours{scheme_.light, scheme_.dark, scheme_.light.darker(110)};
    notes::FormDesc editor(window_, *store_, selection_.value(), colours);
    // exec() blocks until the editor closes. Only an accepted editor rebuilds the month, and only
    // once a calendar is attached.
    if (editor.exec() == QDialog::Accepted && calendar_) {
        calendar_->RebuildMonth();
    }
}

void NotesArea::DeleteSelectedNote() {
    // The deletion logic gets the store, the selected date and two callbacks, one for the yes/no
    // question and one for warnings, both routed to dialogs_.
    const notes::DeleteOutcome outcome = notes::DeleteNoteCommand(
        *store_, selection_.value(), [this](const QString& q) { return dialogs_.AskYesNo(q); },
        [this](const QString& m) { dialogs_.Warn(m); });
    // Every outcome except Declined closes the balloon and refreshes the markers.
    if (outcome != notes::DeleteOutcome::Declined) {
        balloon_->Dismiss();  // the balloon may still show the deleted text
        if (calendar_) {
            calendar_->RebuildMonth();
        }
    }
}

bool NotesArea::NotesOptionOn() const {
    return options_.values().zam;
}

QString NotesArea::ReadNote(core::DateSerial date) const {
    return store_->ReadNote(date);
}

QRect NotesArea::MainFrame() const {
    return window_->frameGeometry();
}

QRect NotesArea::MainClient() const {
    return window_->geometry();
}

void NotesArea::AttachTray(const shell::WindowTray& tray) {
    tray_ = &tray;
}

bool NotesArea::eventFilter(QObject* watched, QEvent* event) {
    // Brought back from the taskbar: the selected day's note comes up as on
    // any other way back into sight. Once the window has its place again,
    // and for the date selected then (a way back may also move to today).
    if (watched == window_ && event->type() == QEvent::WindowStateChange &&
        (static_cast<QWindowStateChangeEvent*>(event)->oldState() & Qt::WindowMinimized) &&
        !window_->isMinimized()) {
        // The zero-delay timer runs the lambda after the current event has been handled. The
        // lambda reads the selection only when it runs, and it shows nothing if a balloon is
        // already up or the window has been hidden in the meantime.
        QTimer::singleShot(0, this, [this] {
            if (!balloon_->BalloonVisible() && window_->isVisible()) {
                balloon_->ShowNote(selection_.value());
            }
        });
    }
    // The event is always passed on and never filtered out.
    return QObject::eventFilter(watched, event);
}

bool NotesArea::InTray() const {
    // A window that has not been shown yet is still loading, not hidden.
    return (tray_ != nullptr && tray_->InTray()) || window_->isMinimized();
}

bool NotesArea::CellMarked(int i) const {
    // Without a calendar, the answer is false. The index goes straight to cell().
    return calendar_ && calendar_->cell(i)->IsMarked();
}

QString NotesArea::CellNote(int i) const {
    return calendar_ ? calendar_->cell(i)->tag() : QString();
}

QDate NotesArea::CellDate(int i) const {
    if (!calendar_) {
        return {};
    }
    // The year and month come from the selected date and the day comes from the cell. A cell whose
    // GetDay() is 0 or less gives a null QDate.
    const core::CivilTime shown = core::CivilFromSerial(selection_.value());
    const int day = calendar_->cell(i)->GetDay();
    return day > 0 ? QDate(shown.year, shown.month, day) : QDate();
}

QPoint NotesArea::CellPos(int i) const {
    // At the designed size, as the balloon's placing counts.
    return calendar_ ? calendar_->cell(i)->pos() / platform::LayoutScaleOf(window_) : QPoint();
}

// Maps a point in designed layout units, measured from the client's corner, to a real global
// point.
QPoint NotesArea::FromLayout(QPoint global) const {
    const double scale = platform::LayoutScaleOf(window_);
    const QScrollArea* scroll = fit_ != nullptr ? fit_->scrollArea() : nullptr;
    // With no scale and no scroll area, the layout and the screen agree, so the point comes back
    // unchanged.
    if (scale == 1.0 && scroll == nullptr) {
        return global;
    }
    // The layout's corner is the client's corner, unless it scrolls.
    const QWidget* layout = scroll && scroll->widget() ? scroll->widget() : window_;
    const QPoint client = window_->geometry().topLeft();
    // The offset from the client's corner is scaled and then added to the layout's global origin.
    // For example, with the client at (100, 50), `global` at (130, 70), a scale of 1.5 and the
    // layout's origin at (100, 50), the result is (145, 80).
    return layout->mapToGlobal(QPoint(0, 0)) + (global - client) * scale;
}

}  // namespace noctiva::app
