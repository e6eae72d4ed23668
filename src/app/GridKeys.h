#pragma once
// The month grid from the keyboard. Tab reaches the grid; the arrow keys
// move the selected day, left and right by a day, up and down by a week,
// on into the next or previous month past the grid's edge; Enter asks for
// the selected day's note. A click on a day gives the grid the keyboard too,
// so that the note keys act on the day clicked. While the grid has the
// keyboard, screen readers are told the selected cell has the focus, and a
// dotted frame in the palette's highlighted-text colour marks that cell once
// the keyboard is used: after Tab, or an arrow key after a click.

#include <QWidget>

namespace noctiva::app {

class Selection;

// The step of the selected day an arrow key makes: -1 or +1 for left and
// right, -7 or +7 for up and down, 0 for any other key or with a modifier.
int GridStep(int key, Qt::KeyboardModifiers modifiers);

class GridKeys : public QWidget {
    Q_OBJECT
  public:
    // `grid`: the widget the day cells lie on; it becomes reachable by Tab
    // and by a click.
    GridKeys(QWidget* grid, Selection& selection);

    // The selected day's cell, after the grid followed the selection
    // (nullptr when the selected day has none).
    void FollowCell(QWidget* cell);

  signals:
    // Enter on the grid: the selected day's note.
    void noteRequested();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

  private:
    void ShowMark();

    QWidget* grid_;
    Selection& selection_;
    QWidget* cell_ = nullptr;
    bool keyboardUsed_ = false;  // since the grid took the keyboard
};

}  // namespace noctiva::app
