// The main window's desktop integration: the icon in the notification area,
// autostart with the user's session, and the colour schemes.

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QFrame>
#include <QMenu>
#include <QSystemTrayIcon>

#include "app/CalendarPage.h"
#include "app/DayReportController.h"
#include "app/Form1.h"
#include "app/HoverFrames.h"
#include "app/Navigation.h"
#include "app/PageSwitch.h"
#include "app/Selection.h"
#include "app/daycell/Day.h"
#include "app/report/DayReportPanel.h"
#include "descriptions/DescriptionPage.h"
#include "platform/SettingsStore.h"
#include "shell/Autostart.h"
#include "shell/AutostartOption.h"
#include "shell/SchemeChoice.h"
#include "shell/SchemePainter.h"
#include "shell/TrayArea.h"
#include "shell/WindowTray.h"

namespace noctiva::app {

void Form1::AttachShell() {
    // The parts that take the scheme's colours, by their role.
    using shell::SchemeRole;
    shell::SetSchemeRole(this, SchemeRole::Window);
    auto* Shape1 = new QFrame(this);  // the frame of the day report
    Shape1->setGeometry(Frame4->geometry().adjusted(-2, -2, 2, 2));
    Shape1->lower();
    shell::SetSchemeRole(Shape1, SchemeRole::Panel);
    shell::SetSchemeRole(Shape2, SchemeRole::Panel);
    for (int i = 0; i < 3; ++i) {
        shell::SetSchemeRole(pages_->page(i), SchemeRole::Page);
    }
    for (int i = 0; i < HoverFrames::kCount; ++i) {
        shell::SetSchemeRole(hoverFrames_->frame(i), SchemeRole::Panel);
    }
    // Picture6: the strip that holds the category list.
    if (auto* categories = description_->findChild<QComboBox*>()) {
        shell::SetSchemeRole(categories->parentWidget(), SchemeRole::HeaderStrip);
    }
    schemes_ = new shell::SchemeChoice(
        this, mnuc, mnucEx, scheme, [this] { return WineMode; }, this);
    QObject::connect(schemes_, &shell::SchemeChoice::painted, this, [this] {
        // The parts that keep colours of their own: the tabs as the shown
        // page wants them, the cells without a day.
        pages_->PaintTabs();
        for (int i = 0; i < CalendarPage::kCells; ++i) {
            calendar_->cell(i)->SetNoDayColor(scheme.pale);
        }
    });
    QObject::connect(mnuWineMode, &QAction::triggered, this, [this](bool on) {
        WineMode = on;
        schemes_->ShowScheme();
    });

    autostart_ = new shell::AutostartOption(
        mnuAutoStartUp, [] { return shell::Autostart::ForThisProgram(); },
        [this](const QString& message) { dialogs_.Warn(message); }, this);

    Tray1 = new shell::TrayArea(this);
    shell::TrayHooks hooks;
    hooks.available = context.trayAvailable ? context.trayAvailable : [] {
        return QSystemTrayIcon::isSystemTrayAvailable();
    };
    hooks.showPresent = [this] { navigation_->Now(); };
    hooks.exitProgram = [this] { EndByUser(); };
    tray_ = new shell::WindowTray(this, *Tray1, hooks, this);
    ToTray = [this] { tray_->ToTray(); };
    // Every report leaves its summary in the icon's tooltip; pointing at the
    // icon brings the summary to the present moment.
    QObject::connect(report_, &DayReportController::finished, Tray1,
                     [this] { Tray1->SetToolTip(report_->trayToolTip()); });
    QObject::connect(tray_, &shell::WindowTray::refreshRequested, navigation_,
                     &Navigation::Present);
    // The option says what closing the window does on this desktop.
    mnuOptions->setToolTipsVisible(true);
    mnuToTray->setToolTip(tray_->OptionToolTip());
    QObject::connect(mnuOptions, &QMenu::aboutToShow, this,
                     [this] { mnuToTray->setToolTip(tray_->OptionToolTip()); });
}

}  // namespace noctiva::app
