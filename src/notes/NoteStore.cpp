/*
 * Maps each date to a "dd.MM.yyyy" key in the settings store's notes section, and reads, writes,
 * deletes and lists notes under those keys. WriteNote hands an empty text to DeleteNote. Both pass
 * the store's result through finish, which sets or clears lastError_ for the caller to show.
 */
#include "notes/NoteStore.h"

#include <QFile>

#include <algorithm>

#include "platform/SettingsStore.h"

namespace noctiva::notes {

QDate LocalDate(DateSerial local) {
    // The whole part of the serial names the day, also for negative serials.
    const core::CivilTime c =
        core::CivilFromSerial(static_cast<double>(static_cast<long long>(local)));
    return QDate(c.year, c.month, c.day);
}

DateSerial SerialOf(QDate date) {
    return core::SerialFromCivil(date.year(), date.month(), date.day());
}

QString NoteKey(QDate date) {
    return QStringLiteral("%1.%2.%3")
        .arg(date.day(), 2, 10, QLatin1Char('0'))
        .arg(date.month(), 2, 10, QLatin1Char('0'))
        .arg(date.year(), 4, 10, QLatin1Char('0'));
}

QString NoteKey(DateSerial local) {
    return NoteKey(LocalDate(local));
}

NoteStore::NoteStore(platform::SettingsStore& settings) : settings_(settings) {}

QString NoteStore::ReadNote(DateSerial local) const {
    return settings_.GetSetting(platform::kNotesSection, NoteKey(local), QString());
}

bool NoteStore::WriteNote(DateSerial local, const QString& text) {
    if (text.isEmpty()) {
        return DeleteNote(local);
    }
    return finish(settings_.SaveSetting(platform::kNotesSection, NoteKey(local), text));
}

bool NoteStore::DeleteNote(DateSerial local) {
    return finish(settings_.DeleteSetting(platform::kNotesSection, NoteKey(local)));
}

std::vector<std::pair<QDate, QString>> NoteStore::AllNotes() const {
    std::vector<std::pair<QDate, QString>> notes;
    for (const QString& key : settings_.Keys(platform::kNotesSection)) {
        const QDate date = QDate::fromString(key, QStringLiteral("dd.MM.yyyy"));
        // Comparing with NoteKey keeps only keys in exactly the form NoteKey writes, so each
        // listed note can be found again by its date.
        if (!date.isValid() || NoteKey(date) != key) {
            continue;
        }
        const QString text = settings_.GetSetting(platform::kNotesSection, key, QString());
        // Empty values are skipped, as the store holds no empty notes.
        if (!text.isEmpty()) {
            notes.emplace_back(date, text);
        }
    }
    // Each kept key names a distinct date, so ordering by date alone gives a full order.
    std::sort(notes.begin(), notes.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    return notes;
}

bool NoteStore::finish(bool ok) {
    if (ok) {
        lastError_.clear();
    } else {
        lastError_ = settings_.lastError();
        if (lastError_.isEmpty()) {
            // A fallback, so that lastError() is non-empty after every failure even when the
            // settings store gives no reason.
            lastError_ = QStringLiteral("хранилище настроек отказало в записи");
        }
    }
    return ok;
}

}  // namespace noctiva::notes
