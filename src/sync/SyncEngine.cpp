/*
 * Runs one sync of the notes with a CalDAV collection as a chain of asynchronous requests, each
 * step started from the finished handler of the one before. start checks the account and loads the
 * saved state into old_ and a working copy now_. Discovery runs only while no collection is known;
 * then listChanges or listAll and fetch bring now_ up to date with the server, decide merges each
 * date with the notes here, and runServerOps sends the resulting writes. A run ends in fail, which
 * writes no state, or in complete, which writes now_; both emit finished and clear running_.
 */
#include "sync/SyncEngine.h"

#include <QFileInfo>
#include <QHostAddress>
#include <QNetworkReply>

#include <algorithm>
#include <set>
#include <utility>

#include "notes/NoteStore.h"
#include "platform/SettingsStore.h"
#include "sync/CalDav.h"
#include "sync/NoteObject.h"

namespace noctiva::sync {

namespace {

// Writes in flight at once; a server answers a few connections at a time.
constexpr int kParallelWrites = 4;
// Objects asked for in one calendar-multiget.
constexpr size_t kMultigetBatch = 500;

// Every request body built here starts with this.
const QByteArray kXmlHead = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n";

// toHtmlEscaped escapes <, >, & and ", which is enough for the text and attribute values in these
// bodies: a token "a&b" is sent as "a&amp;b".
QByteArray Escaped(const QString& s) {
    return s.toHtmlEscaped().toUtf8();
}

// Stored paths are decoded, so they are percent-encoded again with '/' kept: "/cal/a b.ics" goes
// out as "/cal/a%20b.ics".
QByteArray HrefOf(const QString& path) {
    return Escaped(QString::fromLatin1(QUrl::toPercentEncoding(path, "/")));
}

bool Success(int status) {
    return status >= 200 && status < 300;
}

// The collection's path with its trailing slash.
QString CollectionPath(const QString& path) {
    // "/cal" and "/cal/" both give "/cal/", so hrefs with or without the slash compare equal.
    return path.endsWith(QLatin1Char('/')) ? path : path + QLatin1Char('/');
}

// An empty text counts as no note, so emptying a note and deleting it are the same to Decide.
std::optional<QString> NoteText(const QString& text) {
    return text.isEmpty() ? std::nullopt : std::optional<QString>(text);
}

bool IsLoopback(const QString& host) {
    if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0) {
        return true;
    }
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}

}  // namespace

QString CollectionName() {
    return QStringLiteral("Лунный календарь");
}

// client_ is a child of the engine and is deleted with it.
SyncEngine::SyncEngine(platform::SettingsStore& settings, QString statePath, QObject* parent)
    : QObject(parent),
      settings_(settings),
      statePath_(std::move(statePath)),
      client_(new CalDavClient(this)) {}

SyncEngine::~SyncEngine() = default;

template <typename F>
void SyncEngine::whenDone(QNetworkReply* reply, F then) {
    connect(reply, &QNetworkReply::finished, this, [reply, then, this] {
        // deleteLater is called before the handler runs, yet the reply stays readable until
        // control returns to the event loop, so it is freed even when the handler ends the run
        // with fail. With the engine as the connection's context, no handler runs once the engine
        // is gone.
        reply->deleteLater();
        then(reply);
    });
}

