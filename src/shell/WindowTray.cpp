/*
 * Moves the main window between the screen and a TrayArea icon. ToTray hides the window behind the
 * icon when the Availability callback reports a notification area, and minimises it otherwise.
 * Restore, FromTray, RemoveIcon, or a Show of the window seen by the filter take the icon away
 * again, each stopping the timer first. Watch runs on the timer or on Lost, and gives the window
 * back minimised once the area is gone.
 */
#include "shell/WindowTray.h"

#include <QAction>
#include <QEvent>
#include <QMenu>
#include <QWidget>

#include "platform/FramePlacement.h"
#include "shell/TrayArea.h"

namespace noctiva::shell {

WindowTray::WindowTray(QWidget* window, TrayArea& tray, Availability available, QObject* parent)
    : QObject(parent), window_(window), tray_(tray), available_(std::move(available)) {
    // The menu has no parent widget, so the unique_ptr alone owns it. TrayArea keeps it only
    // through a QPointer.
    mnuTrayMenu = std::make_unique<QMenu>(QStringLiteral("Tray"));
    mnuTrayMenu->setObjectName(QStringLiteral("mnuTrayMenu"));
    mnutrayOpen = mnuTrayMenu->addAction(QStringLiteral("Развернуть"));
    QFont bold = mnutrayOpen->font();
    bold.setBold(true);
    mnutrayOpen->setFont(bold);
    mnuTrayMenu->setDefaultAction(mnutrayOpen);
    mnuTrayMenu->addSeparator();
    mnutrayExit = mnuTrayMenu->addAction(QStringLiteral("Выход"));
    QObject::connect(mnutrayOpen, &QAction::triggered, this, &WindowTray::FromTray);
    QObject::connect(mnutrayExit, &QAction::triggered, this, &WindowTray::exitRequested);
    tray_.SetMenu(mnuTrayMenu.get());
    // Only button 1 is handled here. Button 2 needs nothing, since the menu given to SetMenu pops
    // up on its own.
    QObject::connect(&tray_, &TrayArea::MouseDown, this, [this](int button) {
        if (button == 1) {
            FromTray();
        }
        // The right button's menu comes up by itself.
    });
    QObject::connect(&tray_, &TrayArea::MouseMove, this, &WindowTray::refreshRequested);
    // On Lost, Watch runs at once instead of waiting for the next tick, so the window comes back
    // as soon as the area goes.
    QObject::connect(&tray_, &TrayArea::Lost, this, &WindowTray::Watch);
    window_->installEventFilter(this);
    watch_.setInterval(kWatchMs);
    QObject::connect(&watch_, &QTimer::timeout, this, &WindowTray::Watch);
}

bool WindowTray::InTray() const {
    return tray_.Visible();
}

void WindowTray::ToTray() {
    // An empty Availability counts as no notification area here, so the window can never be hidden
    // out of reach.
    if (!available_ || !available_()) {
        window_->showMinimized();
        return;
    }
    // The icon is set before SetVisible(true), so the first show already carries the window's
    // icon.
    tray_.SetIcon(window_->windowIcon());
    tray_.SetVisible(true);
    window_->hide();
    // Where the icon says when its area goes away, nothing needs to wake
    // the program while it hides there; elsewhere the desktop is asked.
    if (!tray_.TellsLoss()) {
        watch_.start();
    }
}

void WindowTray::Restore() {
    watch_.stop();
    // The icon goes before BringForward shows the window, so the Show seen by eventFilter finds
    // the icon gone and does nothing more.
    tray_.SetVisible(false);
    platform::BringForward(window_);
}

void WindowTray::FromTray() {
    Restore();
    emit presentRequested();
}

void WindowTray::RemoveIcon() {
    watch_.stop();
    tray_.SetVisible(false);
}

void WindowTray::Watch() {
    if (!tray_.Visible()) {
        watch_.stop();
        return;
    }
    // With an empty Availability, Watch keeps the icon, unlike ToTray, which would not have hidden
    // the window.
    if (available_ && !available_()) {
        // The notification area went away with the icon in it.
        watch_.stop();
        tray_.SetVisible(false);
        window_->showMinimized();
    }
}

bool WindowTray::eventFilter(QObject* watched, QEvent* event) {
    if (watched == window_ && event->type() == QEvent::Show && tray_.Visible()) {
        watch_.stop();
        tray_.SetVisible(false);
    }
    return QObject::eventFilter(watched, event);
}

QString WindowTray::OptionToolTip() const {
    if (available_ && available_()) {
        return QStringLiteral(
            "Закрытое окно прячется в значок в области уведомлений; щелчок по значку "
            "возвращает его");
    }
    return QStringLiteral(
        "Области уведомлений на этом рабочем столе нет: закрытое окно сворачивается на "
        "панель задач");
}

}  // namespace noctiva::shell
