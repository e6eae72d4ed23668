// "Синхронизация заметок…" against a real CalDAV server, through the
// command-line helper, on the offscreen platform: the account is kept
// without its password, the notes go both ways, a conflict is asked about,
// failures are told in Russian, and a server that never answers leaves the
// window's thread free.
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QtTest>

#include "../support/CalDavServer.h"
#include "app/NoteSyncDialog.h"
#include "app/NoteSyncRun.h"
#include "notes/NoteStore.h"
#include "platform/SettingsStore.h"

namespace noctiva::app {

namespace {

const QDate kDay(2026, 3, 3), kOtherDay(2026, 3, 14);

// Another install (a settings folder of its own) syncing through the tool.
int OtherInstallSync(const QString& home, const QUrl& url) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("XDG_CONFIG_HOME", home);
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(NOCTIVA_MOON),
            {"sync", "--url", url.toString(), "--user", "alice", "--password-stdin"});
    p.write("alicepw\n");
    p.closeWriteChannel();
    p.waitForFinished(60000);
    return p.exitCode();
}

}  // namespace

class NoteSyncDialogTest : public QObject {
    Q_OBJECT
  private slots:
    void init() {
        home_ = std::make_unique<QTemporaryDir>();
        other_ = std::make_unique<QTemporaryDir>();
        // The helper reads the settings file the window writes.
        qputenv("XDG_CONFIG_HOME", home_->path().toUtf8());
        QDir().mkpath(home_->filePath("Tarvel_Programming"));
        QDir().mkpath(other_->filePath("Tarvel_Programming"));
        settings_ = std::make_unique<platform::SettingsStore>(
            home_->filePath("Tarvel_Programming/Noctiva.ini"));
        store_ = std::make_unique<notes::NoteStore>(*settings_);
        otherSettings_ = std::make_unique<platform::SettingsStore>(
            other_->filePath("Tarvel_Programming/Noctiva.ini"));
        otherStore_ = std::make_unique<notes::NoteStore>(*otherSettings_);
    }

    // Both ways, a conflict answered "с сервера", the choice sent back; the
    // password never on disk.
    void syncsBothWaysAndAsksAboutAConflict() {
        test::Server server;
        QVERIFY(server.start());
        const QUrl principal = server.base().resolved(QUrl("alice/"));
        QVERIFY(store_->WriteNote(notes::SerialOf(kDay), "здесь"));
        NoteSyncDialog dialog(*settings_, *store_, QStringLiteral(NOCTIVA_MOON));
        QSignalSpy changed(&dialog, &NoteSyncDialog::notesChanged);
        dialog.findChild<QLineEdit*>("syncUrl")->setText(principal.toString());
        dialog.findChild<QLineEdit*>("syncUser")->setText("alice");
        dialog.findChild<QLineEdit*>("syncPassword")->setText("alicepw");
        auto* status = dialog.findChild<QLabel*>("syncStatus");
        QVERIFY(syncOnce(dialog));
        QVERIFY2(status->text().startsWith("Синхронизировано"), qPrintable(status->text()));
        QCOMPARE(changed.count(), 0);

        QCOMPARE(OtherInstallSync(other_->path(), principal), 0);
        QCOMPARE(otherStore_->ReadNote(notes::SerialOf(kDay)), QString("здесь"));
        QVERIFY(otherStore_->WriteNote(notes::SerialOf(kDay), "там"));
        QVERIFY(otherStore_->WriteNote(notes::SerialOf(kOtherDay), "новая"));
        QCOMPARE(OtherInstallSync(other_->path(), principal), 0);
        QVERIFY(store_->WriteNote(notes::SerialOf(kDay), "здесь снова"));

        QVERIFY(syncOnce(dialog));
        QVERIFY(changed.count() > 0);
        QCOMPARE(store_->ReadNote(notes::SerialOf(kOtherDay)), QString("новая"));
        QTRY_VERIFY(dialog.findChild<QMessageBox*>("syncConflict") != nullptr);
        auto* question = dialog.findChild<QMessageBox*>("syncConflict");
        QVERIFY2(question->text().contains("3 марта 2026"), qPrintable(question->text()));
        // Until answered the note holds both texts.
        QVERIFY(store_->ReadNote(notes::SerialOf(kDay)).startsWith("здесь снова\n"));
        QSignalSpy resync(&dialog.run(), &NoteSyncRun::finished);
        question->findChild<QPushButton*>("keepServer")->click();
        QCOMPARE(store_->ReadNote(notes::SerialOf(kDay)), QString("там"));
        QVERIFY(resync.wait(60000));  // the choice goes to the server
        QVERIFY(resync.at(0).at(0).value<SyncOutcome>().ok);
        QCOMPARE(OtherInstallSync(other_->path(), principal), 0);
        QCOMPARE(otherStore_->ReadNote(notes::SerialOf(kDay)), QString("там"));

        for (const QString& file :
             QDir(home_->filePath("Tarvel_Programming")).entryList(QDir::Files)) {
            QFile f(home_->filePath("Tarvel_Programming/" + file));
            QVERIFY(f.open(QIODevice::ReadOnly));
            QVERIFY2(!f.readAll().contains("alicepw"), qPrintable(file));
        }

        // A wrong password and a stopped server: told in Russian, nothing lost.
        QVERIFY(store_->WriteNote(notes::SerialOf(kDay), "ждёт"));
        dialog.findChild<QLineEdit*>("syncPassword")->setText("wrong");
        QVERIFY(!syncOnce(dialog));
        QVERIFY2(status->text().startsWith("Ошибка синхронизации: "), qPrintable(status->text()));
        dialog.findChild<QLineEdit*>("syncPassword")->setText("alicepw");
        server.stop();
        QVERIFY(!syncOnce(dialog));
        QVERIFY2(status->text().startsWith("Ошибка синхронизации: "), qPrintable(status->text()));
        QCOMPARE(store_->ReadNote(notes::SerialOf(kDay)), QString("ждёт"));
    }