void SyncEngine::start(const Account& account) {
    // A second start while a run is going is ignored and gets no finished signal of its own.
    if (running_) {
        return;
    }
    running_ = true;
    report_ = SyncReport{};
    account_ = account;
    ops_.clear();
    inFlight_ = 0;
    fullListing_ = false;
    keepOldToken_ = false;
    // The client lives across runs, so the report counts the difference from this reading.
    requestsAtStart_ = client_->requests();
    client_->setCredentials(account.user, account.password);
    client_->setTimeout(account.timeoutMs);

    const QUrl& url = account.url;
    const QString scheme = url.scheme().toLower();
    // Only http and https URLs with a host are accepted; anything else fails here, before any
    // request.
    if (!url.isValid() || url.host().isEmpty() ||
        (scheme != QLatin1String("https") && scheme != QLatin1String("http"))) {
        fail(QStringLiteral("адрес сервера должен начинаться с https://"));
        return;
    }
    if (scheme == QLatin1String("http") && !account.allowPlainHttp && !IsLoopback(url.host())) {
        fail(
            QStringLiteral("без шифрования (http://) синхронизация идёт только с этим компьютером; "
                           "укажите адрес https://"));
        return;
    }
    QString stateError;
    old_ = ReadState(statePath_, &stateError);
    // The state file belongs to one account URL; a different URL starts from an empty state, which
    // means full discovery and a full listing.
    if (old_.account != url.toString()) {
        // Another account: what was known of the old one says nothing here.
        old_ = SyncState{};
    }
    // old_ stays as it was read and is the base of every three-way decision; now_ is edited as the
    // server and the notes are read.
    now_ = old_;
    now_.account = url.toString();
    // A saved collection skips discovery.
    if (now_.collection.isEmpty()) {
        discover();
    } else {
        listChanges();
    }
}

void SyncEngine::fail(const QString& why) {
    // requests counts only this run's requests; the other counts keep whatever the steps so far
    // added.
    report_.ok = false;
    report_.error = why;
    report_.requests = client_->requests() - requestsAtStart_;
    running_ = false;
    emit finished(report_);
}

QUrl SyncEngine::urlOf(const QString& path) const {
    QUrl url = account_.url;
    // The scheme, host, port and user come from the account's URL; any query or fragment is
    // dropped. DecodedMode is used because paths are kept decoded here.
    url.setPath(path, QUrl::DecodedMode);
    url.setQuery(QString());
    url.setFragment(QString());
    return url;
}

QString SyncEngine::describe(QNetworkReply* reply) const {
    const int status = StatusOf(reply);
    // A transfer timeout set on the request aborts the reply with OperationCanceledError, so both
    // errors read as the server not answering in time.
    switch (reply->error()) {
        case QNetworkReply::OperationCanceledError:
        case QNetworkReply::TimeoutError:
            return QStringLiteral("сервер не ответил вовремя");
        case QNetworkReply::SslHandshakeFailedError:
            return QStringLiteral("сертификат сервера не принят: %1").arg(reply->errorString());
        default:
            break;
    }
    // No HTTP status at all means the request never got an answer, for example a failed name
    // lookup or a refused connection.
    if (status == 0) {
        return QStringLiteral("нет связи с сервером: %1").arg(reply->errorString());
    }
    if (status == 401) {
        return QStringLiteral("сервер не принял имя пользователя или пароль");
    }
    if (status == 403) {
        return QStringLiteral("сервер запретил доступ (403)");
    }
    return QStringLiteral("сервер ответил %1 %2")
        .arg(status)
        .arg(reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString());
}

void SyncEngine::discover() {
    const QByteArray body = kXmlHead +
                            "<d:propfind xmlns:d=\"DAV:\" "
                            "xmlns:c=\"urn:ietf:params:xml:ns:caldav\"><d:prop>"
                            "<d:resourcetype/><d:current-user-principal/><c:calendar-home-set/>"
                            "<c:supported-calendar-component-set/></d:prop></d:propfind>";
    // Depth 0 on the account URL itself: is it a calendar, and where are the principal and the
    // calendar home?
    whenDone(client_->propfind(account_.url, 0, body), [this](QNetworkReply* reply) {
        const Multistatus ms = ParseMultistatus(reply->readAll());
        if (StatusOf(reply) != 207 || !ms.valid || ms.responses.empty()) {
            fail(StatusOf(reply) == 207 ? QStringLiteral("сервер ответил не по протоколу CalDAV")
                                        : describe(reply));
            return;
        }
        const DavResponse& r = ms.responses.front();
        const QString path = PathOf(account_.url);
        // The cases are tried in this order: the URL is a calendar itself; it names a calendar
        // home; it names a principal other than itself, which is asked in turn; it is a plain
        // collection, searched as a home. A principal equal to the URL would only repeat this
        // request.
        if (r.calendar) {
            now_.collection = CollectionPath(path);
            listAll();
        } else if (!r.home.isEmpty()) {
            findInHome(r.home);
        } else if (!r.principal.isEmpty() && r.principal != path) {
            discoverPrincipal(r.principal);
        } else if (r.collection) {
            findInHome(path);
        } else {
            fail(QStringLiteral("по этому адресу нет календарей"));
        }
    });
}

