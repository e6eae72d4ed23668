#pragma once

#include <QString>

namespace noctiva::shell {

// Starting the program with the user's session through an XDG autostart entry:
// a copy of the program's own menu entry (noctiva.desktop) in the user's
// autostart folder, whose Exec names the running executable.
class Autostart {
  public:
    // entryFolder: the autostart folder; sourceEntry: the program's menu entry
    // (a file or a Qt resource path); executable: the program the entry starts.
    Autostart(QString entryFolder, QString sourceEntry, QString executable);

    // The entry of the running program in the user's autostart folder.
    static Autostart ForThisProgram();
    // $XDG_CONFIG_HOME/autostart, or ~/.config/autostart when the variable is
    // unset, empty or not an absolute path.
    static QString DefaultFolder();
    // The installed menu entry beside the executable's prefix
    // (<prefix>/bin/noctiva -> <prefix>/share/applications/noctiva.desktop),
    // else the copy built into the program.
    static QString DefaultSourceEntry();

    QString entryPath() const;
    // The entry is there and not switched off by "Hidden=true".
    bool isEnabled() const;
    // Writes the entry, replacing one of that name. False with lastError() set
    // when it cannot be written.
    bool enable();
    // Removes the entry; an entry that is not there is not an error.
    bool disable();
    // Why the last enable() or disable() failed, in Russian; empty after a success.
    QString lastError() const { return lastError_; }

    // The autostart entry made from a menu entry: Exec (and TryExec, when
    // present) name the executable, quoted and escaped as the desktop entry
    // format wants; a "Hidden" key is left out. Empty when the menu entry has
    // no [Desktop Entry] group or PathProblem() refuses the executable.
    static QByteArray MakeEntry(const QByteArray& menuEntry, const QString& executable);

    // Why an entry cannot start the executable, in Russian; empty when it
    // can. Refused: an empty path; a "%", which an entry must write as "%%"
    // while GLib's loader looks for the program under the written name and
    // drops the entry; control characters other than the tab (a new line
    // would even add keys of its own); U+FFFD, which stands for bytes that
    // are not UTF-8 in the name the system gave, so that the real name is
    // lost.
    static QString PathProblem(const QString& executable);

  private:
    QString folder_;
    QString source_;
    QString executable_;
    QString lastError_;
};

}  // namespace noctiva::shell
