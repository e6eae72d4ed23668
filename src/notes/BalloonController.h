#pragma once
// Who may show the one balloon window, and when: the note balloon of the
// selected date, shown by every new day report, and the hover balloon of the
// calendar's day cells.

#include <QDate>
#include <QPoint>
#include <QRect>
#include <QString>

#include <cstdint>
#include <memory>

#include "core/TimeBase.h"

class QWidget;

namespace noctiva::notes {

using core::DateSerial;

inline constexpr int kCellCount = 42;

// What last happened to the balloon, as far as the next request cares.
struct BalloonState {
    enum class Kind {
        Start,             // nothing yet
        SelectionChanged,  // the selected day changed, or a click closed the balloon
        NoteShowing,       // the selected date's note shows: hovering a cell shows nothing
        HeldBack,          // a new category: no note balloon until the hold is released
        Hovered,           // the pointer moved over day cell `cell`
    };
    Kind kind = Kind::Start;
    int cell = -1;  // 0..41 when Hovered
    bool operator==(const BalloonState&) const = default;
};
// "start", "selection changed", "note showing", "held back", "hovered 5".
QString BalloonStateText(BalloonState state);

// What the controller needs from the main window.
class BalloonHost {
  public:
    virtual ~BalloonHost() = default;
    // The option "Показывать заметки" is ticked.
    virtual bool NotesOptionOn() const = 0;
    // The note of a date ("" for none).
    virtual QString ReadNote(DateSerial date) const = 0;
    // The main window's outer rectangle (with its frame) and its client
    // rectangle, in global pixels (QWidget::frameGeometry and geometry).
    virtual QRect MainFrame() const = 0;
    virtual QRect MainClient() const = 0;
    // The main window is out of sight (in the notification area or
    // minimised): no note balloon then.
    virtual bool InTray() const = 0;
    // Day cell i (0..41): carries the note marker; the note text the calendar
    // read for it at its last build; the date it shows; its top-left corner
    // within the calendar frame, in pixels.
    virtual bool CellMarked(int i) const = 0;
    virtual QString CellNote(int i) const = 0;
    virtual QDate CellDate(int i) const = 0;
    virtual QPoint CellPos(int i) const = 0;
    // Where a point worked out for the window's layout at its designed size,
    // unscrolled, lies on the screen now that the layout may be scaled to
    // the desktop's font or scrolled on a small screen.
    virtual QPoint FromLayout(QPoint global) const { return global; }
};

// The balloon window as the controller drives it.
// What the balloon window tells whoever decides about it.
class BalloonEvents {
  public:
    virtual ~BalloonEvents() = default;
    // A click on the balloon.
    virtual void BalloonClicked() = 0;
    // Escape pressed on the balloon.
    virtual void BalloonEscape() = 0;
    // A modal dialog of the program came up, which blocks the balloon.
    virtual void DialogShown() = 0;
};

class BalloonView {
  public:
    virtual ~BalloonView() = default;
    // Who hears the window's events from now on; it outlives the view's
    // use of it.
    void Listen(BalloonEvents& events) { events_ = &events; }
    // Moves the window, creating it (hidden) when there is none.
    virtual void Place(QPoint topLeft) = 0;
    // Redraws the window for a title and a note, creating it when needed.
    virtual void Compose(const QString& title, const QString& note) = 0;
    // Shows the window without making it modal and raises it above its
    // owner; the keyboard focus stays where it was.
    virtual void Show() = 0;
    // Closes and destroys the window; nothing when there is none.
    virtual void Close() = 0;
    virtual bool IsVisible() const = 0;

  protected:
    BalloonEvents* events() const { return events_; }

  private:
    BalloonEvents* events_ = nullptr;
};

// The balloon window (Balon) owned by the main window.
std::unique_ptr<BalloonView> MakeBalonView(QWidget* owner);

// Where the balloons go, from the main window's outer and client rectangles.
QPoint NoteBalloonPosition(const QRect& mainFrame, const QRect& mainClient);
QPoint HoverBalloonPosition(const QRect& mainFrame, const QRect& mainClient, QPoint cellPos);

// Titles: "Заметки на 9 декабря 2009" and "9 декабря 2009 - заметки".
QString NoteBalloonTitle(QDate date);
QString HoverBalloonTitle(QDate date);

class BalloonController : public BalloonEvents {
  public:
    // `host` outlives the controller.
    BalloonController(BalloonHost& host, std::unique_ptr<BalloonView> view);

    // The end of every day report: shows the note of dt's date, closes the
    // balloon when the date has none. Nothing while the option is off,
    // while note balloons are held back or while the window is out of sight.
    void ShowNote(DateSerial dt);
    // The pointer moved over day cell i (0..41).
    void HoverCell(int i);
    // Closes the balloon; the state stays (category arrows, exit, a mouse
    // button released over a day cell).
    void Dismiss();
    // The selected day changed (the day-picker change rule).
    void SelectionChanged();
    // The description category changed: closes the balloon and holds note
    // balloons back until the selection changes, the balloon is clicked or
    // the pointer moves over a day cell.
    void CategoryChanged();
    // Events of the balloon window, which the view reports here.
    void BalloonClicked() override;
    void BalloonEscape() override;
    // A modal dialog of ours came up (a question, a message, the note
    // editor): the balloon closes, as when another command closes it, so
    // that it never covers the dialog.
    void DialogShown() override;

    bool BalloonVisible() const { return view_->IsVisible(); }
    // Brings an open balloon above the main window again (the main window is
    // shown after the start-up balloon came up).
    void KeepOnTop();
    BalloonState state() const { return state_; }
    bool HoverBalloonShown() const { return hoverShown_; }

  private:
    BalloonHost& host_;
    std::unique_ptr<BalloonView> view_;
    BalloonState state_;
    bool hoverShown_ = false;
};

}  // namespace noctiva::notes
