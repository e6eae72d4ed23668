#pragma once
// The settings file as text: an INI file in the layout QSettings reads and
// writes ("[Noctiva]" with "Descriptions\01.03.2010=..." for the notes), kept
// line by line. A change rewrites only the lines of the keys it touches;
// every other line, including lines this reader cannot make sense of, goes
// back to the disk byte for byte.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace noctiva::platform {

// One key to set (a value) or to remove (no value), in a group such as
// "Noctiva/Descriptions".
struct IniChange {
    QString group;
    QString key;
    std::optional<QString> value;
};

class IniDocument {
  public:
    IniDocument() = default;
    static IniDocument Parse(const QByteArray& bytes);

    // The value of `key` in `group` (section, group and key names match
    // without regard to case, the exact spelling first); nullopt when absent.
    // A value comes back as written: a comma is an ordinary character.
    std::optional<QString> Value(const QString& group, const QString& key) const;
    // Key names of the group as they are spelt in the file, each once.
    QStringList Keys(const QString& group) const;

    // Applies the changes: a set key replaces the line of its first spelling
    // (other spellings go), a new key joins its group, a removed key loses
    // every spelling.
    void Apply(const std::vector<IniChange>& changes);
    QByteArray Serialize() const;

    // False when some line could not be read exactly: text that is not UTF-8
    // (read as windows-1251), a line without "=", an unterminated quote or
    // section, a dangling escape. Such lines are kept as they are.
    bool clean() const { return problems_.isEmpty(); }
    QStringList problems() const { return problems_; }

  private:
    struct Line {
        QByteArray raw;  // without its line end
        QString group;   // group of an entry line
        QString key;     // key of an entry line, as spelt; empty for others
        QString value;
        bool header = false;
        QString headerName;  // first-level name of a "[...]" line
    };

    qsizetype findEntry(const QString& group, const QString& key, bool exactOnly) const;
    void set(const QString& group, const QString& key, const QString& value);
    void remove(const QString& group, const QString& key);

    std::vector<Line> lines_;
    QByteArray eol_ = "\n";
    bool bom_ = false;
    QStringList problems_;
};

// QSettings' escaping of a value and a key, and the reverse.
QByteArray EscapeIniValue(const QString& value);
QByteArray EscapeIniKey(const QString& key);
// `clean` turns false when the text needed a fallback reading.
QString UnescapeIniValue(QByteArrayView raw, bool* clean);
QString UnescapeIniKey(QByteArrayView raw);

}  // namespace noctiva::platform
