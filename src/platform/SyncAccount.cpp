/*
 * Reads and writes the sync account's two settings through SettingsStore and builds the key of its
 * password in the secret store.
 */
#include "platform/SyncAccount.h"

#include <utility>
#include <vector>

#include "platform/SettingsStore.h"

namespace noctiva::platform {

SyncAccountSettings ReadSyncAccount(const SettingsStore& store) {
    return {store.GetSetting(kSyncSection, QStringLiteral("Url"), QString()),
            store.GetSetting(kSyncSection, QStringLiteral("User"), QString())};
}

bool SaveSyncAccount(SettingsStore& store, const std::optional<QString>& url,
                     const std::optional<QString>& user) {
    std::vector<std::pair<QString, std::optional<QString>>> values;
    if (url) {
        values.emplace_back(QStringLiteral("Url"), *url);
    }
    if (user) {
        values.emplace_back(QStringLiteral("User"), *user);
    }
    // With neither value given the store is not touched and the result is true.
    return values.empty() || store.SaveSettings(kSyncSection, values);
}

QString SecretKey(const SyncAccountSettings& account) {
    // User "ann" and url "srv" give "ann@srv"; with no user the key starts with "@".
    return account.user + QLatin1Char('@') + account.url;
}

}  // namespace noctiva::platform
