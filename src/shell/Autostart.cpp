/*
 * Makes and manages the user's XDG autostart entry for the program. MakeEntry copies the menu
 * entry line by line, puts the quoted executable in Exec and TryExec of the first [Desktop Entry]
 * group and drops Hidden, after PathProblem has passed the path. enable reads the source entry,
 * checks the path, builds the text, makes the folder and writes the file whole through QSaveFile;
 * disable deletes it; isEnabled reads back its Hidden key. Each failure of enable or disable
 * leaves a Russian message in lastError_, and each call clears the last one first.
 */
#include "shell/Autostart.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QSaveFile>

#include <utility>

#include "core/ZoneCheck.h"

namespace noctiva::shell {

namespace {

// The same file name serves the installed menu entry and the entry in the autostart folder.
const QString kEntryName = QStringLiteral("noctiva.desktop");
const QString kBuiltInEntry = QStringLiteral(":/shell/noctiva.desktop");

// A value of type string: backslash and the control characters escaped.
QByteArray EscapeString(const QByteArray& s) {
    // Only backslash and tab are escaped: the other control characters are refused by PathProblem
    // before a path gets here.
    QByteArray out;
    for (const char c : s) {
        if (c == '\\') {
            out += "\\\\";
        } else if (c == '\t') {
            out += "\\t";
        } else {
            out += c;
        }
    }
    return out;
}

// One argument of Exec: quoted when it holds a reserved character, with ",
// `, $ and \ escaped inside the quotes (a "%" never gets here: see
// PathProblem).
QByteArray QuoteExecArgument(const QByteArray& arg) {
    // An empty argument is quoted as well, so that it still stands as an argument: "".
    static const QByteArray kReserved = " \t\"'\\><~|&;$*?#()`";
    bool quote = arg.isEmpty();
    for (const char c : arg) {
        quote = quote || kReserved.contains(c);
    }
    QByteArray out;
    if (quote) {
        out += '"';
    }
    for (const char c : arg) {
        if (quote && (c == '"' || c == '`' || c == '$' || c == '\\')) {
            out += '\\';
        }
        out += c;
    }
    if (quote) {
        out += '"';
    }
    // The string escaping comes on top of the Exec quoting, so a path a\b becomes "a\\b" after
    // quoting and "a\\\\b" in the file.
    return EscapeString(out);
}

QByteArray KeyOf(const QByteArray& line) {
    // A line without "=" (a comment, a blank) gives an empty key; spaces around the key are
    // dropped, so "Exec = x" gives "Exec".
    const int eq = line.indexOf('=');
    return eq < 0 ? QByteArray() : line.left(eq).trimmed();
}

}  // namespace

Autostart::Autostart(QString entryFolder, QString sourceEntry, QString executable)
    : folder_(std::move(entryFolder)),
      source_(std::move(sourceEntry)),
      executable_(std::move(executable)) {}

Autostart Autostart::ForThisProgram() {
    return Autostart(DefaultFolder(), DefaultSourceEntry(),
                     QCoreApplication::applicationFilePath());
}

QString Autostart::DefaultFolder() {
    const QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
    // A relative XDG_CONFIG_HOME is ignored, as the XDG base directory rules ask.
    const QString base = !config.isEmpty() && QDir::isAbsolutePath(config)
                             ? config
                             : QDir::homePath() + QStringLiteral("/.config");
    return QDir::cleanPath(base + QStringLiteral("/autostart"));
}

QString Autostart::DefaultSourceEntry() {
    // From /usr/bin this gives /usr/share/applications/noctiva.desktop once cleanPath has folded
    // the "..".
    const QString installed =
        QDir::cleanPath(QCoreApplication::applicationDirPath() +
                        QStringLiteral("/../share/applications/") + kEntryName);
    return QFileInfo(installed).isFile() ? installed : kBuiltInEntry;
}

QString Autostart::entryPath() const {
    return QDir(folder_).filePath(kEntryName);
}

// No file gives false. Only Hidden in a [Desktop Entry] group counts, the first one found decides,
// and any value but "true" counts as enabled; no Hidden at all means enabled.
bool Autostart::isEnabled() const {
    QFile file(entryPath());
    if (!QFileInfo(file).isFile() || !file.open(QIODevice::ReadOnly)) {
        return false;
    }
    bool inEntry = false;
    for (const QByteArray& raw : file.readAll().split('\n')) {
        const QByteArray line = raw.trimmed();
        if (line.startsWith('[')) {
            inEntry = line == "[Desktop Entry]";
        } else if (inEntry && KeyOf(line) == "Hidden") {
            return line.mid(line.indexOf('=') + 1).trimmed() != "true";
        }
    }
    return true;
}

QString Autostart::PathProblem(const QString& executable) {
    if (executable.isEmpty()) {
        return QStringLiteral("Не удалось определить путь к программе.");
    }
    // Shown with its control characters as escapes, so that the message
    // itself stays one plain line.
    const auto problem = [&executable](const char* what) {
        return QStringLiteral(
                   "Путь к программе «%1» %2 Переместите программу в папку, в пути к "
                   "которой такого нет.")
            .arg(QString::fromStdString(core::EscapeControls(executable.toStdString())),
                 QString::fromUtf8(what));
    };
    // Control here means below 0x20 except the tab, which EscapeString writes as \t, plus DEL and
    // the C1 range 0x7f–0x9f.
    bool control = false;
    for (const QChar c : executable) {
        const char16_t u = c.unicode();
        control = control || (u < 0x20 && u != '\t') || (u >= 0x7f && u <= 0x9f);
    }
    if (control) {
        return problem("содержит управляющие символы, их нельзя записать в ярлык автозагрузки.");
    }
    if (executable.contains(QChar::ReplacementCharacter)) {
        return problem(
            "содержит байты не в кодировке UTF-8, их нельзя записать в ярлык автозагрузки.");
    }
    if (executable.contains(QLatin1Char('%'))) {
        return problem("содержит знак «%», с которым ярлык автозагрузки программу не запустит.");
    }
    return {};
}

QByteArray Autostart::MakeEntry(const QByteArray& menuEntry, const QString& executable) {
    if (!PathProblem(executable).isEmpty()) {
        return {};
    }
    // The bytes the file system knows the path by, in the local 8-bit file name encoding.
    const QByteArray path = QFile::encodeName(executable);
    const QByteArray exec = "Exec=" + QuoteExecArgument(path);
    const QByteArray tryExec = "TryExec=" + EscapeString(path);

    QList<QByteArray> out;
    bool inEntry = false;
    bool sawEntry = false;
    bool wroteExec = false;
    for (QByteArray line : menuEntry.split('\n')) {
        // Lines ending in CRLF are written back with LF only.
        if (line.endsWith('\r')) {
            line.chop(1);
        }
        const QByteArray trimmed = line.trimmed();
        if (trimmed.startsWith('[')) {
            // Leaving the entry group without an Exec line appends one at its end.
            if (inEntry && !wroteExec) {
                out.append(exec);
                wroteExec = true;
            }
            // Only the first [Desktop Entry] group is rewritten; a later one of that name is
            // copied as it stands.
            inEntry = trimmed == "[Desktop Entry]" && !sawEntry;
            sawEntry = sawEntry || inEntry;
            out.append(line);
            continue;
        }
        if (inEntry) {
            const QByteArray key = KeyOf(trimmed);
            // The first Exec is replaced in place and any later Exec lines are dropped, so the
            // entry keeps exactly one.
            if (key == "Exec") {
                if (!wroteExec) {
                    out.append(exec);
                    wroteExec = true;
                }
                continue;
            }
            if (key == "TryExec") {
                out.append(tryExec);
                continue;
            }
            // Dropped so that a Hidden=true in the menu entry cannot switch the autostart entry
            // off.
            if (key == "Hidden") {
                continue;
            }
        }
        out.append(line);
    }
    if (!sawEntry) {
        return {};
    }
    if (inEntry && !wroteExec) {
        // When the file ends inside the entry group, trailing blank lines are trimmed so Exec
        // follows the last key.
        while (!out.isEmpty() && out.last().isEmpty()) {
            out.removeLast();
        }
        out.append(exec);
    }
    QByteArray text = out.join('\n');
    if (!text.endsWith('\n')) {
        text += '\n';
    }
    return text;
}

// The source is opened before the path is checked, so a missing menu entry is reported as such;
// with the path already accepted, an empty MakeEntry result means the source has no [Desktop
// Entry] group.
bool Autostart::enable() {
    lastError_.clear();
    QFile source(source_);
    if (!source.open(QIODevice::ReadOnly)) {
        lastError_ = QStringLiteral("Не найден ярлык программы «%1».").arg(source_);
        return false;
    }
    if (const QString problem = PathProblem(executable_); !problem.isEmpty()) {
        lastError_ = problem;
        return false;
    }
    const QByteArray entry = MakeEntry(source.readAll(), executable_);
    if (entry.isEmpty()) {
        lastError_ = QStringLiteral("Не удалось составить ярлык автозагрузки для программы «%1».")
                         .arg(executable_);
        return false;
    }
    if (!QDir().mkpath(folder_) || !QFileInfo(folder_).isDir()) {
        lastError_ = QStringLiteral("Не удалось создать папку автозагрузки «%1».").arg(folder_);
        return false;
    }
    // QSaveFile replaces an existing entry only on commit, so a failed write leaves the old entry
    // whole.
    QSaveFile file(entryPath());
    if (!file.open(QIODevice::WriteOnly) || file.write(entry) != entry.size() || !file.commit()) {
        lastError_ =
            QStringLiteral("Не удалось записать ярлык автозагрузки «%1».").arg(entryPath());
        return false;
    }
    return true;
}

bool Autostart::disable() {
    lastError_.clear();
    const QFileInfo info(entryPath());
    // exists() is false for a symbolic link whose target is gone; isSymLink lets such a link be
    // removed too.
    if (!info.exists() && !info.isSymLink()) {
        return true;
    }
    if (!QFile::remove(entryPath())) {
        lastError_ = QStringLiteral("Не удалось удалить ярлык автозагрузки «%1».").arg(entryPath());
        return false;
    }
    return true;
}

}  // namespace noctiva::shell
