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

class WindowTray : public QObject {
    Q_OBJECT
  public:
    // How often a hidden window checks that its notification area is still
    // there, where the icon does not tell (TrayArea::TellsLoss).
    static constexpr int kWatchMs = 2000;

    // Whether the desktop has a notification area now.
    using Availability = std::function<bool()>;

    WindowTray(QWidget* window, TrayArea& tray, Availability available, QObject* parent = nullptr);

    // Hides the window behind the tray icon, or minimises it without a
    // notification area.
    void ToTray();
    // The window back in normal state, the icon gone, the present moment selected.
    void FromTray();
    // The window back without moving the selection (a note came up).
    void Restore();

    // The window hides behind the tray icon.
    bool InTray() const;
    // The icon goes for good (the program ends).
    void RemoveIcon();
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
    // "Развернуть" or a left click brought the window back: the present
    // moment is wanted, as "Сейчас" selects it.
    void presentRequested();
    // "Выход": the exit sequence, then the end of the program.
    void exitRequested();

  private:
    void Watch();

    QWidget* window_;
    TrayArea& tray_;
    Availability available_;
    std::unique_ptr<QMenu> mnuTrayMenu;  // "Tray": a menu of no window
    QAction* mnutrayOpen = nullptr;
    QAction* mnutrayExit = nullptr;
    QTimer watch_;
};

}  // namespace noctiva::shell
