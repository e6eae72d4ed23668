#pragma once

#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "platform/IniDocument.h"

namespace noctiva::platform {

// Application, main section and notes section of the per-user settings store.
// Sections are written with a backslash between levels, as the rest of the
// program names them; the store maps that to QSettings' '/' group separator.
inline constexpr QLatin1String kApplication{"Tarvel_Programming"};
inline constexpr QLatin1String kMainSection{"Noctiva"};
inline constexpr QLatin1String kNotesSection{"Noctiva\\Descriptions"};

class FileLayer;

// Per-user settings in an INI file. Values are strings; section and key
// names match without regard to case. A write replaces the file only by a complete,
// verified new version (a temporary file, synced, checked, renamed) before
// the call returns; a write that did not reach the disk reports false with a
// reason in lastError() and leaves the file exactly as it was. Only the lines
// of the changed keys are rewritten: every other line keeps its bytes, also
// one this program cannot read.
class SettingsStore {
  public:
    // ~/.config/Tarvel_Programming/Noctiva.ini (honours XDG_CONFIG_HOME).
    SettingsStore();
    explicit SettingsStore(QString filePath);

    QString filePath() const { return path_; }

    QString GetSetting(const QString& section, const QString& key,
                       const QString& defaultValue) const;
    [[nodiscard]] bool SaveSetting(const QString& section, const QString& key,
                                   const QString& value);
    // Removes the key in every spelling; a missing key is not an error.
    [[nodiscard]] bool DeleteSetting(const QString& section, const QString& key);
    // Sets (or, without a value, removes) several keys of a section in one
    // rewrite of the file: all of them reach the disk, or none.
    [[nodiscard]] bool SaveSettings(
        const QString& section,
        const std::vector<std::pair<QString, std::optional<QString>>>& values);

    // "True"/"False" in any case, also "-1"/"0"; anything else gives def.
    bool GetBool(const QString& section, const QString& key, bool def) const;
    // Decimal integer text; anything else (or out of range) gives def.
    int GetInt(const QString& section, const QString& key, int def) const;
    // Key names of the section as they are spelt in the file.
    QStringList Keys(const QString& section) const;

    // Reason of the last failed write, in Russian; empty after a success.
    QString lastError() const { return lastError_; }

    // Removes the temporary copies that writers killed in the middle of a
    // write left beside the file; run once at start-up.
    void RemoveLeftovers();

    // The system calls that writes go through (tests put a failing layer here).
    void setFileLayer(FileLayer* layer) { layer_ = layer; }

  private:
    bool write(const std::vector<IniChange>& changes);
    bool fail(const QString& reason);
    // The file as it is on disk now; re-read only when it changed.
    const IniDocument& current() const;
    // A copy of a file that did not read cleanly, before its first rewrite.
    bool keepBackup(const QByteArray& bytes, const IniDocument& doc);

    QString path_;
    QString lastError_;
    FileLayer* layer_ = nullptr;
    bool backupDone_ = false;

    struct Cache;
    std::shared_ptr<Cache> cache_;
};

}  // namespace noctiva::platform
