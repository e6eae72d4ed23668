#pragma once
// Desktop notifications through the session bus's notification service
// (org.freedesktop.Notifications): the program's icon and desktop entry, an
// "Открыть" action, and a notification of the same kind replacing the one
// that still shows.

#include <QHash>
#include <QImage>
#include <QObject>
#include <QString>

namespace noctiva::shell {

class DesktopNotifier : public QObject {
    Q_OBJECT
  public:
    static constexpr const char* kService = "org.freedesktop.Notifications";
    static constexpr const char* kOpenAction = "open";

    // desktopEntry: the desktop entry's name without ".desktop"; iconName:
    // the icon's name in the theme; icon: its pixels, sent along for a
    // program that is not installed.
    DesktopNotifier(QString desktopEntry, QString iconName, QImage icon, QObject* parent = nullptr);

    // A notification service is running on the session bus or can be started.
    bool Available() const;
    // Sends a notification. `key` names its kind: one of the same key that
    // still shows is replaced. With withOpen it offers "Открыть", whose
    // choice raises openRequested(key). False when no service is there.
    bool Notify(const QString& key, const QString& summary, const QString& body, bool withOpen);

    // How many notifications the service took.
    int sent() const { return sent_; }

  signals:
    // "Открыть" was chosen on the notification of that key.
    void openRequested(const QString& key);

  private slots:
    void OnActionInvoked(uint id, const QString& action);
    void OnClosed(uint id, uint reason);

  private:
    QString entry_;
    QString iconName_;
    QImage icon_;
    QHash<QString, uint> idByKey_;  // the notification of each kind that shows
    int sent_ = 0;
};

}  // namespace noctiva::shell
