#pragma once
// The "Автозагрузка" item of the options menu: its check mark mirrors the
// user's autostart entry, and toggling it writes or removes that entry.

#include <QObject>
#include <QString>
#include <functional>

#include "shell/Autostart.h"

class QAction;

namespace noctiva::shell {

class AutostartOption : public QObject {
    Q_OBJECT
  public:
    // The entry to work on, asked anew at every use (the folder follows
    // XDG_CONFIG_HOME as it is at that moment).
    using EntryOf = std::function<Autostart()>;
    // Tells the user, in Russian, why the entry was not changed.
    using Warn = std::function<void(const QString& message)>;

    AutostartOption(QAction* item, EntryOf entry, Warn warn, QObject* parent = nullptr);

    // Sets the check mark from the entry as it is on disk.
    void Refresh();

  private:
    void Toggled(bool checked);

    QAction* item_;
    EntryOf entry_;
    Warn warn_;
};

}  // namespace noctiva::shell
