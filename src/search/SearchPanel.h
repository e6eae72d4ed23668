#pragma once
// The date search of the calendar page: finds the dates from the day after
// the selected one up to 31 December 2100 on which the Moon is in a chosen
// lunar day, in a chosen sign, both, or a range of lunar days in a sign, at
// the selected time of day. The search runs on a worker thread; the dates
// found join the list in batches while it runs, the window stays usable, and
// a click on "X" stops it at once.

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVector>
#include <array>
#include <functional>
#include <thread>

#include "core/Spans.h"
#include "core/TimeBase.h"
#include "platform/CommandWidget.h"

class QAction;
class QComboBox;
class QLabel;
class QListWidget;
class QWidget;

namespace noctiva::search {

class Process;

// The items of the mode list, in the order of the mode numbers.
extern const std::array<const char*, 4> kModeItems;

// The text of a list entry: "10 декабря 2009". The entry carries the exact
// date-time found as its data (kEntryDateRole), for the go-to command.
QString EntryText(core::DateSerial d);
inline constexpr int kEntryDateRole = Qt::UserRole;

class SearchPanel : public QObject {
    Q_OBJECT
  public:
    // The selected instant, asked when a search starts.
    using SelectedInstant = std::function<core::DateSerial()>;

    // The commands of the panel, which its start-and-stop label and its
    // go-to picture stand for; they belong to the window. The start
    // command's text follows the label: "Начать поиск", "Остановить".
    struct Commands {
        QAction* startStop = nullptr;
        QAction* goTo = nullptr;
    };

    // Builds the controls on `container`, a child of the calendar page; the
    // places are given in the page's pixels. A search starts from `selected`.
    SearchPanel(QWidget* container, const core::ZoneSource& zone, SelectedInstant selected,
                Commands commands);
    // Stops a running search and waits for its thread.
    ~SearchPanel() override;

    // How lunar days are counted (by age until set): a search started from
    // now on counts them so.
    void SetLunarDayRule(core::LunarDayRule rule) { rule_ = std::move(rule); }

    // The mode list's choice: captions and places of the criterion rows.
    void ModeChosen();
    // Starts a search when idle, stops the running one otherwise.
    void StartOrStop();
    // Goes to the selected entry of the list; nothing when none is selected.
    void GoToChosen();
    // Starts the search from the selected instant; returns at once. The
    // criteria and the start are those of this moment.
    void FindDate(int md1, int z1, int md2);
    // Stops a running search (the exit path); nothing when idle.
    void StopSearch();
    bool searching() const;

    // The controls, for the window's wiring and for tests.
    QComboBox* modeList() const { return modeList_; }
    QComboBox* firstDayList() const { return firstDayList_; }
    QComboBox* lastDayList() const { return lastDayList_; }
    QComboBox* signList() const { return signList_; }
    QLabel* criterionCaption() const { return criterionCaption_; }
    QLabel* periodToCaption() const { return periodTo_; }
    QLabel* signCaption() const { return signCaption_; }
    QLabel* startStop() const { return startStop_; }
    QLabel* startStopCaption() const { return startStopCaption_; }
    Process* progress() const { return progress_; }
    // How many dates the running or last search has tested.
    int testedDates() const { return tested_; }
    QListWidget* found() const { return found_; }
    QLabel* goTo() const { return goTo_; }

  signals:
    // The go-to command: this found date-time becomes the selected instant.
    void goToRequested(core::DateSerial found);
    // The pointer is over a command of the panel: the calendar page's hover
    // frame goes behind it.
    void commandHovered(QWidget* command);
    // A search ended, by itself or stopped.
    void searchEnded();
    // The running search has tested `tested` dates (at most every 50 ms):
    // the progress strip moves on.
    void progressed(int tested);

  private:
    void Build(QWidget* container);
    // The start command says what it does now.
    void SayStartStop(const QString& caption);
    // ranToEnd: the search went through every date (a stop did not end it).
    void StopBranch(bool ranToEnd = false);
    // A batch of dates found, and the number of dates tested so far, from
    // the worker (queued to this thread).
    void Found(int generation, const QVector<double>& dates, int tested);
    void Finished(int generation);
    // A sign of progress from the worker (queued to this thread).
    void Progressed(int generation, int tested);
    void StopWorker();

    const core::ZoneSource& zone_;
    SelectedInstant selected_;
    Commands commands_;
    core::LunarDayRule rule_;
    int generation_ = 0;  // which search runs; the worker's late news of an older one is dropped
    int tested_ = 0;
    std::jthread worker_;

    QComboBox* modeList_ = nullptr;       // the search mode
    QLabel* criterionCaption_ = nullptr;  // caption of the first criterion row, set by the mode
    QComboBox* firstDayList_ = nullptr;   // lunar day, or the first of a range: "0" to "31"
    QComboBox* lastDayList_ = nullptr;    // last lunar day of a range: "0" to "31"
    QLabel* periodTo_ = nullptr;  // "по" between the two lists of a range
    QLabel* signCaption_ = nullptr;  // "Луна в зодиаке:" above the sign list in modes 2 and 3
    QComboBox* signList_ = nullptr;       // the sign, Aries to Pisces, as zodiac glyphs
    QLabel* startStopIcon_ = nullptr;     // icon of the start and stop command
    QLabel* startStopCaption_ = nullptr;  // "Начать поиск" or "Остановить"
    platform::CommandWidget* startStop_ =
        nullptr;                    // the command's hit area: "" idle, "X" while searching
    Process* progress_ = nullptr;   // the progress strip, shown while searching
    QListWidget* found_ = nullptr;  // the dates found
    platform::CommandWidget* goTo_ = nullptr;  // "Перейти к дате": go to the selected entry
};

}  // namespace noctiva::search
