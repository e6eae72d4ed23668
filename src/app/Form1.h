#pragma once
// The main window: its state fields and widgets. The behaviour of each area
// lives in a class of its own (the day report, navigation, start-up and exit
// settings) which the window wires together.

#include <QAction>
#include <QActionGroup>
#include <QFrame>
#include <QLabel>
#include <QMenu>
#include <QTimer>
#include <QWidget>
#include <array>
#include <functional>
#include <memory>

#include "app/AppContext.h"
#include "app/DatePickers.h"
#include "app/Dialogs.h"
#include "app/SchemeColors.h"
#include "app/WindowSettings.h"
#include "core/TimeBase.h"

namespace noctiva::descriptions {
class AboutPage;
class DescriptionPage;
}  // namespace noctiva::descriptions

namespace noctiva::notes {
class BalloonController;
class NoteStore;
}  // namespace noctiva::notes

namespace noctiva::platform {
class CommandWidget;
}

namespace noctiva::shell {
class CalendarExporter;
}

namespace noctiva::search {
class SearchPanel;
}

namespace noctiva::shell {
class AutostartOption;
class SchemeChoice;
class TrayArea;
class WindowTray;
}  // namespace noctiva::shell

namespace noctiva::app {

class CalendarPage;
class DayChangesTips;
class DayReportController;
class DayReportPanel;
class HoverFrames;
class Navigation;
class PageSwitch;
class ReportPage;
class Selection;
using platform::CommandWidget;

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
    bool hasExited() const { return exited_; }
    // The program's exit status once ExitMe has run: 1 when the settings
    // could not be saved, so that a session manager or script sees it; 0
    // otherwise.
    int exitStatus() const { return exited_ && !savedAtExit_ ? 1 : 0; }

    // Started into the notification area: back there, unless a note of the
    // day came up while the window loaded.
    void ReturnToTrayAfterStart();

    // Point size and HTML font size of the description page.
    int fontPt() const { return FontPt; }
    int htmlFontSize() const { return HtmlFontSize; }

    // The window's parts.
    Selection& selection() { return *selection_; }
    ReportPage& reportPage() { return *reportPage_; }
    DayReportController& report() { return *report_; }
    Navigation& navigation() { return *navigation_; }
    CalendarPage& calendar() { return *calendar_; }
    PageSwitch& pages() { return *pages_; }
    HoverFrames& hoverFrames() { return *hoverFrames_; }
    search::SearchPanel& search() { return *search_; }
    notes::NoteStore& notes() { return *notes_; }
    notes::BalloonController& balloon() { return *balloon_; }
    descriptions::DescriptionPage& description() { return *description_; }
    descriptions::AboutPage& about() { return *about_; }
    Dialogs& dialogs() { return dialogs_; }
    // "Экспорт в календарь…" and the calendar cells' tooltips (Form1Moon.cpp).
    shell::CalendarExporter& calendarExport() { return *exporter_; }
    DayChangesTips& dayChangesTips() { return *dayTips_; }
    shell::TrayArea& trayIcon() { return *Tray1; }
    shell::WindowTray& tray() { return *tray_; }
    shell::SchemeChoice& schemes() { return *schemes_; }

    // The note commands of the calendar page.
    void OpenNoteEditor();
    void DeleteSelectedNote();

  signals:
    // The splash window may close (half a second after the first activation).
    void splashCanClose();
    // "О программе" was pressed.
    void aboutRequested();
    // The window closed for good or "Выход" was chosen: the program ends.
    void ended();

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
    AppContext context;
    Dialogs dialogs_{this};

    // --- State (names as the window's design gives them) ---
    QString PagePath;
    int FontPt = 8;
    int HtmlFontSize = 2;
    bool WineMode = false;
    SchemeColors scheme;  // the colours of the scheme, read by the window's parts

    // --- Widgets ---
    DayReportPanel* Frame4 = nullptr;         // the day report
    std::array<CommandWidget*, 2> Label25{};  // tab hit areas: description, calendar
    std::array<QWidget*, 3> Picture4{};       // pages: description, calendar, about
    QFrame* Shape2 = nullptr;                 // frame of the pages
    QTimer Timer2;                            // closes the splash once, after the first activation
    bool Timer2Done = false;                  // Timer2's tag "f"

    CommandWidget* Label58 = nullptr;  // "Добавить или изменить заметку"
    CommandWidget* Label67 = nullptr;  // "Удалить заметку", enabled for a marked day

    QMenu* mnuOptions = nullptr;        // "Настройки"
    QAction* mnuZam = nullptr;          // "Показывать заметки": the note balloon
    QAction* mnuEcliptic = nullptr;     // "Показывать Луну на эклиптике"
    QAction* mnuAutoStartUp = nullptr;  // "Автозагрузка"
    QAction* mnuToTray = nullptr;       // "Сворачиваться в значок"
    QAction* mnuWineMode = nullptr;     // "Режим совместимости Wine"
    std::array<QAction*, 5> mnuFntSize{};  // font sizes, "Мелкий" to "Очень крупный"
    std::array<QAction*, 9> mnuc{};  // colour schemes, "Системная" to "Металлик"
    QAction* mnucEx = nullptr;       // "Другая": the own scheme colour

    // Sends the window to the notification area; empty while there is none.
    std::function<void()> ToTray;

    void BuildTabsAndPages();
    void BuildOptionsMenu();
    void PlaceWindow(int topTwips, int leftTwips);
    void ApplyFontSize(int index);
    void AttachNotes();
    // The description tab, the about page and the report's page (Form1Descriptions.cpp).
    void AttachDescriptions();
    void FillCategories(int savedIndex);
    void ShowAbout();
    void AttachSearch();
    // The export to a calendar and the cells' tooltips (Form1Moon.cpp).
    void AttachMoonCalendar();
    // The tray icon, autostart and the colour schemes (Form1Shell.cpp).
    void AttachShell();

    Selection* selection_ = nullptr;  // owned by the window
    ReportPage* reportPage_ = nullptr;
    DayReportController* report_ = nullptr;
    Navigation* navigation_ = nullptr;
    PageSwitch* pages_ = nullptr;
    std::unique_ptr<HoverFrames> hoverFrames_;
    CalendarPage* calendar_ = nullptr;  // owned by its page
    std::unique_ptr<notes::NoteStore> notes_;
    std::unique_ptr<notes::BalloonController> balloon_;
    descriptions::DescriptionPage* description_ = nullptr;  // owned by its page
    descriptions::AboutPage* about_ = nullptr;              // owned by its page
    int fontItem_ = 1;                                      // the checked item of mnuFntSize
    search::SearchPanel* search_ = nullptr;        // owned by the calendar page's search column
    shell::AutostartOption* autostart_ = nullptr;  // "Автозагрузка"
    shell::SchemeChoice* schemes_ = nullptr;       // "Цветовая схема"
    shell::TrayArea* Tray1 = nullptr;              // the icon in the notification area
    shell::WindowTray* tray_ = nullptr;            // into the notification area and back
    QAction* mnuExport = nullptr;                  // "Экспорт в календарь…"
    shell::CalendarExporter* exporter_ = nullptr;  // owned by the window
    DayChangesTips* dayTips_ = nullptr;            // owned by the window
    bool exited_ = false;
    bool savedAtExit_ = true;  // what ExitMe's save gave
};

}  // namespace noctiva::app
