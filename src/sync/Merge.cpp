/*
 * Turns the three texts of a date into one Decision: what the note here becomes, what the server
 * receives and which text both sides hold afterwards. Upload and TakeServer build the two
 * one-sided outcomes; Decide picks one of them, or joins both texts when each side changed.
 */
#include "sync/Merge.h"

namespace noctiva::sync {

QString JoinConflict(const QString& local, const QString& server) {
    // Puts the separator on a line of its own: "a" and "b" give "a\n", then kConflictLine, then
    // "\nb".
    return local + QLatin1Char('\n') + kConflictLine + QLatin1Char('\n') + server;
}

namespace {

// local stays unset, so the note here is kept as it is; the server gets the text, and both sides
// then hold it.
Decision Upload(const QString& text, ConflictKind conflict = ConflictKind::None) {
    Decision d;
    d.server = ServerOp::Put;
    d.upload = text;
    d.synced = text;
    d.conflict = conflict;
    return d;
}

// An absent server note sets local to "", which deletes the note here.
Decision TakeServer(const std::optional<QString>& server,
                    ConflictKind conflict = ConflictKind::None) {
    Decision d;
    d.local = server.value_or(QString());
    d.synced = server;
    d.conflict = conflict;
    return d;
}

}  // namespace

Decision Decide(const DateSides& s) {
    // This also covers both sides being absent: nothing to do, and synced stays empty.
    if (s.local == s.server) {
        Decision d;
        d.synced = s.local;
        return d;
    }
    if (!s.base) {
        // Never synced: what one side has goes to the other; two different
        // texts are a conflict.
        if (!s.server) {
            return Upload(*s.local);
        }
        if (!s.local) {
            return TakeServer(s.server);
        }
    } else {
        const bool localChanged = s.local != s.base;
        const bool serverChanged = s.server != s.base;
        if (!serverChanged) {
            if (!s.local) {
                Decision d;
                d.server = ServerOp::Delete;
                return d;
            }
            return Upload(*s.local);
        }
        if (!localChanged) {
            return TakeServer(s.server);
        }
        if (!s.local) {
            return TakeServer(s.server, ConflictKind::DeletedHereChangedThere);
        }
        if (!s.server) {
            return Upload(*s.local, ConflictKind::DeletedThereChangedHere);
        }
    }
    // Reached when there is no base and the two texts differ, or when both sides changed to
    // different texts; the joined text goes to both sides.
    const QString both = JoinConflict(*s.local, *s.server);
    Decision d = Upload(both, ConflictKind::BothChanged);
    d.local = both;
    return d;
}

}  // namespace noctiva::sync
