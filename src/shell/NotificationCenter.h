#pragma once
// What the program announces while it is out of sight: the note of the day
// while the window hides in the notification area, and the Moon's events
// the user chose. Desktop notifications where a service runs, the tray
// icon's own message otherwise where the tray has one, nothing else.

#include <QDate>
#include <QHash>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>

#include "shell/AlertSchedule.h"

namespace noctiva::shell {

class AlertTimer;
class DesktopNotifier;
class TrayArea;

// The main window, as the notifications see it.
class NotificationHost {
  public:
    virtual ~NotificationHost() = default;
    // The window is out of sight (in the notification area, hidden or
    // minimised).
    virtual bool WindowHidden() const = 0;
    // The note of a local date; "" for none.
    virtual QString NoteOf(QDate date) const = 0;
    // Brings the window back at the date, with the date's note.
    virtual void Open(QDate date) = 0;
};

class NotificationCenter : public QObject {
    Q_OBJECT
  public:
    // The longest start of a note that a notification carries.
    static constexpr int kNoteStart = 160;
    // The program's desktop entry, by which the desktop groups the notifications.
    static constexpr const char* kDesktopEntry = "noctiva";

    NotificationCenter(TrayArea& tray, const core::ZoneSource& zone,
                       std::function<DateSerial()> nowUt, std::unique_ptr<NotificationHost> host,
                       QObject* parent = nullptr);
    ~NotificationCenter() override;

    // The kinds and the lead time; the schedule starts over from now.
    // Moonrises are computed for the place.
    void SetOptions(const AlertOptions& options, const core::Place& place);
    const AlertOptions& options() const { return options_; }

    // The program has started: the note of today, when the window starts
    // out of sight.
    void Started();

    DesktopNotifier& notifier() { return *notifier_; }
    AlertTimer& timer() { return *timer_; }

  private:
    void OnDue(const Alert& alert);
    void AnnounceDayNote(QDate today);
    void Show(const QString& key, const QString& summary, const QString& body, QDate openDate);
    QDate LocalDate(DateSerial ut) const;

    TrayArea& tray_;
    const core::ZoneSource& zone_;
    std::function<DateSerial()> nowUt_;
    std::unique_ptr<NotificationHost> host_;
    AlertOptions options_;
    std::unique_ptr<DesktopNotifier> notifier_;
    std::unique_ptr<AlertTimer> timer_;
    QDate noteAnnounced_;              // the day whose note was announced
    QHash<QString, QDate> openDates_;  // by kind ("note", "moon"): where "Открыть" goes
};

}  // namespace noctiva::shell