void SyncEngine::discoverPrincipal(const QString& principal) {
    const QByteArray body = kXmlHead +
                            "<d:propfind xmlns:d=\"DAV:\" "
                            "xmlns:c=\"urn:ietf:params:xml:ns:caldav\"><d:prop>"
                            "<c:calendar-home-set/></d:prop></d:propfind>";
    whenDone(client_->propfind(urlOf(principal), 0, body), [this](QNetworkReply* reply) {
        const Multistatus ms = ParseMultistatus(reply->readAll());
        // The principal must name a home; a 207 answer without one fails.
        if (StatusOf(reply) != 207 || ms.responses.empty() || ms.responses.front().home.isEmpty()) {
            fail(StatusOf(reply) == 207 ? QStringLiteral("сервер не назвал папку календарей")
                                        : describe(reply));
            return;
        }
        findInHome(ms.responses.front().home);
    });
}

void SyncEngine::findInHome(const QString& home) {
    const QByteArray body = kXmlHead +
                            "<d:propfind xmlns:d=\"DAV:\"><d:prop>"
                            "<d:resourcetype/><d:displayname/></d:prop></d:propfind>";
    // Depth 1 lists the home and its members with their names and types.
    whenDone(client_->propfind(urlOf(CollectionPath(home)), 1, body),
             [this, home](QNetworkReply* reply) {
                 const Multistatus ms = ParseMultistatus(reply->readAll());
                 if (StatusOf(reply) != 207 || !ms.valid) {
                     fail(describe(reply));
                     return;
                 }
                 std::vector<QString> named;
                 for (const DavResponse& r : ms.responses) {
                     // Only a calendar with exactly this display name is taken, so the user's
                     // other calendars are never written to.
                     if (r.calendar && r.displayName == CollectionName()) {
                         named.push_back(r.href);
                     }
                 }
                 if (named.empty()) {
                     createCollection(CollectionPath(home));
                     return;
                 }
                 // Of several such calendars the smallest path wins, "/h/a/" before "/h/b/", so
                 // every computer picks the same one.
                 now_.collection = CollectionPath(*std::min_element(named.begin(), named.end()));
                 listAll();
             });
}

void SyncEngine::createCollection(const QString& home) {
    const QByteArray body =
        kXmlHead +
        "<c:mkcalendar xmlns:d=\"DAV:\" xmlns:c=\"urn:ietf:params:xml:ns:caldav\">"
        "<d:set><d:prop><d:displayname>" +
        Escaped(CollectionName()) +
        "</d:displayname><c:supported-calendar-component-set>"
        "<c:comp name=\"VJOURNAL\"/><c:comp name=\"VEVENT\"/>"
        "</c:supported-calendar-component-set></d:prop></d:set></c:mkcalendar>";
    // home already ends in '/', because findInHome passes it through CollectionPath.
    const QString path = home + kCollectionSegment;
    whenDone(client_->mkcalendar(urlOf(path), body), [this, path](QNetworkReply* reply) {
        const int status = StatusOf(reply);
        // 405: a collection is there already (under another name); it is used.
        if (!Success(status) && status != 405) {
            fail(QStringLiteral("календарь «%1» не создан: %2")
                     .arg(CollectionName(), describe(reply)));
            return;
        }
        // The new collection is listed in full at once; its sync token comes with that listing.
        now_.collection = path;
        listAll();
    });
}

