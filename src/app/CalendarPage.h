#pragma once
// The calendar page: the month grid of 42 day cells with lunar days and
// signs, the month header with its arrows, the weekday headers, the sign
// legend, and the panels of the note commands and the date search.

#include <QObject>
#include <QString>
#include <array>
#include <functional>
#include <optional>

#include "app/SchemeColors.h"
#include "core/Report.h"
#include "core/Spans.h"
#include "core/TimeBase.h"
#include "platform/CommandWidget.h"

class QFrame;
class QLabel;
class QWidget;

namespace noctiva::app {

class Day;
class GridKeys;
class Selection;
using platform::CommandWidget;

// Legend texts, Aries to Pisces. Rising and falling follow the day report:
// the Moon rises from Capricorn to Gemini and falls from Cancer to Sagittarius.
extern const std::array<const char*, 12> kLegendTexts;

// What a screen reader says of a day cell: "13 декабря 2026, 5-й лунный
// день, Дева, есть заметка"; "сегодня" after the date of today, two lunar
// days or signs joined by "и" when one changes during the day.
QString CellSpokenText(int year, int month, const core::MonthCell& cell, bool today, bool hasNote);

class CalendarPage : public QObject {
    Q_OBJECT
  public:
    // Builds the page's parts on `page`; the grid stays empty until the
    // selection's first change, then shows the selected month.
    // `today` is the current local date-time; `readNote` the note of a local
    // date ("" when none).
    CalendarPage(QWidget* page, Selection& selection, const core::ZoneSource& zone,
                 std::function<core::DateSerial()> today,
                 std::function<QString(core::DateSerial)> readNote, const SchemeColors& scheme);
    ~CalendarPage() override;

    // Rebuilds the month of the selected instant (its notes or today may
    // have changed) and selects the day's cell.
    void RebuildMonth();
    // The selection moved: the grid is rebuilt when the month it shows is
    // not the selected one, and the selected day's cell is selected.
    void Follow(core::DateSerial selected);
    // Makes the next Follow rebuild the grid ("Сейчас": today may have moved).
    void Invalidate() { shown_.reset(); }
    // How the cells count lunar days (by age until set); the next Follow
    // rebuilds the grid.
    void SetLunarDayRule(core::LunarDayRule rule);
    // step +1 next month, -1 previous month; stops at January 1900 and December 2100.
    void StepMonth(int step);
    // A click on a cell that shows a day: that day of the month shown
    // becomes the selected one.
    void CellMouseUp(int index);
    // Selects the cell of the selected instant's day, deselecting the others.
    void SelectDay(core::DateSerial selected);

    // The cell that holds day 1 of the shown month; -1 before the first build.
    int firstDayCell() const { return FirstDayCell; }

    // The grid's cells: six weeks of seven days.
    static constexpr int kCells = 42;
    Day* cell(int index) const { return cells_[static_cast<size_t>(index)]; }
    // The index of a cell, or -1 for anything else.
    int indexOf(const QObject* object) const;
    QLabel* caption() const { return caption_; }
    QFrame* grid() const { return grid_; }
    QWidget* commandsPanel() const { return commands_; }
    QWidget* searchPanel() const { return search_; }
    // The grid's keyboard: the arrows walk the days.
    GridKeys* gridKeys() const { return gridKeys_; }
    // The month arrows, which stand for the window's month commands.
    CommandWidget* nextMonthArrow() const { return nextMonthArrow_; }
    CommandWidget* previousMonthArrow() const { return previousMonthArrow_; }
    // How many rebuilds ran.
    int completedBuilds() const { return completed_; }

  signals:
    // A mouse button came up over a day cell (the note balloon closes).
    void cellClicked(int index);
    // A double click on a cell (notes open their editor here).
    void cellDoubleClicked(int index);
    // The pointer moved over a cell (notes show its balloon here).
    void cellHovered(int index);
    // The selected day's cell carries a note, or not (the delete command follows).
    void selectedCellMarked(bool marked);
    // The pointer is over a month arrow, or over the header around them.
    void arrowHovered(QWidget* arrow);
    void hoverLeft();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void BuildStatic(QWidget* page, const SchemeColors& scheme);
    void Rebuild(int year, int month);

    struct Month {
        int year = 0;
        int month = 0;
        bool operator==(const Month&) const = default;
    };

    Selection& selection_;
    const core::ZoneSource& zone_;
    std::function<core::DateSerial()> today_;
    std::function<QString(core::DateSerial)> readNote_;
    core::LunarDayRule rule_;
    int FirstDayCell = -1;
    std::optional<Month> shown_;  // the month the grid shows
    std::array<Day*, kCells> cells_{};
    QLabel* caption_ = nullptr;                    // month caption, "Декабрь 2009"
    CommandWidget* nextMonthArrow_ = nullptr;      // next month arrow
    CommandWidget* previousMonthArrow_ = nullptr;  // previous month arrow
    QFrame* grid_ = nullptr;                       // the grid, hidden while it is built
    QFrame* legend_ = nullptr;                     // the sign legend
    QWidget* commands_ = nullptr;      // "Задачи календаря" panel
    QWidget* search_ = nullptr;        // "Поиск даты" panel
    GridKeys* gridKeys_ = nullptr;     // the arrows on the grid
    int completed_ = 0;
};

}  // namespace noctiva::app
