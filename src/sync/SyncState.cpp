/*
 * Reads and writes the state the last sync left as one JSON object: version, account, collection,
 * journals flag, sync token, an "objects" map from path to ETag and note fields, and a "primary"
 * map from date to path. ReadState tolerates a missing or unreadable file by returning an empty
 * state, and drops any primary entry it cannot check against the objects. WriteState builds the
 * same layout in compact form and hands the bytes to the file layer.
 */
#include "sync/SyncState.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "platform/SafeFile.h"

namespace noctiva::sync {

namespace {
// A file whose version differs is treated like an unreadable one, so its state is dropped rather
// than misread.
constexpr int kVersion = 1;
const QString kDateForm = QStringLiteral("yyyy-MM-dd");
}  // namespace

QString StatePathFor(const QString& settingsPath) {
    return QFileInfo(settingsPath).absoluteDir().filePath(QStringLiteral("Noctiva-sync.json"));
}

SyncState ReadState(const QString& path, QString* error) {
    QFile f(path);
    // A missing file is no error: the state is simply empty and `error` is left untouched.
    if (!f.open(QIODevice::ReadOnly)) {
        return {};
    }
    QJsonParseError parse{};
    const QJsonDocument doc = QJsonDocument::fromJson(f.readAll(), &parse);
    // Bad JSON, a non-object root and a wrong or absent version all take this path, and only this
    // path sets `error`.
    if (parse.error != QJsonParseError::NoError || !doc.isObject() ||
        doc.object().value(QLatin1String("version")).toInt() != kVersion) {
        if (error != nullptr) {
            *error = QStringLiteral("файл состояния синхронизации %1 не читается").arg(path);
        }
        return {};
    }
    const QJsonObject root = doc.object();
    SyncState s;
    s.account = root.value(QLatin1String("account")).toString();
    s.collection = root.value(QLatin1String("collection")).toString();
    // A file without the key counts as taking VJOURNAL, matching the field's default.
    s.journals = root.value(QLatin1String("journals")).toBool(true);
    s.token = root.value(QLatin1String("token")).toString();
    const QJsonObject objects = root.value(QLatin1String("objects")).toObject();
    for (auto it = objects.begin(); it != objects.end(); ++it) {
        const QJsonObject o = it.value().toObject();
        ObjectState os;
        os.etag = o.value(QLatin1String("etag")).toString();
        // An object saved without a date reads back as an invalid QDate with empty text and ics,
        // which is how non-note objects come through a round trip.
        os.date = QDate::fromString(o.value(QLatin1String("date")).toString(), kDateForm);
        os.text = o.value(QLatin1String("text")).toString();
        os.ics = o.value(QLatin1String("ics")).toString().toUtf8();
        s.objects.emplace(it.key(), os);
    }
    const QJsonObject primary = root.value(QLatin1String("primary")).toObject();
    for (auto it = primary.begin(); it != primary.end(); ++it) {
        const QDate date = QDate::fromString(it.key(), kDateForm);
        const QString href = it.value().toString();
        // A date whose object is not remembered has no base: it is decided
        // as if never synced, which keeps both texts.
        if (date.isValid() && s.objects.count(href) != 0) {
            s.primary.emplace(date, href);
        }
    }
    return s;
}

QString WriteState(const QString& path, const SyncState& s, platform::FileLayer* layer) {
    QJsonObject objects;
    for (const auto& [href, o] : s.objects) {
        QJsonObject j{{QLatin1String("etag"), o.etag}};
        // Non-note objects are stored with their ETag alone; ReadState turns the absent fields
        // back into the same invalid date and empty text.
        if (o.date.isValid()) {
            j.insert(QLatin1String("date"), o.date.toString(kDateForm));
            j.insert(QLatin1String("text"), o.text);
            j.insert(QLatin1String("ics"), QString::fromUtf8(o.ics));
        }
        objects.insert(href, j);
    }
    QJsonObject primary;
    for (const auto& [date, href] : s.primary) {
        primary.insert(date.toString(kDateForm), href);
    }
    const QJsonObject root{
        {QLatin1String("version"), kVersion},        {QLatin1String("account"), s.account},
        {QLatin1String("collection"), s.collection}, {QLatin1String("journals"), s.journals},
        {QLatin1String("token"), s.token},           {QLatin1String("objects"), objects},
        {QLatin1String("primary"), primary}};
    const QByteArray bytes = QJsonDocument(root).toJson(QJsonDocument::Compact);
    // A null layer falls back to the overload without one.
    return layer != nullptr ? platform::ReplaceFileContents(path, bytes, *layer)
                            : platform::ReplaceFileContents(path, bytes);
}

}  // namespace noctiva::sync
