#pragma once
// The three-way decision for one date: the note here, the note on the server
// and the text both had at the last sync.

#include <QString>

#include <optional>

namespace noctiva::sync {

// The line between the two texts of a conflict: the text from here first,
// then this line, then the text from the server.
inline constexpr QLatin1String kConflictLine{"-------- с сервера --------"};

// Both texts in one note, one after the other.
QString JoinConflict(const QString& local, const QString& server);

struct DateSides {
    std::optional<QString> local;   // the note here now; nothing when none
    std::optional<QString> base;    // the text at the last sync; nothing when never synced
    std::optional<QString> server;  // the server's note now; nothing when none
};

enum class ServerOp { None, Put, Delete };

enum class ConflictKind {
    None,
    BothChanged,              // both texts kept, one after the other
    DeletedHereChangedThere,  // the server's text comes back here
    DeletedThereChangedHere,  // the text here goes back to the server
};

struct Decision {
    // The note here after the sync, when it changes ("" deletes it).
    std::optional<QString> local;
    ServerOp server = ServerOp::None;
    QString upload;  // the text a Put sends
    ConflictKind conflict = ConflictKind::None;
    // The text both sides hold once the decision is carried out; nothing
    // when the date has no note on either side.
    std::optional<QString> synced;
};

// Never loses a text: a change on one side goes to the other; a change on
// both (also a deletion against an edit) is a conflict that keeps every text.
Decision Decide(const DateSides& sides);

}  // namespace noctiva::sync
