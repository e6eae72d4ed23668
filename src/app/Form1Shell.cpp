// The main window's desktop integration: the icon in the notification area,
// the desktop notifications and the colour schemes.

#include <QComboBox>
#include <QDate>
#include <QFrame>
#include <QLabel>
#include <QSystemTrayIcon>
#include <exception>
#include <memory>

#include "app/CalendarPage.h"
#include "app/DayReportController.h"
#include "app/Dialogs.h"
#include "app/Form1.h"
#include "app/HoverFrames.h"
#include "app/Navigation.h"
#include "app/NotesArea.h"
#include "app/OptionsMenu.h"
#include "app/PageSwitch.h"
#include "app/SkyOptions.h"
#include "app/WindowCommands.h"
#include "app/WindowOptions.h"
#include "app/WindowPages.h"
#include "app/daycell/Day.h"
#include "app/report/DayReportPanel.h"
#include "core/TimeBase.h"
#include "descriptions/DescriptionPage.h"
#include "notes/NoteStore.h"
#include "shell/NotificationCenter.h"
#include "shell/NotificationMenu.h"
#include "shell/TrayArea.h"
#include "shell/WindowTray.h"
#include "theme/SchemeChoice.h"
#include "theme/SchemePainter.h"

namespace noctiva::app {

void Form1::AttachShell(Wiring& w) {
    // The parts that take the scheme's colours, by their role.
    using theme::SchemeRole;
    theme::SetSchemeRole(this, SchemeRole::Window);
    auto* reportFrame = new QFrame(this);  // the frame of the day report
    reportFrame->setGeometry(w.report->panel().geometry().adjusted(-2, -2, 2, 2));
    reportFrame->lower();
    theme::SetSchemeRole(reportFrame, SchemeRole::Panel);
    // The Moon's rise, transit and set below the report's picture lie on that frame.
    for (QLabel* line : w.report->panel().moonSkyLines()) {
        theme::SetTextBackdrop(line, SchemeRole::Panel);
    }
    theme::SetSchemeRole(pages_->frame(), SchemeRole::Panel);
    for (int i = 0; i < 3; ++i) {
        theme::SetSchemeRole(pages_->page(i), SchemeRole::Page);
    }
    for (int i = 0; i < HoverFrames::kCount; ++i) {
        theme::SetSchemeRole(hoverFrames_->frame(i), SchemeRole::Panel);
    }
    // Picture6: the strip that holds the category list.
    theme::SetSchemeRole(pages_->description().categoryList()->parentWidget(),
                         SchemeRole::HeaderStrip);
    schemes_ = new theme::SchemeChoice(
        this, w.commands->schemes(), w.commands->customScheme(), scheme,
        [this] { return options_->values().wineMode; }, this);
    QObject::connect(schemes_, &theme::SchemeChoice::painted, this, [this, w] {
        // The parts that keep colours of their own: the tabs as the shown
        // page wants them, the cells without a day.
        pages_->switcher().PaintTabs();
        for (int i = 0; i < CalendarPage::kCells; ++i) {
            w.calendar->cell(i)->SetNoDayColor(scheme.pale);
        }
        // The options keep the scheme chosen.
        options_->Set(&OptionValues::customColor, schemes_->customChecked());
        options_->Set(&OptionValues::color, schemes_->checkedScheme());
        options_->Set(&OptionValues::colorValue, schemes_->base());
    });
    options_->Watch(&OptionValues::wineMode, schemes_, [this](bool) { schemes_->ShowScheme(); });

    auto* icon = new shell::TrayArea(this);  // Tray1
    w.trayIcon = icon;
    tray_ = new shell::WindowTray(
        this, *icon,
        context.trayAvailable ? context.trayAvailable
                              : [] { return QSystemTrayIcon::isSystemTrayAvailable(); },
        this);
    QObject::connect(tray_, &shell::WindowTray::presentRequested, w.navigation, &Navigation::Now);
    QObject::connect(tray_, &shell::WindowTray::exitRequested, this, &Form1::EndByUser);
    // While the window hides behind the icon, the note balloon waits for it.
    notes_->AttachTray(*tray_);
    // Every report leaves its summary in the icon's tooltip; pointing at the
    // icon brings the summary to the present moment, and does nothing else.
    QObject::connect(w.report, &DayReportController::finished, icon,
                     [icon, report = w.report] { icon->SetToolTip(report->trayToolTip()); });
    QObject::connect(tray_, &shell::WindowTray::refreshRequested, icon, [this, icon] {
        try {
            icon->SetToolTip(TraySummary(context.now(), context.zone, sky_->rule()));
        } catch (const std::exception&) {
            // A clock outside the computable range keeps the last summary.
        }
    });
    // The option says what closing the window does on this desktop.
    menu_->SetHint(&OptionValues::toTray, tray_->OptionToolTip());
    QObject::connect(menu_, &QMenu::aboutToShow, this,
                     [this] { menu_->SetHint(&OptionValues::toTray, tray_->OptionToolTip()); });
}

namespace {

// The window as the notifications see it: out of sight, its notes, and how
// it comes back at a date.
class WindowNotificationHost : public shell::NotificationHost {
  public:
    WindowNotificationHost(QWidget& window, shell::WindowTray& tray, NotesArea& notes,
                           Navigation& navigation)
        : window_(window), tray_(tray), notes_(notes), navigation_(navigation) {}

    bool WindowHidden() const override {
        return tray_.InTray() || window_.isHidden() || window_.isMinimized();
    }
    QString NoteOf(QDate date) const override {
        return notes_.store().ReadNote(
            core::SerialFromCivil(date.year(), date.month(), date.day()));
    }
    void Open(QDate date) override {
        tray_.Restore();
        navigation_.ShowDate(core::SerialFromCivil(date.year(), date.month(), date.day()));
    }

  private:
    QWidget& window_;
    shell::WindowTray& tray_;
    NotesArea& notes_;
    Navigation& navigation_;
};

}  // namespace

void Form1::AttachNotifications(const Wiring& w) {
    shell::TrayArea* icon = w.trayIcon;
    auto* center = new shell::NotificationCenter(
        *icon, context.zone, [this] { return core::LocalToUT(context.now(), context.zone); },
        std::make_unique<WindowNotificationHost>(*this, *tray_, *notes_, *w.navigation), this);
    auto* items = new shell::NotificationMenu(menu_, context.store, center);
    // Moonrises are computed for the chosen place.
    const auto apply = [this, center, items] {
        center->SetOptions(items->options(), sky_->place());
    };
    QObject::connect(items, &shell::NotificationMenu::changed, center, apply);
    QObject::connect(items, &shell::NotificationMenu::saveFailed, this, [this](const QString& why) {
        dialogs_->Warn(QStringLiteral("Настройки не сохранены: %1").arg(why));
    });
    QObject::connect(sky_, &SkyOptions::changed, center, apply);
    apply();
    // A window that starts out of sight announces the day's note.
    QObject::connect(this, &Form1::settled, center, &shell::NotificationCenter::Started);
}

}  // namespace noctiva::app
