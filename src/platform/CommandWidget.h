#pragma once
// A command of a window: a label that is its own hit area (a picture, or an
// icon and a caption on child labels that let the mouse through) and says
// when it is clicked and when the pointer is over it. Every clickable command
// of the program is one: the arrows, the top bar, the tabs, the calendar
// page's commands and the note editor's.
//
// A command acts either when a mouse button goes down on it (any button), or
// as a button does, when the left button comes up over it after it went down
// there. The second press of two quick clicks reaches a window as a double
// click: it is one more click either way, so that two quick clicks are two
// commands (the day cells, which open the note editor on a double click, are
// not commands). A greyed command takes the mouse and does nothing.
//
// While something listens to `hovered`, the command keeps the pointer's
// moves to itself, so that the surface below does not hide the hover frame
// again; a greyed command still reports them.
//
// A command may stand for an action of its window (setAction): a click, or
// Space or Enter on it, triggers the action, and the command is greyed while
// the action is; the action's listeners do the work. Without an action it
// says `clicked`.
//
// From the keyboard a command is a button: Tab reaches it, a dotted frame in
// the palette's highlight colour shows the focus (the command looks as
// before without it), and Space or Enter acts. Screen readers see a button
// (or a page tab, see setAccessibleRole) named by its accessible name, its
// tooltip or its caption, with a "press" action.

#include <QAccessible>
#include <QLabel>
#include <QMargins>
#include <QPixmap>
#include <QPointer>
#include <QRect>
#include <QSize>
#include <QString>

class QAction;
class QFont;

namespace noctiva::platform {

class CommandWidget : public QLabel {
    Q_OBJECT
  public:
    enum class Trigger {
        Press,    // a mouse button, any, goes down on the command
        Release,  // the left button comes up over the command after going down on it
    };

    explicit CommandWidget(QWidget* parent = nullptr, Trigger trigger = Trigger::Press);

    Trigger trigger() const { return trigger_; }

    // An icon and a caption beside it, left to right inside the command with
    // `margins` around them and `spacing` pixels between them (a negative
    // spacing takes the style's); both are centred vertically.
    void setContent(const QPixmap& icon, const QString& caption, const QFont& font,
                    QMargins margins, int spacing);
    // The caption's label ("" until setContent).
    QLabel* captionLabel() const { return caption_; }

    // Acts as a click does: nothing when greyed.
    void activate();

    // The action a click triggers; the command follows its enabled state.
    // The action belongs to its window, not to the command.
    void setAction(QAction* action);
    QAction* action() const { return action_; }

    // The role screen readers are told: Button unless set (PageTab for a tab).
    QAccessible::Role accessibleRole() const { return role_; }
    void setAccessibleRole(QAccessible::Role role) { role_ = role; }
    // A page tab says whether its page is the one shown.
    bool accessibleSelected() const { return selected_; }
    void setAccessibleSelected(bool selected);
    // What screen readers call the command: its accessible name, else its
    // tooltip, else its caption or text.
    QString spokenName() const;

  signals:
    void clicked();
    void hovered(QWidget* command);

  protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

  private:
    QAccessible::Role role_ = QAccessible::Button;
    bool selected_ = false;
    Trigger trigger_;
    bool armed_ = false;  // the left button went down here (Trigger::Release)
    QLabel* caption_ = nullptr;
    QPointer<QAction> action_;
};

// A command with an icon of 16 by 16 pixels and a caption in the interface
// font of `pointSize`, wrapped when it needs two lines, placed at `area`.
CommandWidget* CommandLabel(QWidget* parent, const QPixmap& icon, const QString& caption,
                            QRect area, double pointSize,
                            CommandWidget::Trigger trigger = CommandWidget::Trigger::Press);

// A command that is a picture alone (the arrows), `size` pixels, with its tooltip.
CommandWidget* PictureCommand(QWidget* parent, const QPixmap& picture, QSize size,
                              const QString& tip,
                              CommandWidget::Trigger trigger = CommandWidget::Trigger::Press);

}  // namespace noctiva::platform
