/*
 * Keeps per-user settings in an INI file, read through a cache and written through one locked
 * read-modify-replace path. Reads go through current(), which stats the file on each call and
 * re-parses only when its device, inode, size or modification time changed. SaveSetting,
 * DeleteSetting and SaveSettings build IniChange lists for write(). write() validates them, takes
 * the FileLock and re-reads the file. It then applies the changes, backs up a file that did not
 * parse cleanly, replaces the file and refreshes the cache. Each failure is recorded in lastError_
 * through fail().
 */
#include "platform/SettingsStore.h"

#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>

#include <sys/stat.h>

#include <algorithm>
#include <utility>

#include "platform/SafeFile.h"

namespace noctiva::platform {

namespace {

// Maps the program's backslash-separated sections to QSettings groups; for example,
// "Noctiva\\Descriptions" becomes "Noctiva/Descriptions".
QString groupOf(const QString& section) {
    QString group = section;
    group.replace(u'\\', u'/');
    return group;
}

// A key holding a group separator would address another section.
bool validKey(const QString& key) {
    return !key.isEmpty() && !key.contains(u'/') && !key.contains(u'\\');
}

// Compared member by member with the defaulted ==. An absent file gives a default stamp, so two
// readings of a still-absent file compare equal and cause no re-parse.
struct FileStamp {
    bool exists = false;
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    time_t mtimeSec = 0;
    long mtimeNsec = 0;
    friend bool operator==(const FileStamp&, const FileStamp&) = default;
};

// Identity of the file on disk: every write replaces the file (a new file
// renamed over the old one), so a change by anyone changes it.
FileStamp stampOf(const QString& path) {
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0) {
        return {};
    }
    return {true, st.st_dev, st.st_ino, st.st_size, st.st_mtim.tv_sec, st.st_mtim.tv_nsec};
}

// The whole file; an absent file reads as empty. nullopt when it exists but
// cannot be read.
std::optional<QByteArray> readAll(const QString& path) {
    QFile file(path);
    if (!file.exists()) {
        return QByteArray();
    }
    if (!file.open(QIODevice::ReadOnly)) {
        return std::nullopt;
    }
    return file.readAll();
}

}  // namespace

// Held through a shared_ptr so that the const current() can refresh it; copies of a store share
// one cache.
struct SettingsStore::Cache {
    FileStamp stamp;
    IniDocument doc;
    bool loaded = false;
};

SettingsStore::SettingsStore()
    : SettingsStore(
          QSettings(QSettings::IniFormat, QSettings::UserScope, kApplication, kMainSection)
              .fileName()) {}

SettingsStore::SettingsStore(QString filePath)
    : path_(std::move(filePath)), cache_(std::make_shared<Cache>()) {}

bool SettingsStore::fail(const QString& reason) {
    lastError_ = reason;
    return false;
}

const IniDocument& SettingsStore::current() const {
    const FileStamp stamp = stampOf(path_);
    // Parses on the first call and again whenever the stamp differs; unchanged files cost one stat
    // per read.
    if (!cache_->loaded || !(stamp == cache_->stamp)) {
        // A file that cannot be read is served as empty until it can be.
        cache_->doc = IniDocument::Parse(readAll(path_).value_or(QByteArray()));
        cache_->stamp = stamp;
        cache_->loaded = true;
    }
    return cache_->doc;
}

QString SettingsStore::GetSetting(const QString& section, const QString& key,
                                  const QString& defaultValue) const {
    if (!validKey(key)) {
        return defaultValue;
    }
    return current().Value(groupOf(section), key).value_or(defaultValue);
}

bool SettingsStore::SaveSetting(const QString& section, const QString& key, const QString& value) {
    return write({{groupOf(section), key, value}});
}

bool SettingsStore::DeleteSetting(const QString& section, const QString& key) {
    return write({{groupOf(section), key, std::nullopt}});
}

bool SettingsStore::SaveSettings(
    const QString& section, const std::vector<std::pair<QString, std::optional<QString>>>& values) {
    std::vector<IniChange> changes;
    changes.reserve(values.size());
    for (const auto& [key, value] : values) {
        changes.push_back({groupOf(section), key, value});
    }
    return write(changes);
}

