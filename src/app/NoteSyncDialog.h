#pragma once
// "Синхронизация заметок…": the server's address, the user and the password
// of the notes' sync account, and "Синхронизировать". The address and the
// user go to the settings file, the password to the desktop's secret store
// (or, without one, only into this session's memory). The sync runs in a
// helper process (NoteSyncRun); the dialog shows that it runs, its result
// or its error in Russian, and asks for every date whose note now holds two
// texts which one to keep ("моя", "с сервера", "обе").

#include <QDialog>

#include "app/NoteSyncRun.h"

class QLabel;
class QLineEdit;
class QMessageBox;
class QProgressBar;
class QPushButton;

namespace noctiva::platform {
class SettingsStore;
}
namespace noctiva::notes {
class NoteStore;
}

namespace noctiva::app {

class NoteSyncDialog : public QDialog {
    Q_OBJECT
  public:
    // `helper`: the command-line program that syncs (NoteSyncHelper()).
    NoteSyncDialog(platform::SettingsStore& settings, notes::NoteStore& store, QString helper,
                   QWidget* parent = nullptr);

    // "Синхронизировать": saves the account and starts a sync.
    void SyncNow();
    NoteSyncRun& run() { return *run_; }

  signals:
    // A sync or a choice of the user changed notes here.
    void notesChanged();

  private:
    void readStoredPassword();
    void storePassword(const QString& password);
    void finished(const SyncOutcome& outcome);
    // Asks about the next conflict left; a second sync sends the choices.
    void askNext();
    void setStatus(const QString& text, bool error = false);

    platform::SettingsStore& settings_;
    notes::NoteStore& store_;
    NoteSyncRun* run_;
    QLineEdit* url_;
    QLineEdit* user_;
    QLineEdit* password_;
    QLabel* status_;
    QProgressBar* progress_;
    QPushButton* syncButton_;
    QString storedPassword_;  // as the secret store holds it
    std::vector<SyncConflict> questions_;
    bool choicesMade_ = false;
};

}  // namespace noctiva::app
