#pragma once
// What the last sync left: the collection, its sync token, and for every
// object seen there its ETag, and for notes their date and text. It lives in
// a file of its own beside the settings, replaced atomically as the notes
// are; a missing or unreadable file only costs a full listing.

#include <QByteArray>
#include <QDate>
#include <QString>

#include <map>

namespace noctiva::platform {
class FileLayer;
}

namespace noctiva::sync {

struct ObjectState {
    QString etag;
    // The note's date; invalid for an object that is no note (left alone,
    // remembered only so that it is not fetched again).
    QDate date;
    QString text;    // the note's text at the last sync
    QByteArray ics;  // the object as last seen, so that a change keeps its other properties

    bool operator==(const ObjectState&) const = default;
};

struct SyncState {
    QString account;                         // the URL the collection was found from
    QString collection;                      // the collection's URL
    bool journals = true;                    // the collection takes VJOURNAL
    QString token;                           // sync-collection token; empty: list ETags
    std::map<QString, ObjectState> objects;  // by the object's path
    // The object that stands for each date's note at the last sync.
    std::map<QDate, QString> primary;

    bool operator==(const SyncState&) const = default;
};

// "<settings folder>/Noctiva-sync.json" beside the settings file.
QString StatePathFor(const QString& settingsPath);

// The state in the file; an empty state when there is none or it cannot be
// read (`error`, when given, then says why for an unreadable one).
SyncState ReadState(const QString& path, QString* error = nullptr);
// Replaces the file; "" on success, else the reason in Russian (the old file
// then stays as it was).
QString WriteState(const QString& path, const SyncState& state,
                   platform::FileLayer* layer = nullptr);

}  // namespace noctiva::sync
