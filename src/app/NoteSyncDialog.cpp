/*
 * Builds the sync account form, keeps the password in the desktop's secret store through
 * QtKeychain jobs, and hands each sync to a NoteSyncRun whose finished signal drives the rest.
 * finished reports the outcome, then queues the conflicts and asks about them in one message box
 * at a time. Each answer may rewrite the note in the store, and once the queue is empty a written
 * choice triggers one more sync to send it. storedPassword_ mirrors what the secret store holds,
 * so an unchanged password is not written again.
 */
#include "app/NoteSyncDialog.h"

#include <qt6keychain/keychain.h>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

#include "notes/NoteStore.h"
#include "platform/SettingsStore.h"
#include "platform/SyncAccount.h"

namespace noctiva::app {

namespace {

// Both fields are trimmed, so stray spaces change neither the secret store's key nor the saved
// settings.
platform::SyncAccountSettings AccountOf(const QLineEdit* url, const QLineEdit* user) {
    return {url->text().trimmed(), user->text().trimmed()};
}

QString Question(const SyncConflict& c) {
    const QString day = QLocale(QLocale::Russian).toString(c.date, QStringLiteral("d MMMM yyyy"));
    // Any kind other than the two deletion cases, an unknown one included, gets the both-changed
    // question.
    if (c.kind == QLatin1String("deleted_here_changed_there")) {
        return QStringLiteral(
                   "Заметку на %1 удалили здесь, а на сервере изменили; она "
                   "вернулась с сервера. Что оставить?")
            .arg(day);
    }
    if (c.kind == QLatin1String("deleted_there_changed_here")) {
        return QStringLiteral(
                   "Заметку на %1 удалили на сервере, а здесь изменили; она "
                   "отправлена на сервер снова. Что оставить?")
            .arg(day);
    }
    return QStringLiteral(
               "Заметку на %1 изменили и здесь, и на сервере; сейчас в ней оба "
               "текста. Какой оставить?")
        .arg(day);
}

}  // namespace

NoteSyncDialog::NoteSyncDialog(platform::SettingsStore& settings, notes::NoteStore& store,
                               QString helper, QWidget* parent)
    : QDialog(parent),
      settings_(settings),
      store_(store),
      run_(new NoteSyncRun(std::move(helper), this)) {
    setObjectName(QStringLiteral("NoteSyncDialog"));
    setWindowTitle(QStringLiteral("Синхронизация заметок"));
    const platform::SyncAccountSettings account = platform::ReadSyncAccount(settings_);
    url_ = new QLineEdit(account.url, this);
    url_->setObjectName(QStringLiteral("syncUrl"));
    url_->setPlaceholderText(QStringLiteral("https://сервер/calendars/имя/"));
    url_->setMinimumWidth(320);
    user_ = new QLineEdit(account.user, this);
    user_->setObjectName(QStringLiteral("syncUser"));
    password_ = new QLineEdit(this);
    password_->setObjectName(QStringLiteral("syncPassword"));
    password_->setEchoMode(QLineEdit::Password);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Адрес сервера CalDAV:"), url_);
    form->addRow(QStringLiteral("Пользователь:"), user_);
    form->addRow(QStringLiteral("Пароль:"), password_);

    status_ = new QLabel(this);
    status_->setObjectName(QStringLiteral("syncStatus"));
    status_->setWordWrap(true);
    progress_ = new QProgressBar(this);
    progress_->setObjectName(QStringLiteral("syncProgress"));
    // A range of 0 to 0 turns the bar into a busy indicator without a value.
    progress_->setRange(0, 0);  // runs without steps while the helper works
    progress_->setTextVisible(false);
    progress_->hide();

    auto* buttons = new QDialogButtonBox(this);
    syncButton_ =
        buttons->addButton(QStringLiteral("Синхронизировать"), QDialogButtonBox::ActionRole);
    syncButton_->setObjectName(QStringLiteral("syncNow"));
    syncButton_->setDefault(true);
    buttons->addButton(QStringLiteral("Закрыть"), QDialogButtonBox::RejectRole);
    QObject::connect(syncButton_, &QPushButton::clicked, this, &NoteSyncDialog::SyncNow);
    QObject::connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(status_);
    layout->addWidget(progress_);
    layout->addWidget(buttons);

    QObject::connect(run_, &NoteSyncRun::finished, this, &NoteSyncDialog::finished);
    // Runs last because it reads the address and user fields filled above.
    readStoredPassword();
}

void NoteSyncDialog::setStatus(const QString& text, bool error) {
    status_->setText(text);
    status_->setProperty("error", error);
}

void NoteSyncDialog::readStoredPassword() {
    const platform::SyncAccountSettings account = AccountOf(url_, user_);
    // Without both an address and a user there is no key to look up, so the field stays empty.
    if (account.url.isEmpty() || account.user.isEmpty()) {
        return;
    }
    auto* job = new QKeychain::ReadPasswordJob(QString(platform::kSecretService), this);
    job->setKey(platform::SecretKey(account));
    QObject::connect(job, &QKeychain::Job::finished, this, [this, job] {
        // A password typed while the job ran is not overwritten, and storedPassword_ is set only
        // when the stored password is actually shown.
        if (job->error() == QKeychain::NoError && password_->text().isEmpty()) {
            storedPassword_ = job->textData();
            password_->setText(storedPassword_);
        }
    });
    job->start();  // deletes itself once finished
}

void NoteSyncDialog::storePassword(const QString& password) {
    // Skips the write when the store already holds this text, which includes an empty field before
    // anything was read.
    if (password == storedPassword_) {
        return;
    }
    auto* job = new QKeychain::WritePasswordJob(QString(platform::kSecretService), this);
    // The key comes from the fields as they are now, which SyncNow has just saved.
    job->setKey(platform::SecretKey(AccountOf(url_, user_)));
    job->setTextData(password);
    QObject::connect(job, &QKeychain::Job::finished, this, [this, job, password] {
        if (job->error() == QKeychain::NoError) {
            storedPassword_ = password;
        } else {
            // The field keeps it for this session; the settings file never does.
            setStatus(status_->text() +
                          QStringLiteral("\nХранилище паролей недоступно (%1): пароль запомнен "
                                         "только до выхода из программы.")
                              .arg(job->errorString()),
                      true);
        }
    });
    job->start();
}

void NoteSyncDialog::SyncNow() {
    if (run_->running()) {
        return;
    }
    const platform::SyncAccountSettings account = AccountOf(url_, user_);
    // StrictMode rejects malformed addresses, and only http or https with a host passes;
    // "example.org/dav" without a scheme fails here.
    const QUrl url(account.url, QUrl::StrictMode);
    if (!url.isValid() ||
        (url.scheme() != QLatin1String("https") && url.scheme() != QLatin1String("http")) ||
        url.host().isEmpty()) {
        setStatus(QStringLiteral("Укажите адрес сервера, например https://example.org/dav/."),
                  true);
        return;
    }
    // The account is saved before the run because the helper reads it from the settings file, not
    // from this dialog.
    if (!platform::SaveSyncAccount(settings_, account.url, account.user)) {
        setStatus(QStringLiteral("Не удалось сохранить настройки: %1").arg(settings_.lastError()),
                  true);
        return;
    }
    setStatus(QStringLiteral("Синхронизация…"));
    // The password is stored only for a named user.
    if (!account.user.isEmpty()) {
        storePassword(password_->text());
    }
    progress_->show();
    // The button stays disabled until finished() re-enables it, and NoteSyncRun emits finished()
    // for every start.
    syncButton_->setEnabled(false);
    run_->start(password_->text());
}

void NoteSyncDialog::finished(const SyncOutcome& o) {
    progress_->hide();
    syncButton_->setEnabled(true);
    if (!o.ok) {
        QString text = QStringLiteral("Ошибка синхронизации: %1").arg(o.error);
        // pending counts the changes the failed sync left for the next one.
        if (o.pending > 0) {
            text += QStringLiteral("\nЖдут следующей синхронизации изменений: %1.").arg(o.pending);
        }
        setStatus(text, true);
    } else {
        setStatus(QStringLiteral("Синхронизировано %1: отправлено %2, удалено на сервере %3, "
                                 "получено %4, конфликтов %5.")
                      .arg(QLocale(QLocale::Russian)
                               .toString(QDateTime::currentDateTime(),
                                         QStringLiteral("dd.MM.yyyy HH:mm")))
                      .arg(o.sent)
                      .arg(o.deletedOnServer)
                      .arg(o.received)
                      .arg(o.conflicts.size()));
    }
    // Conflicts count as changes because the sync has already written both texts, or a returned
    // note, into the store.
    if (o.received > 0 || !o.conflicts.empty()) {
        emit notesChanged();
    }
    // The new list replaces any questions left from an earlier sync, and choicesMade_ restarts, so
    // only answers to this list trigger the follow-up sync.
    questions_ = o.conflicts;
    choicesMade_ = false;
    askNext();
}

void NoteSyncDialog::askNext() {
    if (questions_.empty()) {
        if (choicesMade_) {
            choicesMade_ = false;
            // The flag is cleared before SyncNow, so a sync that refuses to start (bad address,
            // failed save) does not leave it set; the follow-up's own finished() may bring new
            // questions.
            SyncNow();  // sends the choices
        }
        return;
    }
    const SyncConflict c = questions_.front();
    // Questions come in the order the helper reported them, one box at a time; the next is asked
    // only from this box's finished handler.
    questions_.erase(questions_.begin());
    auto* box = new QMessageBox(QMessageBox::Question, windowTitle(), Question(c),
                                QMessageBox::NoButton, this);
    box->setObjectName(QStringLiteral("syncConflict"));
    box->setAttribute(Qt::WA_DeleteOnClose);
    QPushButton* mine = box->addButton(QStringLiteral("моя"), QMessageBox::AcceptRole);
    QPushButton* theirs = box->addButton(QStringLiteral("с сервера"), QMessageBox::AcceptRole);
    QPushButton* both = box->addButton(QStringLiteral("обе"), QMessageBox::RejectRole);
    mine->setObjectName(QStringLiteral("keepMine"));
    theirs->setObjectName(QStringLiteral("keepServer"));
    both->setObjectName(QStringLiteral("keepBoth"));
    box->setDefaultButton(both);
    box->setEscapeButton(both);  // closing the question keeps both texts
    QObject::connect(box, &QMessageBox::finished, this, [this, box, mine, theirs, c] {
        const QAbstractButton* chosen = box->clickedButton();
        // For "обе", or a box closed another way, keep stays empty and the combined text the sync
        // wrote remains.
        std::optional<QString> keep;
        if (chosen == mine) {
            // A side that was missing before the sync becomes an empty text, so keeping "моя" for
            // a note deleted here writes an empty note.
            keep = c.here.value_or(QString());
        } else if (chosen == theirs) {
            keep = c.server.value_or(QString());
        }
        const auto day = notes::SerialOf(c.date);
        // Only while the note is as the sync left it: an edit made since wins.
        if (keep && store_.ReadNote(day) == c.note.value_or(QString())) {
            if (store_.WriteNote(day, *keep)) {
                choicesMade_ = true;
                emit notesChanged();
            } else {
                setStatus(
                    QStringLiteral("Не удалось сохранить заметку: %1").arg(store_.lastError()),
                    true);
            }
        }
        // Reached after a write and after a failed write alike, so one failing note does not stop
        // the remaining questions.
        askNext();
    });
    // open() shows the box window-modal and returns at once; the answer arrives through finished.
    box->open();
}

}  // namespace noctiva::app
