/*
 * Runs the external sync program once per start(), feeds it the password on standard input, and
 * turns its JSON report, its error output or a timeout into a SyncOutcome. start() creates the
 * QProcess and a one-shot timer owned by it. done() is the single exit, reached from the process's
 * finished signal, from a failure to start, or after the timer kills the process.
 */
#include "app/NoteSyncRun.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardPaths>
#include <QTimer>

namespace noctiva::app {

namespace {

std::optional<QString> OptionalText(const QJsonValue& v) {
    // A missing or null field gives nullopt, which stays distinct from an empty text, so a side
    // that had no note is told apart from an empty one.
    return v.isString() ? std::optional(v.toString()) : std::nullopt;
}

// The last line the helper wrote on its error output, without its
// "noctiva-moon: " in front.
QString LastLine(const QByteArray& err) {
    // Empty lines are skipped, so a trailing newline does not leave the last line blank.
    const QStringList lines = QString::fromUtf8(err).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QString line = lines.isEmpty() ? QString() : lines.last();
    // QString::remove drops every occurrence of the prefix, not only the first.
    line.remove(QStringLiteral("noctiva-moon: "));
    return line;
}

}  // namespace

std::optional<SyncOutcome> ParseSyncReport(const QByteArray& json) {
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(json, &error);
    // Only an object with a boolean "ok" counts as a report; other fields that are missing or of
    // the wrong type fall back to empty text or 0.
    if (error.error != QJsonParseError::NoError || !doc.isObject() ||
        !doc.object().value(QStringLiteral("ok")).isBool()) {
        return std::nullopt;
    }
    const QJsonObject j = doc.object();
    SyncOutcome o;
    o.ok = j.value(QStringLiteral("ok")).toBool();
    o.error = j.value(QStringLiteral("error")).toString();
    o.sent = j.value(QStringLiteral("sent")).toInt();
    o.deletedOnServer = j.value(QStringLiteral("deleted_on_server")).toInt();
    o.received = j.value(QStringLiteral("received")).toInt();
    o.pending = j.value(QStringLiteral("pending")).toInt();
    for (const QJsonValue& v : j.value(QStringLiteral("conflicts")).toArray()) {
        const QJsonObject c = v.toObject();
        const QDate date =
            QDate::fromString(c.value(QStringLiteral("date")).toString(), Qt::ISODate);
        // A conflict without a valid ISO date is dropped, since its note could not be looked up.
        if (date.isValid()) {
            o.conflicts.push_back({date, c.value(QStringLiteral("kind")).toString(),
                                   OptionalText(c.value(QStringLiteral("here"))),
                                   OptionalText(c.value(QStringLiteral("server"))),
                                   OptionalText(c.value(QStringLiteral("note")))});
        }
    }
    return o;
}

QString NoteSyncHelper() {
    // A helper beside the window's program wins over one on the PATH; findExecutable returns ""
    // when it finds none.
    const QString beside = QDir(QCoreApplication::applicationDirPath()).filePath("noctiva-moon");
    if (QFileInfo(beside).isExecutable()) {
        return beside;
    }
    return QStandardPaths::findExecutable(QStringLiteral("noctiva-moon"));
}

NoteSyncRun::NoteSyncRun(QString helper, QObject* parent)
    : QObject(parent), helper_(std::move(helper)) {}

void NoteSyncRun::start(const QString& password) {
    if (process_ != nullptr) {
        return;
    }
    // With no helper, the outcome (ok false) still goes through the event loop, so callers see
    // finished() after start() returns, as with a real run.
    if (helper_.isEmpty()) {
        SyncOutcome o;
        o.error =
            QStringLiteral("Не найдена программа noctiva-moon, которая выполняет синхронизацию.");
        QTimer::singleShot(0, this, [this, o] { emit finished(o); });
        return;
    }
    // timedOut_ belongs to the run now starting; a value left from the last run would turn this
    // result into a timeout.
    timedOut_ = false;
    process_ = new QProcess(this);
    QObject::connect(process_, &QProcess::finished, this, &NoteSyncRun::done);
    // After FailedToStart QProcess emits no finished signal, so done is called here with exit code
    // -1 and a crash status, which done turns into the "could not start" message.
    QObject::connect(process_, &QProcess::errorOccurred, this, [this](QProcess::ProcessError e) {
        if (e == QProcess::FailedToStart) {
            done(-1, QProcess::CrashExit);
        }
    });
    // Parented to the process, the timer is deleted together with it.
    limit_ = new QTimer(process_);
    limit_->setSingleShot(true);
    QObject::connect(limit_, &QTimer::timeout, this, [this] {
        timedOut_ = true;
        process_->kill();  // the helper we started; finished() follows
    });
    process_->start(helper_, {QStringLiteral("--json"), QStringLiteral("sync"),
                              QStringLiteral("--password-stdin")});
    // The password goes out as one line followed by the end of input, which closing the write
    // channel signals.
    process_->write(password.toUtf8() + '\n');
    process_->closeWriteChannel();
    limit_->start(limitMs_);
}

void NoteSyncRun::done(int exitCode, QProcess::ExitStatus status) {
    // A call with no run in progress does nothing.
    if (process_ == nullptr) {
        return;
    }
    QProcess* p = process_;
    // process_ is cleared before finished() is emitted, so handlers already see running() as false
    // and may start the next sync; deleteLater keeps the process readable for the lines below.
    process_ = nullptr;
    p->deleteLater();
    std::optional<SyncOutcome> parsed = ParseSyncReport(p->readAllStandardOutput());
    SyncOutcome o = parsed.value_or(SyncOutcome{});
    // A timeout replaces whatever the killed helper printed, a parsed report included.
    if (timedOut_) {
        o = SyncOutcome{};
        o.error = QStringLiteral(
            "Синхронизация не закончилась вовремя и остановлена; изменения "
            "будут отправлены в следующий раз.");
    } else if (!parsed) {
        const QString why = LastLine(p->readAllStandardError());
        o.error =
            status != QProcess::NormalExit && exitCode == -1
                ? QStringLiteral("Не удалось запустить noctiva-moon: %1").arg(p->errorString())
            : why.isEmpty() ? QStringLiteral("Синхронизация прервалась (код %1).").arg(exitCode)
                            : QStringLiteral("Синхронизация не выполнена: %1").arg(why);
    } else if (!o.ok && o.error.isEmpty()) {
        o.error = QStringLiteral("Синхронизация не выполнена.");
    }
    emit finished(o);
}

}  // namespace noctiva::app
