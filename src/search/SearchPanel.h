#pragma once
// The date search of the calendar page: finds the dates from the day after
// the selected one up to 31 December 2100 on which the Moon is in a chosen
// lunar day, in a chosen sign, both, or a range of lunar days in a sign, at
// the selected time of day. It runs on the user-interface thread and lets
// the event loop run after every date, so the window stays usable and a
// click on "X" stops it.

#include <QObject>
#include <QString>
#include <QStringList>
#include <array>
#include <functional>

#include "core/TimeBase.h"
#include "platform/CommandWidget.h"

class QComboBox;
class QLabel;
class QListWidget;
class QWidget;

namespace noctiva::search {

class Process;

// The items of the mode list, in the order of the mode numbers.
extern const std::array<const char*, 4> kModeItems;

// A list entry: "10 декабря 2009", 50 spaces, "10.12.2009 18:30:00" (the
// date alone when the time is midnight). The list shows the first part; the
// second carries the exact date-time for the go-to command.
QString EntryText(core::DateSerial d);
inline constexpr int kEntryTailLength = 50;

// What the panel needs from the main window. Every member must be set.
struct SearchHost {
    // The selected local instant (the day picker's value), read afresh for
    // every date the search tests.
    std::function<core::DateSerial()> selected;
    // Makes the date-time text of a found date ("10.12.2009 18:30:00") the
    // selected instant: year, month and day pickers under the busy flag, the
    // calendar rebuilt, the day report run.
    std::function<void(const QString&)> goToDateText;
    // Shows the calendar page's hover frame behind a command of the panel.
    std::function<void(QWidget*)> showCur;
};

class SearchPanel : public QObject {
    Q_OBJECT
  public:
    // Builds the controls on `container`, a child of the calendar page; the
    // places are given in the page's pixels.
    SearchPanel(QWidget* container, const core::ZoneSource& zone, SearchHost host);
    ~SearchPanel() override;

    // The mode list's choice: captions and places of the criterion rows.
    void ModeChosen();
    // Starts a search when idle, stops the running one otherwise.
    void Label70Click();
    // Goes to the selected entry of the list; nothing when none is selected.
    void Image19Click();
    // Runs the search; returns when it ends or is stopped.
    void FindDate(int md1, int z1, int md2);
    // Stops a running search before the next date (the exit path); nothing
    // when idle.
    void StopSearch();
    bool searching() const;

    // The controls, for the window's wiring and for tests.
    QComboBox* modeList() const { return Combo2; }
    QComboBox* firstDayList() const { return Combo3; }
    QComboBox* lastDayList() const { return Combo4; }
    QComboBox* signList() const { return Combo1; }
    QLabel* criterionCaption() const { return Label74; }
    QLabel* signCaption() const { return Label77; }
    QLabel* startStop() const { return Label70; }
    QLabel* startStopCaption() const { return Label71; }
    Process* progress() const { return Process1; }
    QListWidget* found() const { return List1; }
    QLabel* goTo() const { return Image19; }

  private:
    void Build(QWidget* container);
    void StopBranch();
    // Moves the dates found but not yet listed into the list.
    void FlushPending();

    const core::ZoneSource& zone_;
    SearchHost host_;
    int generation_ = 0;   // which search runs; a new one or a stop ends the older loop
    QStringList pending_;  // entries found since the list was last filled

    QComboBox* Combo2 = nullptr;  // the search mode
    QLabel* Label74 = nullptr;    // caption of the first criterion row, set by the mode
    QComboBox* Combo3 = nullptr;  // lunar day, or the first of a range: "0" to "31"
    QComboBox* Combo4 = nullptr;  // last lunar day of a range: "0" to "31"
    QLabel* Label77 = nullptr;  // "Луна в зодиаке:" above the sign list in modes 2 and 3
    QComboBox* Combo1 = nullptr;  // the sign, Aries to Pisces, as zodiac glyphs
    QLabel* Image18 = nullptr;    // icon of the start and stop command
    QLabel* Label71 = nullptr;    // "Начать поиск" or "Остановить"
    platform::CommandWidget* Label70 =
        nullptr;                   // the command's hit area: "" idle, "X" while searching
    Process* Process1 = nullptr;   // the progress strip, shown while searching
    QListWidget* List1 = nullptr;  // the dates found
    platform::CommandWidget* Image19 = nullptr;  // "Перейти к дате": go to the selected entry
};

}  // namespace noctiva::search