    // A server that takes the connection and never answers: the window's
    // thread keeps running its timers, and the sync ends with a message.
    void aSilentServerNeitherFreezesTheWindowNorHangs() {
        QTcpServer silent;
        QVERIFY(silent.listen(QHostAddress::LocalHost));
        NoteSyncDialog dialog(*settings_, *store_, QStringLiteral(NOCTIVA_MOON));
        dialog.run().setTimeLimit(1500);
        dialog.findChild<QLineEdit*>("syncUrl")->setText(
            QStringLiteral("http://127.0.0.1:%1/alice/").arg(silent.serverPort()));
        int ticks = 0;
        QTimer tick;
        QObject::connect(&tick, &QTimer::timeout, [&ticks] { ++ticks; });
        tick.start(50);
        QVERIFY(!syncOnce(dialog));
        QVERIFY2(ticks >= 20, qPrintable(QString::number(ticks)));
        QVERIFY(dialog.findChild<QLabel*>("syncStatus")->text().contains("не закончилась вовремя"));
    }

    // Under keyring_test.sh, with a real secret store: the window keeps the
    // password there, shows it again next time, and the command line syncs
    // with it alone.
    void theSecretStoreHoldsThePassword() {
        if (qEnvironmentVariableIsEmpty("NOCTIVA_KEYRING_TEST")) {
            QSKIP("needs the secret store of keyring_test.sh");
        }
        test::Server server;
        QVERIFY(server.start());
        const QUrl principal = server.base().resolved(QUrl("alice/"));
        {
            NoteSyncDialog dialog(*settings_, *store_, QStringLiteral(NOCTIVA_MOON));
            dialog.findChild<QLineEdit*>("syncUrl")->setText(principal.toString());
            dialog.findChild<QLineEdit*>("syncUser")->setText("alice");
            dialog.findChild<QLineEdit*>("syncPassword")->setText("alicepw");
            QVERIFY(syncOnce(dialog));
            auto* status = dialog.findChild<QLabel*>("syncStatus");
            QTRY_VERIFY(!status->text().contains("Хранилище паролей недоступно"));
        }
        NoteSyncDialog again(*settings_, *store_, QStringLiteral(NOCTIVA_MOON));
        QTRY_COMPARE(again.findChild<QLineEdit*>("syncPassword")->text(), QString("alicepw"));
        QProcess tool;
        tool.start(QStringLiteral(NOCTIVA_MOON), {"sync"});
        QVERIFY(tool.waitForFinished(60000));
        QCOMPARE(tool.exitCode(), 0);
    }

    // What the dialog refuses or cannot run.
    void badAddressAndMissingHelper() {
        NoteSyncDialog dialog(*settings_, *store_, QString());
        auto* status = dialog.findChild<QLabel*>("syncStatus");
        dialog.findChild<QLineEdit*>("syncUrl")->setText("сервер без схемы");
        dialog.SyncNow();
        QVERIFY(!dialog.run().running());
        QVERIFY(status->text().startsWith("Укажите адрес сервера"));
        QVERIFY(settings_->Keys("Noctiva\\Sync").isEmpty());
        dialog.findChild<QLineEdit*>("syncUrl")->setText("https://example.org/dav/");
        QVERIFY(!syncOnce(dialog));
        QVERIFY(status->text().contains("Не найдена программа noctiva-moon"));
        QVERIFY(!ParseSyncReport("noctiva-moon: sync failed").has_value());
    }

  private:
    // Clicks "Синхронизировать" and waits for the end; the outcome's ok.
    bool syncOnce(NoteSyncDialog& dialog) {
        QSignalSpy done(&dialog.run(), &NoteSyncRun::finished);
        dialog.findChild<QPushButton*>("syncNow")->click();
        if (!done.wait(60000)) {
            qWarning("the sync did not end");
            return false;
        }
        return done.at(0).at(0).value<SyncOutcome>().ok;
    }

    std::unique_ptr<QTemporaryDir> home_, other_;
    std::unique_ptr<platform::SettingsStore> settings_, otherSettings_;
    std::unique_ptr<notes::NoteStore> store_, otherStore_;
};

}  // namespace noctiva::app

QTEST_MAIN(noctiva::app::NoteSyncDialogTest)
#include "NoteSyncDialogTest.moc"
