#pragma once
// The program's icon in the desktop's notification area, with its tooltip,
// and the mouse actions on it turned into events.

#include <QIcon>
#include <QMenu>
#include <QObject>
#include <QPointer>
#include <QString>

class QSystemTrayIcon;

namespace noctiva::shell {

class TrayArea : public QObject {
    Q_OBJECT
  public:
    // The notification area shows at most this many characters of a tooltip:
    // room for the day's summary and the Moon's rise, transit and set.
    static constexpr int kToolTipShown = 160;

    explicit TrayArea(QObject* parent = nullptr);
    // No icon outlives the program.
    ~TrayArea() override;

    QIcon Icon() const { return icon_; }
    // An empty icon takes the icon out of the notification area.
    void SetIcon(const QIcon& icon);

    // Stored without leading and trailing spaces; the icon shows its first
    // kToolTipShown characters.
    QString ToolTip() const { return toolTip_; }
    void SetToolTip(const QString& text);
    // The text the icon shows when pointed at.
    QString ShownToolTip() const { return toolTip_.left(kToolTipShown); }

    // Whether the icon is in the notification area. Setting the value it
    // already has does nothing: the icon is added once.
    bool Visible() const { return visible_; }
    void SetVisible(bool visible);

    // The menu of the right button, popped up at the pointer.
    void SetMenu(QMenu* menu);

    // Shows the notification area's own message at the icon, where the
    // desktop supports one and the icon shows; false otherwise. A click on
    // it only closes it.
    bool ShowMessage(const QString& title, const QString& text);

    // How many times the icon was added to the notification area.
    int additions() const { return additions_; }

    // Whether Lost() tells that the notification area went away with the
    // icon (an XEmbed area, where the icon is a window of ours); elsewhere
    // the caller has to ask the desktop.
    bool TellsLoss() const;

  signals:
    // The pointer came over the icon.
    void MouseMove();
    // A button was pressed on the icon: 1 left, 2 right. Releases and double
    // clicks raise nothing.
    void MouseDown(int button);
    // The notification area took the icon's window away (it went away, or
    // another one takes its place): see TellsLoss().
    void Lost();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    QSystemTrayIcon* icon();

    QSystemTrayIcon* tray_ = nullptr;  // made at first use, owned by this object
    QPointer<QMenu> menu_;
    QIcon icon_;
    QString toolTip_;
    bool visible_ = false;
    int additions_ = 0;
    bool movePending_ = false;  // a MouseMove is on its way
};

}  // namespace noctiva::shell
