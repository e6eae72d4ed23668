#pragma once
// The main window's keys. Each is an action of the window that does what a
// click on its command does:
//   Ctrl+Tab, Ctrl+Shift+Tab   the other page ("Описание", "Календарь")
//   Alt+Left, Alt+Right        the previous and next day
//   PgUp, PgDn                 the previous and next month
//   Ctrl+PgUp, Ctrl+PgDn       the previous and next year
//   Ctrl+T, Home               "Сейчас" (Home not in a text field)
//   F10                        the options menu
//   F1                         "О программе"
//   Escape                     close the note balloon; on the about page,
//                              back to the page open before
//   Insert, Delete             add or change, delete the note (while the
//                              month grid has the keyboard)
//   Enter                      in the search column: start the search, or go
//                              to the found date chosen in the list
// The commands are found by their object names when a key comes, so the
// window's parts may be built in any order. Where a list, a drop-down list
// or a scrolled text has the keyboard, PgUp, PgDn, Home and End stay its
// own; in a text field (the date and time fields) Home and End move the
// text cursor, as in any field, and PgUp and PgDn stay the window's.

#include <QObject>
#include <functional>

class QAction;
class QKeySequence;
class QWidget;

namespace noctiva::app {

class WindowKeys : public QObject {
    Q_OBJECT
  public:
    explicit WindowKeys(QWidget* window);
    ~WindowKeys() override;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    QAction* Add(const char* name, const QList<QKeySequence>& keys, std::function<void()> act,
                 QWidget* owner = nullptr);
    // Acts as a click on the window's command of that object name does;
    // `shownOnly`: only while the command is on the screen (its page shows).
    void Click(const char* command, bool shownOnly = false) const;
    // Whether the month grid or one of its cells has the keyboard.
    bool GridHasFocus() const;
    void OtherPage() const;
    void StepYear(int step) const;
    void SearchEnter() const;

    QWidget* window_;
};

}  // namespace noctiva::app
