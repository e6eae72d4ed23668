#include "app/Form1.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEvent>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QScreen>

#include "app/CalendarPage.h"
#include "app/DayReportController.h"
#include "app/Dialogs.h"
#include "app/HoverFrames.h"
#include "app/Navigation.h"
#include "app/NotesArea.h"
#include "app/OptionsMenu.h"
#include "app/PageSwitch.h"
#include "app/ScreenFit.h"
#include "app/Selection.h"
#include "app/SkyOptions.h"
#include "app/TopBar.h"
#include "app/VoidOptions.h"
#include "app/WindowCommands.h"
#include "app/WindowLife.h"
#include "app/WindowOptions.h"
#include "app/WindowPages.h"
#include "app/WindowPlacement.h"
#include "app/WindowSettings.h"
#include "app/report/DayReportPanel.h"
#include "descriptions/PageFile.h"
#include "notes/NoteStore.h"
#include "platform/Fonts.h"
#include "platform/LayoutScale.h"
#include "platform/SettingsStore.h"
#include "platform/Twips.h"
#include "search/SearchPanel.h"
#include "shell/WindowTray.h"
#include "theme/SchemeChoice.h"

namespace noctiva::app {

using platform::PixelsToTwips;
using platform::TwipsToPixels;

Form1::Form1(AppContext ctx, QWidget* parent) : QWidget(parent), context(std::move(ctx)) {
    life_ = new WindowLife(this);
    QObject::connect(life_, &WindowLife::splashCanClose, this, &Form1::splashCanClose);
    SetUpSurface();
    Wiring w = BuildAreas();
    AttachNotes(w);
    AttachHoverFrames(w);
    AttachSearch(w);
    AttachDescriptions(w);
    AttachMoonCalendar(w);
    AttachPrint(w);
    AttachShell(w);
    AttachSky(w);
    AttachSync(w);
    AttachEclipses(w);
    AttachVoid(w);
    AttachNotifications(w);

    FollowSelection(w);
    AttachCommands(w);
    FitToScreen();
}

void Form1::SetUpSurface() {
    setWindowTitle(QStringLiteral("Tarvel Noctiva - Лунный календарь"));
    setWindowIcon(QIcon(QStringLiteral(":/pictures/app_icon.svg")));
    setFont(platform::UiFont(9));
    // The day report's lines of the Moon's rise and set, of the void-of-course
    // Moon, and of its distance and eclipses make the window that much taller.
    setFixedSize(TwipsToPixels(11580), TwipsToPixels(7920) + DayReportPanel::kSkyHeight +
                                           DayReportPanel::kVoidHeight +
                                           DayReportPanel::kSkyFactsHeight);
    setWindowFlags(windowFlags() & ~Qt::WindowMaximizeButtonHint);
    setMouseTracking(true);
    scheme = theme::SchemeOf(theme::kButtonFace, QApplication::palette());
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, scheme.base);
    setPalette(pal);
}

Form1::Wiring Form1::BuildAreas() {
    Wiring w;
    // Before the areas, whose commands stand for its actions.
    w.commands = new WindowCommands(this);
    dialogs_ = new Dialogs(this);
    selection_ = new Selection(this);
    w.topBar = new TopBar(this, *selection_, *w.commands, context.now);
    options_ = new WindowOptions(this);
    menu_ = new OptionsMenu(this, *w.commands, *options_,
                            [this](const QString& message) { dialogs_->Warn(message); });

    auto* reportPanel = new DayReportPanel(this);  // Frame4
    reportPanel->move(TwipsToPixels(60), TwipsToPixels(585));
    w.report = new DayReportController(*selection_, *reportPanel, context.zone, this);
    options_->Watch(&OptionValues::ecliptic, w.report,
                    [report = w.report](bool on) { report->ShowEcliptic(on); });

    pages_ = new WindowPages(
        this, scheme, descriptions::DefaultPagePath(), this,
        {w.commands->action(Command::DescriptionPage), w.commands->action(Command::CalendarPage)});
    notes_ = new NotesArea(this, context.store, *selection_, *options_, *dialogs_, scheme);
    w.calendar = new CalendarPage(
        pages_->page(WindowPages::kCalendar), *selection_, context.zone, context.now,
        [notes = notes_](core::DateSerial d) { return notes->store().ReadNote(d); }, scheme);
    w.navigation = new Navigation(*selection_, *w.calendar, context.now, this);
    // The window's own surface below would hide the frame again.
    QObject::connect(w.topBar, &TopBar::commandHovered, this,
                     [this](QWidget* command) { hoverFrames_->ShowFrame(command, 0); });
    QObject::connect(reportPanel, &DayReportPanel::eventClicked, w.navigation,
                     &Navigation::GotoDate);
    QObject::connect(&pages_->switcher(), &PageSwitch::calendarShown, w.calendar,
                     &CalendarPage::RebuildMonth);
    return w;
}

void Form1::AttachHoverFrames(const Wiring& w) {
    hoverFrames_ = new HoverFrames(this, pages_->page(WindowPages::kCalendar), scheme);
    QObject::connect(w.calendar, &CalendarPage::arrowHovered, this,
                     [this](QWidget* arrow) { hoverFrames_->ShowFrame(arrow, 2); });
    QObject::connect(w.calendar, &CalendarPage::hoverLeft, this,
                     [this] { hoverFrames_->HideFrames(); });
}

