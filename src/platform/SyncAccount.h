#pragma once
// The notes' sync account as the settings file keeps it (section
// "Noctiva\Sync", keys "Url" and "User") and the name of its password in the
// desktop's secret store. The window and noctiva-moon both go through these,
// so that they sync with one account; the password never enters the file.

#include <QString>

#include <optional>

namespace noctiva::platform {

class SettingsStore;

inline constexpr QLatin1String kSyncSection{"Noctiva\\Sync"};

struct SyncAccountSettings {
    QString url;   // "" when no account is set up
    QString user;  // "" for a server without a login
};

SyncAccountSettings ReadSyncAccount(const SettingsStore& store);
// Saves what is given, in one write; false (with the store's lastError())
// when it did not reach the disk.
[[nodiscard]] bool SaveSyncAccount(SettingsStore& store, const std::optional<QString>& url,
                                   const std::optional<QString>& user);

// The secret store's service and the key of the account's password: one
// password per user and server.
inline constexpr QLatin1String kSecretService{"Noctiva"};
QString SecretKey(const SyncAccountSettings& account);

}  // namespace noctiva::platform
