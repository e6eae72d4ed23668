#pragma once
// The main window's way into the notification area and back: closing the
// window with "Сворачиваться в значок" checked hides it behind the tray icon,
// a left click on the icon or "Развернуть" brings it back at the present
// moment, "Выход" ends the program.
//
// Without a notification area (many desktops have none) a hidden window could
// not be reached again: the window is then minimised to the task bar instead,
// and a notification area that turns up later is used from then on. One that
// goes away while the window hides there gives the window back, minimised.

#include <QObject>
#include <QString>
#include <QTimer>
#include <functional>
#include <memory>

class QAction;
class QMenu;
class QWidget;

namespace noctiva::shell {

class TrayArea;

struct TrayHooks {
    // Whether the desktop has a notification area now.
    std::function<bool()> available;
    // Selects the present moment as "Сейчас" does.
    std::function<void()> showPresent;
    // The exit sequence, then the end of the program ("Выход").
    std::function<void()> exitProgram;
};

class WindowTray : public QObject {
    Q_OBJECT
  public:
    // How often a hidden window checks that its notification area is still there.
    static constexpr int kWatchMs = 2000;

    WindowTray(QWidget* window, TrayArea& tray, TrayHooks hooks, QObject* parent = nullptr);

    // Hides the window behind the tray icon, or minimises it without a
    // notification area.
    void ToTray();
    // The window back in normal state, the icon gone, the present moment selected.
    void FromTray();
    // The window back without moving the selection (a note came up).
    void Restore();

    // The window hides behind the tray icon.
    bool InTray() const;
    // Says what closing the window will do, for the option's tooltip.
    QString OptionToolTip() const;

    // The tray menu: "Развернуть" (bold, default) and "Выход".
    QMenu* menu() const { return mnuTrayMenu.get(); }
    QAction* openItem() const { return mnutrayOpen; }
    QAction* exitItem() const { return mnutrayExit; }

  protected:
    // However the window comes back (a note of the day, a second start of the
    // program), the icon goes.
    bool eventFilter(QObject* watched, QEvent* event) override;

  signals:
    // The pointer came over the icon: the summary of the present moment is wanted.
    void refreshRequested();

  private:
    void Watch();

    QWidget* window_;
    TrayArea& tray_;
    TrayHooks hooks_;
    std::unique_ptr<QMenu> mnuTrayMenu;  // "Tray": a menu of no window
    QAction* mnutrayOpen = nullptr;
    QAction* mnutrayExit = nullptr;
    QTimer watch_;
};

}  // namespace noctiva::shell