void Form1::FollowSelection(const Wiring& w) {
    // The selected instant's subscribers, in this order (the pickers came
    // first): the calendar shows the month and selects the day's cell, the
    // balloon takes the new day, the day report runs. After the exit the
    // selection says nothing more.
    QObject::connect(selection_, &Selection::changed, w.calendar, &CalendarPage::Follow);
    QObject::connect(selection_, &Selection::changed, this,
                     [this] { notes_->balloon().SelectionChanged(); });
    QObject::connect(selection_, &Selection::changed, w.report, &DayReportController::calculate);
}

void Form1::FitToScreen() {
    // A larger system font enlarges the whole window; then it fits the screen.
    platform::ScaleWidgetTree(this, platform::LayoutScale(QApplication::font()));
    fit_ = new ScreenFit(this);  // after the parts: it may move them into a scroll area
    notes_->AttachScreenFit(*fit_);
    // A balloon points at a place of the content: a scroll closes it, as
    // Escape does.
    QObject::connect(fit_, &ScreenFit::scrolled, this, [this] {
        if (notes_->balloon().BalloonVisible()) {
            notes_->balloon().BalloonEscape();
        }
    });
}

Form1::~Form1() {
    // Destroying the window takes the focus from a picker, which settles a
    // value still being typed there; the window's parts, half gone by then,
    // hear nothing more of the selection.
    selection_->blockSignals(true);
}

void Form1::PlaceWindow(int topTwips, int leftTwips) {
    // The saved position only when the whole title bar is on the screens;
    // otherwise, as without one, centred on the primary screen.
    fit_->Fit();
    QList<QRect> screens;
    QScreen* primary = QGuiApplication::primaryScreen();
    if (primary) {
        screens.append(primary->availableGeometry());
    }
    for (QScreen* s : QGuiApplication::screens()) {
        if (s != primary) {
            screens.append(s->availableGeometry());
        }
    }
    const QSize frame = frameGeometry().size();
    const QRect home = screens.isEmpty() ? QRect(0, 0, 1024, 768) : screens.first();
    move(SavedWindowPosition(topTwips, leftTwips, frame, screens)
             .value_or(CentredWindowPosition(frame, home)));
}

void Form1::Load() {
    const WindowSettings s = ReadWindowSettings(context.store);
    hoverFrames_->HideFrames();
    setWindowTitle(QStringLiteral("Tarvel Noctiva - Лунный календарь ") +
                   QStringLiteral(NOCTIVA_VERSION));
    PlaceWindow(s.top.value_or(0), s.left.value_or(0));
    // The scheme as the menu could check it: an unknown scheme checks none.
    schemes_->Load(s.customColor, s.colorValue, s.color);
    OptionValues options = s;
    options.customColor = schemes_->customChecked();
    options.color = schemes_->checkedScheme();
    options.colorValue = schemes_->base();
    // The parts that watch an option follow: the ecliptic, the font size,
    // the compatibility mode, which paints the window.
    options_->Load(options);
    if (!options.wineMode) {
        schemes_->ShowScheme();
    }
    pages_->FillCategories(s.category);
    sky_->Load();
    sky_->voids().Load();
    menu_->RefreshAutostart();
    if (options.toTray) {
        tray_->ToTray();
    }
    First();
}

void Form1::ReturnToTrayAfterStart() {
    if (options_->values().toTray && !notes_->balloon().BalloonVisible()) {
        tray_->ToTray();
    }
    emit settled();
}

bool Form1::InTray() const {
    return tray_->InTray();
}

void Form1::First() {
    selection_->Reselect(context.now());
}

bool Form1::ExitMe() {
    if (life_->savedAtExit()) {
        return true;
    }
    // A running search ends before its next date.
    search_->StopSearch();
    life_->SetSavedAtExit(true);
    selection_->blockSignals(true);
    notes_->balloon().Dismiss();
    life_->SetSavedAtExit(SaveSettings());
    tray_->RemoveIcon();
    pages_->RemovePageFile();
    return *life_->savedAtExit();
}

bool Form1::hasExited() const {
    return life_->savedAtExit().has_value();
}

int Form1::exitStatus() const {
    return life_->savedAtExit().value_or(true) ? 0 : 1;
}

bool Form1::SaveSettings() {
    WindowSettings s;
    static_cast<OptionValues&>(s) = options_->values();
    if (WindowPositionsReported() && !isMinimized() && isVisible()) {
        s.top = PixelsToTwips(y());
        s.left = PixelsToTwips(x());
    }
    s.category = pages_->categoryIndex();
    s.inTray = tray_->InTray();
    return WriteWindowSettings(context.store, s);
}

void Form1::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) {
        life_->StartSplashClock();
    }
}

void Form1::closeEvent(QCloseEvent* event) {
    if (options_->values().toTray) {
        event->ignore();
        tray_->ToTray();
        return;
    }
    event->accept();
    EndByUser();
}

void Form1::EndByUser() {
    // The user is there to read why the settings were not saved (the reason
    // also goes to stderr, as on every exit path).
    if (!ExitMe()) {
        dialogs_->Warn(QStringLiteral("Настройки не сохранены: %1").arg(context.store.lastError()));
    }
    emit ended();
}

bool Form1::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if ((type == QEvent::MouseMove || type == QEvent::Enter) && hoverFrames_) {
        for (int i = 0; i < 3; ++i) {
            if (watched == pages_->page(i)) {
                hoverFrames_->HideFrames();
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

void Form1::mouseMoveEvent(QMouseEvent* event) {
    hoverFrames_->HideFrames();
    QWidget::mouseMoveEvent(event);
}

}  // namespace noctiva::app
