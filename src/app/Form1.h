#pragma once
// The main window: it builds its areas (the top bar, the day report, the
// pages, the notes, the date search, the options menu, the notification
// area) and wires them together. The areas talk through the selected
// instant (Selection), the options (WindowOptions) and signals.

#include <QWidget>

#include "app/AppContext.h"
#include "app/SchemeColors.h"

namespace noctiva::search {
class SearchPanel;
}

namespace noctiva::shell {
class CalendarExporter;
class TrayArea;
class WindowTray;
}  // namespace noctiva::shell

namespace noctiva::theme {
class SchemeChoice;
}

namespace noctiva::app {

class CalendarPage;
class DayChangesTips;
class DayReportController;
class Dialogs;
class HoverFrames;
class Navigation;
class NotesArea;
class OptionsMenu;
class Selection;
class WindowOptions;
class WindowPages;
class SkyOptions;
class ScreenFit;
class TopBar;
class WindowCommands;
class WindowLife;

class Form1 : public QWidget {
    Q_OBJECT
  public:
    explicit Form1(AppContext context, QWidget* parent = nullptr);
    ~Form1() override;

    // Reads the settings and selects the current instant (window load).
    void Load();
    // Fills the lists and selects the current instant.
    void First();
    // Writes the settings and cleans up before the program ends; runs once.
    // False when the settings did not reach the disk (the reason is in the
    // store's lastError() and on stderr).
    bool ExitMe();
    // Writes the settings of the table (the session manager asks for it
    // before a logout, which may still be cancelled).
    bool SaveSettings();
    bool hasExited() const;
    // The program's exit status once ExitMe has run: 1 when the settings
    // could not be saved, so that a session manager or script sees it; 0
    // otherwise.
    int exitStatus() const;

    // Started into the notification area: back there, unless a note of the
    // day came up while the window loaded.
    void ReturnToTrayAfterStart();
    // The window hides behind its icon in the notification area.
    bool InTray() const;

  signals:
    // The splash window may close (half a second after the first activation).
    void splashCanClose();
    // The window closed for good or "Выход" was chosen: the program ends.
    void ended();
    // The start is over: the window is shown or stays in the notification
    // area (ReturnToTrayAfterStart).
    void settled();

  protected:
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    // The user closed the window or chose "Выход": the settings are written,
    // a failure is said, and the program ends.
    void EndByUser();
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void showEvent(QShowEvent* event) override;

  private:
    // The areas that only the constructor's wiring needs.
    struct Wiring {
        WindowCommands* commands = nullptr;
        TopBar* topBar = nullptr;
        DayReportController* report = nullptr;
        Navigation* navigation = nullptr;
        CalendarPage* calendar = nullptr;
        DayChangesTips* dayTips = nullptr;            // by AttachMoonCalendar
        shell::CalendarExporter* exporter = nullptr;  // by AttachMoonCalendar
        shell::TrayArea* trayIcon = nullptr;          // by AttachShell
    };
    // The window's title, size and colours.
    void SetUpSurface();
    // The commands, the selection, the options and menu, the day report, the
    // pages, the notes, the calendar page and the navigation.
    Wiring BuildAreas();
    // The frames behind the command under the pointer.
    void AttachHoverFrames(const Wiring& w);
    // Who hears of a new selected instant, and in which order.
    void FollowSelection(const Wiring& w);
    // A larger system font enlarges the whole window; then it fits the screen.
    void FitToScreen();
    void PlaceWindow(int topTwips, int leftTwips);
    // The window's commands that move the selection, switch the pages and
    // open the menu, the about page and the balloon's way out (Form1Commands.cpp).
    void AttachCommands(const Wiring& w);
    // The note balloon and commands (Form1Notes.cpp).
    void AttachNotes(const Wiring& w);
    // The description tab, the about page and the font size (Form1Descriptions.cpp).
    void AttachDescriptions(const Wiring& w);
    void AttachSearch(const Wiring& w);
    // The export to a calendar and the cells' tooltips (Form1Moon.cpp).
    void AttachMoonCalendar(Wiring& w);
    // "Печать…" and "Сохранить в PDF…" (Form1Print.cpp).
    void AttachPrint(const Wiring& w);
    // The tray icon and the colour schemes (Form1Shell.cpp).
    void AttachShell(Wiring& w);
    // The desktop notifications and their submenu "Уведомления", after the
    // tray icon and the place (Form1Shell.cpp).
    void AttachNotifications(const Wiring& w);
    // The place and the lunar-day rule in the options menu (Form1Sky.cpp).
    void AttachSky(const Wiring& w);
    // "Синхронизация заметок…" of the options menu (Form1Sync.cpp).
    void AttachSync(const Wiring& w);
    // The grid's eclipse and apsis marks, the eclipse list and the supermoon
    // rule, after the place (Form1Eclipses.cpp).
    void AttachEclipses(const Wiring& w);
    // The void-of-course Moon: its options, report lines and cells'
    // tooltips (Form1Void.cpp).
    void AttachVoid(const Wiring& w);

    AppContext context;
    SchemeColors scheme;  // the colours of the scheme, read by the window's parts
    Dialogs* dialogs_ = nullptr;
    Selection* selection_ = nullptr;
    WindowOptions* options_ = nullptr;
    OptionsMenu* menu_ = nullptr;  // "Настройки"
    WindowPages* pages_ = nullptr;
    HoverFrames* hoverFrames_ = nullptr;
    NotesArea* notes_ = nullptr;
    search::SearchPanel* search_ = nullptr;   // in the calendar page's search column
    theme::SchemeChoice* schemes_ = nullptr;  // "Цветовая схема"
    shell::WindowTray* tray_ = nullptr;       // into the notification area and back
    SkyOptions* sky_ = nullptr;               // the place and the lunar-day rule
    ScreenFit* fit_ = nullptr;                // within the screen, scrolling where it must
    WindowLife* life_ = nullptr;              // the splash's half second, and the exit's result
};

}  // namespace noctiva::app
