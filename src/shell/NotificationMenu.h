#pragma once
// The submenu "Уведомления" of the options menu: which events are
// announced and how long before, kept in the settings store.

#include <QObject>
#include <array>

#include "shell/AlertSchedule.h"

class QAction;
class QMenu;

namespace noctiva::platform {
class SettingsStore;
}

namespace noctiva::shell {

// The settings keys, in the main section.
struct NotificationKeys {
    static constexpr const char* kPhases = "NotifyPhases";
    static constexpr const char* kLunarDays = "NotifyLunarDays";
    static constexpr const char* kSigns = "NotifySigns";
    static constexpr const char* kMoonrises = "NotifyMoonrises";
    static constexpr const char* kDayNotes = "NotifyNotes";
    static constexpr const char* kEclipses = "NotifyEclipses";
    static constexpr const char* kApsides = "NotifyApsides";
    static constexpr const char* kLead = "NotifyLeadMinutes";
};

// Missing or unreadable keys give the defaults: the day's note and the
// eclipses seen at the place on, the Moon's other events off, at the moment
// of the event.
AlertOptions ReadAlertOptions(const platform::SettingsStore& store);
[[nodiscard]] bool WriteAlertOptions(platform::SettingsStore& store, const AlertOptions& options);

class NotificationMenu : public QObject {
    Q_OBJECT
  public:
    // Adds the submenu to `options`, checked as the settings say.
    NotificationMenu(QMenu* options, platform::SettingsStore& store, QObject* parent = nullptr);

    AlertOptions options() const;
    QMenu* menu() const { return menu_; }
    // "Новолуние и полнолуние", "Начало лунного дня", "Вход Луны в знак",
    // "Восход Луны", "Заметки дня", "Затмения, видимые здесь", "Перигей и
    // апогей".
    QAction* kindItem(int i) const { return kinds_[static_cast<size_t>(i)]; }
    // "В момент события", "За 15 минут", "За час", "За сутки".
    QAction* leadItem(int i) const { return leads_[static_cast<size_t>(i)]; }

  signals:
    // An item was chosen; the settings are written.
    void changed(const noctiva::shell::AlertOptions& options);
    // The settings store refused the choice (a full disk, a read-only file);
    // `reason` is the store's message. The choice still holds for this run.
    void saveFailed(const QString& reason);

  private:
    void Chosen();

    platform::SettingsStore& store_;
    QMenu* menu_ = nullptr;  // owned by the options menu
    std::array<QAction*, 7> kinds_{};
    std::array<QAction*, 4> leads_{};
};

}  // namespace noctiva::shell
