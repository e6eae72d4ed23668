#pragma once
// The window's notes: the note store behind the calendar's markers, the
// balloon that shows the selected day's note or a hovered cell's, and the
// calendar page's commands "Добавить или изменить заметку" and "Удалить
// заметку".

#include <QObject>
#include <memory>

class QAction;

#include "app/SchemeColors.h"
#include "notes/BalloonController.h"

namespace noctiva::platform {
class CommandWidget;
class SettingsStore;
}  // namespace noctiva::platform

namespace noctiva::notes {
class NoteStore;
}

namespace noctiva::shell {
class WindowTray;
}

namespace noctiva::app {

class CalendarPage;
class Dialogs;
class ScreenFit;
class Selection;
class WindowOptions;

class NotesArea : public QObject, public notes::BalloonHost {
    Q_OBJECT
  public:
    // The balloon belongs to `window`, whose rectangles place it.
    NotesArea(QWidget* window, platform::SettingsStore& settings, const Selection& selection,
              const WindowOptions& options, const Dialogs& dialogs, const SchemeColors& scheme);
    ~NotesArea() override;

    // The calendar page whose cells carry the note markers and whose
    // commands panel takes the two note commands, which stand for `edit`
    // and `remove`; a double click on a day triggers `edit`, and `remove`
    // is greyed while the selected day has no note.
    void AttachCalendar(CalendarPage& calendar, QAction* edit, QAction* remove);
    // What keeps the window within the screen: the balloon's places are
    // counted in its scrolled layout once it scrolls.
    void AttachScreenFit(const ScreenFit& fit);
    // The notification area the window hides in: while it is there (or
    // minimised) no note balloon comes up, and the window stays out of sight.
    void AttachTray(const shell::WindowTray& tray);

    notes::NoteStore& store() { return *store_; }
    notes::BalloonController& balloon() { return *balloon_; }

    // The note editor for the selected date.
    void OpenNoteEditor();
    // Deletes the selected date's note once the user agrees.
    void DeleteSelectedNote();

    // What the balloon needs from the window.
    bool NotesOptionOn() const override;
    QString ReadNote(core::DateSerial date) const override;
    QRect MainFrame() const override;
    QRect MainClient() const override;
    bool InTray() const override;
    bool CellMarked(int i) const override;
    QString CellNote(int i) const override;
    QDate CellDate(int i) const override;
    QPoint CellPos(int i) const override;
    QPoint FromLayout(QPoint global) const override;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  signals:
    // The pointer came over a note command.
    void commandHovered(QWidget* command);

  private:
    QWidget* window_;
    const Selection& selection_;
    const WindowOptions& options_;
    const Dialogs& dialogs_;
    const SchemeColors& scheme_;
    std::unique_ptr<notes::NoteStore> store_;
    std::unique_ptr<notes::BalloonController> balloon_;
    CalendarPage* calendar_ = nullptr;
    const shell::WindowTray* tray_ = nullptr;
    const ScreenFit* fit_ = nullptr;
};

}  // namespace noctiva::app