bool SettingsStore::keepBackup(const QByteArray& bytes, const IniDocument& doc) {
    // At most one backup per store object, and only when the parsed document reports it is not
    // clean.
    if (backupDone_ || doc.clean()) {
        return true;
    }
    // The backup sits beside the file, suffixed with the local time to the second
    // (yyyyMMdd-HHmmss).
    const QString backup = path_ + QStringLiteral(".bak-") +
                           QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    const QString error =
        ReplaceFileContents(backup, bytes, layer_ ? *layer_ : FileLayer::System());
    if (!error.isEmpty()) {
        return fail(QStringLiteral("файл настроек %1 прочитан не полностью, а его копию сохранить "
                                   "не удалось (%2); файл не изменён")
                        .arg(path_, error));
    }
    backupDone_ = true;
    // Only the first problem the document reports is named in the warning.
    qWarning().noquote() << QStringLiteral(
                                "Файл настроек %1 прочитан не полностью (%2). Перед его изменением "
                                "сохранена копия: %3. Непрочитанные строки остаются в файле как "
                                "были.")
                                .arg(path_, doc.problems().first(), backup);
    return true;
}

bool SettingsStore::write(const std::vector<IniChange>& changes) {
    for (const IniChange& change : changes) {
        // Every change is checked before anything touches the disk, so one bad key or value
        // rejects the whole batch.
        if (!validKey(change.key)) {
            return fail(QStringLiteral("недопустимое имя настройки «%1»").arg(change.key));
        }
        if (change.value && !change.value->isValidUtf16()) {
            return fail(
                QStringLiteral("текст содержит символы, которые нельзя сохранить без искажения "
                               "(одиночные суррогаты UTF-16)"));
        }
    }
    // Removing what is not there needs no write (nor a writable folder).
    const bool nothingToRemove = std::all_of(
        changes.begin(), changes.end(),
        [&](const IniChange& c) { return !c.value && !current().Value(c.group, c.key); });
    // This test uses the cached document, not a locked re-read.
    if (nothingToRemove) {
        lastError_.clear();
        return true;
    }
    // The first write of a new user creates the settings folder.
    const QFileInfo info(path_);
    if (!info.absoluteDir().exists() && !QDir().mkpath(info.absolutePath())) {
        return fail(QStringLiteral("нет доступа к файлу настроек %1: не удалось создать его папку")
                        .arg(path_));
    }
    // Waits up to FileLock's default of 2000 ms; a lock that is still held fails the write instead
    // of blocking.
    const FileLock lock(path_);
    if (!lock.locked()) {
        return fail(lock.error());
    }
    // Under the lock the file is read afresh: another copy may have changed it.
    const std::optional<QByteArray> before = readAll(path_);
    if (!before) {
        return fail(QStringLiteral("нет доступа к файлу настроек %1").arg(path_));
    }
    // The changes apply to this fresh parse, not the cache, so keys written meanwhile by another
    // process survive.
    IniDocument doc = IniDocument::Parse(*before);
    doc.Apply(changes);
    const QByteArray after = doc.Serialize();
    // Byte-identical output means every value was already as asked, so nothing is backed up or
    // written.
    if (after == *before) {
        lastError_.clear();
        return true;
    }
    // The backup comes before the replacement; if the backup fails, the file stays untouched.
    if (!keepBackup(*before, doc)) {
        return false;
    }
    const QString error = ReplaceFileContents(path_, after, layer_ ? *layer_ : FileLayer::System());
    if (!error.isEmpty()) {
        return fail(error);
    }
    // Caching the written document spares a re-parse. The stamp is taken after the rename, so the
    // next read sees it as unchanged.
    cache_->doc = std::move(doc);
    cache_->stamp = stampOf(path_);
    cache_->loaded = true;
    lastError_.clear();
    return true;
}

void SettingsStore::RemoveLeftovers() {
    // With only a 200 ms wait, cleanup is skipped while another writer holds the lock, so its
    // temporary file is not removed mid-write.
    const FileLock lock(path_, std::chrono::milliseconds(200));
    if (lock.locked()) {
        RemoveLeftoverTemporaries(path_);
    }
}

bool SettingsStore::GetBool(const QString& section, const QString& key, bool def) const {
    const QString text = GetSetting(section, key, QString()).trimmed();
    // For example, "true", "TRUE" and "-1" give true, while "1" or "yes" fall through to def.
    if (text.compare(u"True", Qt::CaseInsensitive) == 0 || text == u"-1") {
        return true;
    }
    if (text.compare(u"False", Qt::CaseInsensitive) == 0 || text == u"0") {
        return false;
    }
    return def;
}

int SettingsStore::GetInt(const QString& section, const QString& key, int def) const {
    bool ok = false;
    // Parsing fails on text such as "12abc" or on values beyond int's range, giving def.
    const int value = GetSetting(section, key, QString()).trimmed().toInt(&ok, 10);
    return ok ? value : def;
}

QStringList SettingsStore::Keys(const QString& section) const {
    return current().Keys(groupOf(section));
}

}  // namespace noctiva::platform