void SyncEngine::listChanges() {
    // Without a token, only the full listing can tell what changed.
    if (now_.token.isEmpty()) {
        listAll();
        return;
    }
    const QByteArray body = kXmlHead + "<d:sync-collection xmlns:d=\"DAV:\"><d:sync-token>" +
                            Escaped(now_.token) +
                            "</d:sync-token><d:sync-level>1</d:sync-level>"
                            "<d:prop><d:getetag/></d:prop></d:sync-collection>";
    whenDone(client_->report(urlOf(now_.collection), 0, body), [this](QNetworkReply* reply) {
        const int status = StatusOf(reply);
        // No answer at all fails the run; any HTTP answer that is not a usable report falls back
        // to listAll below.
        if (status == 0) {
            fail(describe(reply));
            return;
        }
        const Multistatus ms = ParseMultistatus(reply->readAll());
        if (status != 207 || !ms.valid || ms.syncToken.isEmpty()) {
            // An expired or refused token, or no sync-collection at all: the
            // full listing of ETags.
            now_.token.clear();
            listAll();
            return;
        }
        std::vector<QString> changed;
        const QString self = CollectionPath(now_.collection);
        for (const DavResponse& r : ms.responses) {
            // The collection may list itself, and it is no object.
            if (CollectionPath(r.href) == self) {
                continue;
            }
            // A 404 in a sync report is a member removed since the token.
            if (r.status == 404) {
                now_.objects.erase(r.href);
                continue;
            }
            const auto it = now_.objects.find(r.href);
            // New hrefs, changed ETags and missing ETags are fetched; objects the report does not
            // mention keep their known state.
            if (it == now_.objects.end() || it->second.etag != r.etag || r.etag.isEmpty()) {
                changed.push_back(r.href);
            }
        }
        // The new token is taken now; complete restores the old one if anything of this run is
        // left undone.
        now_.token = ms.syncToken;
        fetch(std::move(changed));
    });
}

void SyncEngine::listAll() {
    fullListing_ = true;
    const QByteArray body = kXmlHead +
                            "<d:propfind xmlns:d=\"DAV:\" "
                            "xmlns:c=\"urn:ietf:params:xml:ns:caldav\"><d:prop>"
                            "<d:resourcetype/><d:getetag/><d:sync-token/>"
                            "<c:supported-calendar-component-set/></d:prop></d:propfind>";
    // Depth 1 PROPFIND on the collection: its own type, sync token and component set, and the ETag
    // of each member.
    whenDone(client_->propfind(urlOf(now_.collection), 1, body), [this](QNetworkReply* reply) {
        const Multistatus ms = ParseMultistatus(reply->readAll());
        if (StatusOf(reply) != 207 || !ms.valid) {
            fail(describe(reply));
            return;
        }
        const QString self = CollectionPath(now_.collection);
        std::map<QString, QString> listed;
        bool calendar = false;
        for (const DavResponse& r : ms.responses) {
            if (CollectionPath(r.href) == self) {
                // This is the collection's own response. now_.token becomes whatever it reports;
                // an empty token sends the next sync back to this full listing.
                calendar = r.calendar;
                now_.token = r.syncToken;
                // A server that names no component set is taken to accept journals.
                now_.journals =
                    r.components.isEmpty() || r.components.contains(QLatin1String("VJOURNAL"));
            } else if (!r.collection && r.status == 200) {
                // Only members that are not collections and that report status 200 count as
                // objects.
                listed.emplace(r.href, r.etag);
            }
        }
        if (!calendar) {
            fail(QStringLiteral("по адресу %1 нет календаря").arg(now_.collection));
            return;
        }
        std::vector<QString> changed;
        for (auto it = now_.objects.begin(); it != now_.objects.end();) {
            // Objects known from before but no longer listed were deleted on the server.
            it = listed.count(it->first) == 0 ? now_.objects.erase(it) : std::next(it);
        }
        for (const auto& [href, etag] : listed) {
            const auto it = now_.objects.find(href);
            // Unknown members, changed ETags and missing ETags are fetched, as with a sync report.
            if (it == now_.objects.end() || it->second.etag != etag || etag.isEmpty()) {
                changed.push_back(href);
            }
        }
        fetch(std::move(changed));
    });
}

