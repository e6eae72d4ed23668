#pragma once
// The main window's commands, each one QAction with its Russian text, its
// keys and whether it can act now. The pictures and labels the user clicks,
// the options menu, the keys and the tests all trigger these actions; the
// areas that do the work listen to `triggered`. A new command is one entry
// of Command and one row of the table in WindowCommands.cpp; an entry of the
// options menu takes its place in OptionsMenu too.
//
// The keys act anywhere in the window, except those held to an area
// (HoldToArea: the note keys to the month grid, Enter to the search column),
// which act while that area has the keyboard. Where a list, a drop-down list
// or a scrolled text has the keyboard, PgUp, PgDn, Home and End stay its
// own; in a text field (the date and time fields) Home and End move the text
// cursor, as in any field, and PgUp and PgDn stay the window's.

#include <QList>
#include <QObject>
#include <array>

#include "descriptions/PageText.h"
#include "theme/ColourSchemes.h"

class QAction;
class QWidget;

namespace noctiva::app {

enum class Command {
    PreviousDay,
    NextDay,
    PreviousMonth,
    NextMonth,
    PreviousYear,
    NextYear,
    Now,
    DescriptionPage,  // the tab "Описание"
    CalendarPage,     // the tab "Календарь"
    OtherPage,
    Options,  // the menu "Настройки"
    About,
    EditNote,
    DeleteNote,
    // Closes the note balloon; with none, leaves the about page for the
    // page open before, as its "Ok" does (one key for both: two actions on
    // one key would be ambiguous and neither would act).
    CloseBalloon,
    StartSearch,  // starts a search, or stops the one running
    GoToFound,    // the found date chosen in the list becomes the selected one
    // Enter in the search column: the found date chosen in the list while
    // the list has the keyboard, else a new search when none runs.
    SearchEnter,
    // The entries of the options menu.
    ShowNotes,
    ShowEcliptic,
    Autostart,
    ToTray,
    WineMode,
    Place,
    LunarDayByAge,
    LunarDayByMoonrise,
    // The void-of-course Moon: which planets count, or not shown.
    VoidModern,
    VoidClassical,
    VoidOff,
    Export,
    Print,      // the selected month through the print dialog
    SavePdf,    // the selected month into a PDF file
    SyncNotes,  // "Синхронизация заметок…"
    Eclipses,   // the list of the coming eclipses
    // What the report and the grid call a supermoon: one of the three.
    SupermoonOff,
    SupermoonNinetyPercent,
    SupermoonUnder360000,
};
inline constexpr int kCommandCount = static_cast<int>(Command::SupermoonUnder360000) + 1;

class WindowCommands : public QObject {
    Q_OBJECT
  public:
    static constexpr int kFontItems = descriptions::kFontSizeItems;

    // The actions belong to `window`, whose keys they take.
    explicit WindowCommands(QWidget* window);
    ~WindowCommands() override;

    QAction* action(Command command) const { return actions_[static_cast<size_t>(command)]; }
    // Triggers the command, as a click or its key does (nothing while greyed).
    void trigger(Command command) const;
    // The font sizes of the options menu, "Мелкий" to "Очень крупный".
    const std::array<QAction*, kFontItems>& fontSizes() const { return fontSizes_; }
    // The colour schemes, "Системная" to "Металлик", and "Другая".
    const std::array<QAction*, theme::kSchemeCount>& schemes() const { return schemes_; }
    QAction* customScheme() const { return customScheme_; }
    // Every command, in the order of Command.
    QList<QAction*> all() const;

    // The command's keys act only while `area` or a part of it has the
    // keyboard (and `area` shows).
    void HoldToArea(Command command, QWidget* area);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    QWidget* window_;
    std::array<QAction*, kCommandCount> actions_{};
    std::array<QAction*, kFontItems> fontSizes_{};
    std::array<QAction*, theme::kSchemeCount> schemes_{};
    QAction* customScheme_ = nullptr;
};

}  // namespace noctiva::app