// Each call asks for at most kMultigetBatch objects and calls itself with the rest from the
// reply's handler, so batches run one after another. 1200 hrefs make requests of 500, 500 and 200,
// and then decide runs.
void SyncEngine::fetch(std::vector<QString> hrefs) {
    if (hrefs.empty()) {
        decide();
        return;
    }
    const size_t count = std::min(hrefs.size(), kMultigetBatch);
    std::vector<QString> rest(hrefs.begin() + static_cast<std::ptrdiff_t>(count), hrefs.end());
    QByteArray body = kXmlHead +
                      "<c:calendar-multiget xmlns:d=\"DAV:\" "
                      "xmlns:c=\"urn:ietf:params:xml:ns:caldav\">"
                      "<d:prop><d:getetag/><c:calendar-data/></d:prop>";
    for (size_t i = 0; i < count; ++i) {
        body += "<d:href>" + HrefOf(hrefs[i]) + "</d:href>";
    }
    body += "</c:calendar-multiget>";
    // asked is kept so that hrefs the server leaves out of its answer can be found.
    std::set<QString> asked(hrefs.begin(), hrefs.begin() + static_cast<std::ptrdiff_t>(count));
    whenDone(client_->report(urlOf(now_.collection), 1, body),
             [this, rest = std::move(rest), asked = std::move(asked)](QNetworkReply* reply) {
                 const Multistatus ms = ParseMultistatus(reply->readAll());
                 if (StatusOf(reply) != 207 || !ms.valid) {
                     fail(describe(reply));
                     return;
                 }
                 std::set<QString> answered;
                 for (const DavResponse& r : ms.responses) {
                     answered.insert(r.href);
                     if (r.status == 404) {
                         now_.objects.erase(r.href);
                         continue;
                     }
                     // An object that is not a note keeps only its ETag. Its date stays invalid,
                     // so decide passes over it, and it is not fetched again while its ETag is
                     // unchanged.
                     ObjectState o;
                     o.etag = r.etag;
                     if (const auto note = ReadNoteObject(r.calendarData)) {
                         o.date = note->date;
                         o.text = note->text;
                         o.ics = r.calendarData;
                     }
                     now_.objects[r.href] = o;
                 }
                 for (const QString& href : asked) {
                     if (answered.count(href) == 0) {
                         // Not told about: fetched again on the next sync.
                         now_.objects.erase(href);
                         keepOldToken_ = true;
                     }
                 }
                 fetch(rest);
             });
}

void SyncEngine::decide() {
    // The notes here are read once, at the moment of deciding.
    const notes::NoteStore store(settings_);
    std::map<QDate, QString> local;
    for (auto& [date, text] : store.AllNotes()) {
        local.emplace(date, text);
    }
    // The objects that hold a note, by date.
    std::map<QDate, std::vector<QString>> onServer;
    for (const auto& [href, o] : now_.objects) {
        if (o.date.isValid()) {
            onServer[o.date].push_back(href);
        }
    }
    std::set<QDate> dates;
    for (const auto& entry : local) {
        dates.insert(entry.first);
    }
    for (const auto& entry : onServer) {
        dates.insert(entry.first);
    }
    // Dates synced last time are included too, so a note that is gone both here and on the server
    // is still decided and its primary cleared.
    for (const auto& entry : old_.primary) {
        dates.insert(entry.first);
    }

    std::map<QDate, std::optional<QString>> localBefore;
    std::vector<std::pair<QString, std::optional<QString>>> writes;
    std::map<QDate, QString> writeDates;
    for (const QDate& date : dates) {
        // The object that stands for the date: the one synced before while
        // it is there, else ours, else the first by path. Any others stay
        // on the server as they are, never merged into the note, so that no
        // text is copied from sync to sync.
        std::optional<QString> primary;
        const auto group = onServer.find(date);
        if (group != onServer.end()) {
            const std::vector<QString>& hrefs = group->second;
            const auto before = old_.primary.find(date);
            if (before != old_.primary.end() &&
                std::find(hrefs.begin(), hrefs.end(), before->second) != hrefs.end()) {
                primary = before->second;
            } else {
                for (const QString& href : hrefs) {
                    // Every object of the date is checked; when several are ours, the last in path
                    // order is taken.
                    const auto note = ReadNoteObject(now_.objects[href].ics);
                    if (note && note->ours()) {
                        primary = href;
                    }
                }
                if (!primary) {
                    primary = *std::min_element(hrefs.begin(), hrefs.end());
                }
            }
            // Dates with more than one note object are reported, not merged.
            if (hrefs.size() > 1) {
                report_.extraObjects.push_back(date);
            }
        }
        DateSides sides;
        if (const auto it = local.find(date); it != local.end()) {
            sides.local = it->second;
        }
        if (const auto it = old_.primary.find(date); it != old_.primary.end()) {
            // The base is the text the date's primary object had in the saved state.
            sides.base = NoteText(old_.objects.at(it->second).text);
        }
        if (primary) {
            sides.server = NoteText(now_.objects[*primary].text);
        }
        const Decision d = Decide(sides);
        if (primary) {
            // The primary is recorded before any server operation; serverOpDone updates it once a
            // new object is written.
            now_.primary[date] = *primary;
        } else {
            now_.primary.erase(date);
        }
        if (d.local) {
            // The note's text as read above is kept, so that a change made meanwhile can be told
            // later.
            localBefore[date] = sides.local;
            writeDates[date] = *d.local;
        }
        if (d.conflict != ConflictKind::None) {
            report_.conflicts.push_back({date, d.conflict, sides.local, sides.server});
        }
        if (d.server != ServerOp::None) {
            ops_.push_back({date, d.server, d.upload});
        }
    }

    // A note changed here while the server was asked is left for the next
    // sync, with the state of its date as it was.
    std::set<QDate> skipped;
    for (const auto& [date, text] : writeDates) {
        // The note is read again just before writing; a different text now means it was edited
        // during the network round trips.
        const QString now = store.ReadNote(notes::SerialOf(date));
        if (NoteText(now) != localBefore[date]) {
            skipped.insert(date);
            continue;
        }
        // An empty decided text is written as an empty optional, the decision's way of deleting
        // the note here.
        writes.emplace_back(notes::NoteKey(date),
                            text.isEmpty() ? std::nullopt : std::optional<QString>(text));
    }
    if (!skipped.empty()) {
        keepOldToken_ = true;
        for (const QDate& date : skipped) {
            if (const auto it = now_.primary.find(date); it != now_.primary.end()) {
                if (const auto o = old_.objects.find(it->second); o != old_.objects.end()) {
                    // The date's object goes back to its saved state, so the next sync compares
                    // against the same base and fetches the object again if it changed.
                    now_.objects[it->second] = o->second;
                } else {
                    now_.objects.erase(it->second);
                }
            }
            if (const auto it = old_.primary.find(date); it != old_.primary.end()) {
                now_.primary[date] = it->second;
            } else {
                now_.primary.erase(date);
            }
            // pending counts each date left for later.
            report_.pending++;
        }
        // A skipped date gets neither a server write nor a reported conflict.
        std::erase_if(ops_, [&](const ServerOpItem& op) { return skipped.count(op.date) != 0; });
        std::erase_if(report_.conflicts,
                      [&](const DateConflict& c) { return skipped.count(c.date) != 0; });
    }
    if (!writes.empty()) {
        // All the local writes go in one SaveSettings call.
        if (!settings_.SaveSettings(platform::kNotesSection, writes)) {
            // Nothing changed here, nothing was sent: the next sync starts
            // from the same state.
            ops_.clear();
            fail(QStringLiteral("заметки не записаны: %1").arg(settings_.lastError()));
            return;
        }
        report_.received = static_cast<int>(writes.size());
    }
    runServerOps();
}

void SyncEngine::runServerOps() {
    // At most kParallelWrites replies are out at once; each finished handler frees a slot and
    // calls this again, so the queue drains in order.
    while (inFlight_ < kParallelWrites && !ops_.empty()) {
        const ServerOpItem item = ops_.front();
        ops_.pop_front();
        const auto primary = now_.primary.find(item.date);
        QString href;
        QString etag;
        QByteArray ics;
        if (primary != now_.primary.end()) {
            href = primary->second;
            const ObjectState& o = now_.objects[href];
            // An object whose ETag the server did not tell is changed only
            // while it exists.
            etag = o.etag.isEmpty() ? QStringLiteral("*") : o.etag;
            if (item.op == ServerOp::Put) {
                // The server's own object is edited, which keeps what other programs put in it.
                ics = UpdateNoteObject(o.ics, item.text);
            }
        } else {
            // A date without an object gets a new one at the collection's path, named by its UID.
            // etag stays empty, so put sends If-None-Match: * and never replaces an object that
            // was created meanwhile.
            href = CollectionPath(now_.collection) + NoteUid(item.date) + QStringLiteral(".ics");
        }
        // This also happens when the primary's ics held no readable note.
        if (item.op == ServerOp::Put && ics.isEmpty()) {
            // New objects never carry the reminder flag; they are journals when the collection
            // takes them, else marked events.
            ics = MakeNoteObject(item.date, item.text, false,
                                 now_.journals ? NoteForm::Journal : NoteForm::Event);
        }
        QNetworkReply* reply = item.op == ServerOp::Put ? client_->put(urlOf(href), ics, etag)
                                                        : client_->remove(urlOf(href), etag);
        ++inFlight_;
        // item, href and ics are copied into the handler, because ops_ and these locals change
        // before it runs.
        whenDone(reply, [this, item, href, ics](QNetworkReply* r) {
            --inFlight_;
            serverOpDone(r, item, href, ics);
            runServerOps();
        });
    }
    // This is reached with nothing in flight only after the last reply comes back, or at once when
    // decide queued nothing.
    if (inFlight_ == 0 && ops_.empty()) {
        complete();
    }
}

void SyncEngine::serverOpDone(QNetworkReply* reply, const ServerOpItem& item, const QString& href,
                              const QByteArray& ics) {
    const int status = StatusOf(reply);
    // A successful Put records the text as synced under href, so a new object becomes the date's
    // primary.
    if (item.op == ServerOp::Put && Success(status)) {
        ObjectState o;
        // The ETag header may be missing; an empty ETag makes the next listing fetch the object
        // again.
        o.etag = QString::fromUtf8(reply->rawHeader("ETag"));
        o.date = item.date;
        o.text = item.text;
        o.ics = ics;
        now_.objects[href] = o;
        now_.primary[item.date] = href;
        report_.uploaded++;
        return;
    }
    // A 404 means the object is already gone, which is what the delete was for.
    if (item.op == ServerOp::Delete && (Success(status) || status == 404)) {
        now_.objects.erase(href);
        now_.primary.erase(item.date);
        report_.deletedOnServer++;
        return;
    }
    // The change stays here and goes on the next sync; a 412 means the
    // object changed on the server meanwhile, and the next sync brings that
    // change and decides again, never overwriting it.
    keepOldToken_ = true;
    report_.pending++;
    // Only the first failure's message is kept.
    if (report_.error.isEmpty()) {
        report_.error =
            status == 412
                ? QStringLiteral(
                      "заметка на %1 изменилась на сервере во время синхронизации; "
                      "она будет сведена при следующей синхронизации")
                      .arg(item.date.toString(QStringLiteral("dd.MM.yyyy")))
                : QStringLiteral("заметка на %1 не отправлена: %2")
                      .arg(item.date.toString(QStringLiteral("dd.MM.yyyy")), describe(reply));
    }
}

void SyncEngine::complete() {
    if (keepOldToken_) {
        // The changes since the old token are listed again next time; those
        // already known are recognised by their ETags.
        now_.token = old_.token;
    }
    // A sync that changed nothing leaves the file as it is.
    const QString error = now_ == old_ && QFileInfo::exists(statePath_)
                              ? QString()
                              : WriteState(statePath_, now_);
    // A failed state write is reported only when there was no earlier error.
    if (!error.isEmpty() && report_.error.isEmpty()) {
        report_.error = QStringLiteral("состояние синхронизации не записано: %1").arg(error);
    }
    // Any error, even a single write left pending, makes the run not ok, although its other
    // changes were made and saved.
    report_.ok = report_.error.isEmpty();
    report_.requests = client_->requests() - requestsAtStart_;
    running_ = false;
    emit finished(report_);
}

}  // namespace noctiva::sync
