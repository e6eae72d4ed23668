/*
 * Reads and writes one date's note as an iCalendar object through libical. Parse turns the bytes
 * into a component tree owned by a unique_ptr, and NoteComponent finds the note in it. SetText
 * replaces the text properties and, when libical could not keep the text exactly, adds a base64
 * copy that ReadNoteObject prefers while it still matches. MakeNoteObject builds a new calendar,
 * UpdateNoteObject edits an existing one in place while keeping its other properties and
 * components, and both end in Serialize.
 */
#include "sync/NoteObject.h"

#include <libical/ical.h>

#include <QRegularExpression>
#include <QStringList>

#include <memory>

namespace noctiva::sync {

namespace {

// Marks an event as a note of this program.
constexpr const char* kNoteMarker = "X-NOCTIVA-NOTE";
// The reminder flag of a note.
constexpr const char* kReminder = "X-NOCTIVA-REMINDER";

// icalcomponent_free also frees the contained components, so one Component owns a whole parsed
// calendar.
struct ComponentFree {
    void operator()(icalcomponent* c) const { icalcomponent_free(c); }
};
using Component = std::unique_ptr<icalcomponent, ComponentFree>;

QByteArray Serialize(icalcomponent* c) {
    // The _r variant returns a buffer the caller owns; it is freed below once copied. A null
    // result gives an empty array.
    char* text = icalcomponent_as_ical_string_r(c);
    if (text == nullptr) {
        return {};
    }
    QByteArray s(text);
    icalmemory_free_buffer(text);
    return s;
}

// ics.constData() is NUL-terminated, which the string parser needs.
Component Parse(const QByteArray& ics) {
    // libical reports a parse error through a global error code and keeps
    // going; a component it could not make is simply absent.
    return Component(icalparser_parse_string(ics.constData()));
}

// The note component inside a calendar (or the component itself).
icalcomponent* NoteComponent(icalcomponent* root, NoteForm* form) {
    // Nothing was parsed, so there is no note.
    if (root == nullptr) {
        return nullptr;
    }
    // A note is a VJOURNAL or VEVENT that neither recurs nor overrides a recurrence and whose
    // DTSTART is a date without a time. A journal needs nothing more; an event must also carry the
    // X-NOCTIVA-NOTE marker, whatever its value.
    const auto isNote = [](icalcomponent* c) -> std::optional<NoteForm> {
        const icalcomponent_kind kind = icalcomponent_isa(c);
        if (kind != ICAL_VJOURNAL_COMPONENT && kind != ICAL_VEVENT_COMPONENT) {
            return std::nullopt;
        }
        if (icalcomponent_get_first_property(c, ICAL_RRULE_PROPERTY) != nullptr ||
            icalcomponent_get_first_property(c, ICAL_RECURRENCEID_PROPERTY) != nullptr) {
            return std::nullopt;
        }
        icalproperty* start = icalcomponent_get_first_property(c, ICAL_DTSTART_PROPERTY);
        if (start == nullptr || !icalproperty_get_dtstart(start).is_date) {
            return std::nullopt;
        }
        if (kind == ICAL_VJOURNAL_COMPONENT) {
            return NoteForm::Journal;
        }
        for (icalproperty* p = icalcomponent_get_first_property(c, ICAL_X_PROPERTY); p;
             p = icalcomponent_get_next_property(c, ICAL_X_PROPERTY)) {
            // qstricmp compares X names without regard to case, so x-noctiva-note matches too.
            if (qstricmp(icalproperty_get_x_name(p), kNoteMarker) == 0) {
                return NoteForm::Event;
            }
        }
        return std::nullopt;
    };
    // A bare VJOURNAL or VEVENT, without a surrounding VCALENDAR, is tested itself.
    if (icalcomponent_isa(root) != ICAL_VCALENDAR_COMPONENT) {
        if (auto f = isNote(root)) {
            *form = *f;
            return root;
        }
        return nullptr;
    }
    // One object resource holds one note; a resource with two of them (not
    // valid CalDAV) is read by its first.
    for (icalcomponent* c = icalcomponent_get_first_component(root, ICAL_ANY_COMPONENT); c;
         c = icalcomponent_get_next_component(root, ICAL_ANY_COMPONENT)) {
        if (auto f = isNote(c)) {
            *form = *f;
            // The pointer is into root's tree and stays valid as long as root's Component lives.
            return c;
        }
    }
    return nullptr;
}

// Returns the value of the first X property with that name; an absent property and an empty value
// both give "".
QString XValue(icalcomponent* c, const char* name) {
    for (icalproperty* p = icalcomponent_get_first_property(c, ICAL_X_PROPERTY); p;
         p = icalcomponent_get_next_property(c, ICAL_X_PROPERTY)) {
        if (qstricmp(icalproperty_get_x_name(p), name) == 0) {
            return QString::fromUtf8(icalproperty_get_x(p));
        }
    }
    return {};
}

void RemoveAll(icalcomponent* c, icalproperty_kind kind) {
    // Asks for the first property again each time, so removing one never disturbs a walk.
    while (icalproperty* p = icalcomponent_get_first_property(c, kind)) {
        icalcomponent_remove_property(c, p);
        icalproperty_free(p);
    }
}

// libical drops carriage returns and the spaces around a value. Such a text
// is written with bare line feeds, and its exact form goes beside it (base64
// of its UTF-8) so that it comes back as it was; a program that changes the
// DESCRIPTION without knowing of the copy makes the copy stale, and the
// DESCRIPTION wins.
constexpr const char* kExactText = "X-NOCTIVA-TEXT";

// CR LF is replaced before a lone CR; the other order would turn each CR LF into two line feeds.
// "a\r\nb\rc" becomes "a\nb\nc".
QByteArray ToIcalText(const QString& text) {
    QString t = text;
    t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return t.toUtf8();
}

QString FromIcalText(const char* raw) {
    return QString::fromUtf8(raw);
}

// Returns the text up to the first CR or LF: "Купить\nхлеб" gives "Купить", and a text without a
// break comes back whole.
QString FirstLine(const QString& text) {
    const qsizetype end = text.indexOf(QRegularExpression(QStringLiteral("[\r\n]")));
    return end < 0 ? text : text.left(end);
}

void RemoveX(icalcomponent* c, const char* name) {
    icalproperty* p = icalcomponent_get_first_property(c, ICAL_X_PROPERTY);
    while (p != nullptr) {
        // The next property is taken before p is removed and freed, so the walk goes on from a
        // live property.
        icalproperty* next = icalcomponent_get_next_property(c, ICAL_X_PROPERTY);
        if (qstricmp(icalproperty_get_x_name(p), name) == 0) {
            icalcomponent_remove_property(c, p);
            icalproperty_free(p);
        }
        p = next;
    }
}

void SetText(icalcomponent* c, const QString& text) {
    RemoveAll(c, ICAL_DESCRIPTION_PROPERTY);
    RemoveAll(c, ICAL_SUMMARY_PROPERTY);
    RemoveX(c, kExactText);
    // The copy is added only when the text has a CR or blanks at either end, as in " x" or "x\n".
    // Any older copy was removed above, so a text that needs no copy loses it.
    if (text.contains(QLatin1Char('\r')) || text.trimmed() != text) {
        icalproperty* p = icalproperty_new_x(text.toUtf8().toBase64().constData());
        icalproperty_set_x_name(p, kExactText);
        icalcomponent_add_property(c, p);
    }
    // DESCRIPTION holds the whole text and SUMMARY its first line, both with LF breaks.
    icalcomponent_add_property(c, icalproperty_new_description(ToIcalText(text).constData()));
    icalcomponent_add_property(c,
                               icalproperty_new_summary(ToIcalText(FirstLine(text)).constData()));
}

icaltimetype DateOf(QDate date) {
    // icaltime_null_date marks the value as a date, so DTSTART and DTEND are written as dates
    // without a time.
    icaltimetype t = icaltime_null_date();
    t.year = date.year();
    t.month = date.month();
    t.day = date.day();
    return t;
}

}  // namespace

QString NoteUid(QDate date) {
    // The date follows the fixed prefix as eight digits (year, month, day), so the UID depends on
    // the date alone.
    return QStringLiteral("noctiva-note-%1").arg(date.toString(QStringLiteral("yyyyMMdd")));
}

std::optional<NoteObject> ReadNoteObject(const QByteArray& ics) {
    const Component root = Parse(ics);
    NoteForm form = NoteForm::Journal;
    // form keeps its Journal default only until NoteComponent sets it for the component it finds.
    icalcomponent* c = NoteComponent(root.get(), &form);
    if (c == nullptr) {
        return std::nullopt;
    }
    NoteObject note;
    note.form = form;
    const icaltimetype start = icalcomponent_get_dtstart(c);
    // Year, month and day come from DTSTART; a zero or out-of-range part makes an invalid QDate,
    // and then there is no note.
    note.date = QDate(start.year, start.month, start.day);
    if (!note.date.isValid()) {
        return std::nullopt;
    }
    note.uid = QString::fromUtf8(icalcomponent_get_uid(c));
    QStringList parts;
    for (icalproperty* p = icalcomponent_get_first_property(c, ICAL_DESCRIPTION_PROPERTY); p;
         p = icalcomponent_get_next_property(c, ICAL_DESCRIPTION_PROPERTY)) {
        parts << FromIcalText(icalproperty_get_description(p));
    }
    // The SUMMARY stands in only when there is no DESCRIPTION at all.
    if (parts.isEmpty()) {
        if (icalproperty* s = icalcomponent_get_first_property(c, ICAL_SUMMARY_PROPERTY)) {
            parts << FromIcalText(icalproperty_get_summary(s));
        }
    }
    // Several DESCRIPTIONs become one text: "a" and "b" give "a\nb".
    note.text = parts.join(QLatin1Char('\n'));
    const QString exact = XValue(c, kExactText);
    if (!exact.isEmpty()) {
        const QString original = QString::fromUtf8(QByteArray::fromBase64(exact.toLatin1()));
        // The copy wins only while its LF form matches the DESCRIPTION text, ignoring blanks at
        // the ends. A DESCRIPTION that another program edited no longer matches and is taken as
        // read.
        if (QString::fromUtf8(ToIcalText(original)).trimmed() == note.text.trimmed()) {
            note.text = original;
        }
    }
    const QString reminder = XValue(c, kReminder);
    // Only the value "TRUE", in any case, sets the flag; an absent property or any other value
    // leaves it off.
    note.reminder = reminder.compare(QLatin1String("TRUE"), Qt::CaseInsensitive) == 0;
    return note;
}

QByteArray MakeNoteObject(QDate date, const QString& text, bool reminder, NoteForm form) {
    // cal owns everything added below; when it goes out of scope after Serialize, the whole tree
    // is freed.
    Component cal(icalcomponent_new(ICAL_VCALENDAR_COMPONENT));
    icalcomponent_add_property(cal.get(), icalproperty_new_version("2.0"));
    icalcomponent_add_property(cal.get(), icalproperty_new_prodid("-//Noctiva//Notes//RU"));
    icalcomponent* c = icalcomponent_new(form == NoteForm::Journal ? ICAL_VJOURNAL_COMPONENT
                                                                   : ICAL_VEVENT_COMPONENT);
    icalcomponent_add_property(c, icalproperty_new_uid(NoteUid(date).toUtf8().constData()));
    // DTSTAMP is the current UTC time at the moment of writing.
    icalcomponent_add_property(
        c,
        icalproperty_new_dtstamp(icaltime_current_time_with_zone(icaltimezone_get_utc_timezone())));
    icalcomponent_add_property(c, icalproperty_new_dtstart(DateOf(date)));
    if (form == NoteForm::Event) {
        // An all-day event ends at the start of the next day, because DTEND is exclusive;
        // TRANSPARENT keeps the note from marking the day as busy.
        icalcomponent_add_property(c, icalproperty_new_dtend(DateOf(date.addDays(1))));
        icalcomponent_add_property(c, icalproperty_new_transp(ICAL_TRANSP_TRANSPARENT));
        icalproperty* marker = icalproperty_new_x("TRUE");
        icalproperty_set_x_name(marker, kNoteMarker);
        icalcomponent_add_property(c, marker);
    }
    if (reminder) {
        icalproperty* p = icalproperty_new_x("TRUE");
        icalproperty_set_x_name(p, kReminder);
        icalcomponent_add_property(c, p);
    }
    SetText(c, text);
    // From here on, c belongs to cal and is freed with it.
    icalcomponent_add_component(cal.get(), c);
    return Serialize(cal.get());
}

QByteArray UpdateNoteObject(const QByteArray& ics, const QString& text) {
    const Component root = Parse(ics);
    NoteForm form = NoteForm::Journal;
    icalcomponent* c = NoteComponent(root.get(), &form);
    if (c == nullptr) {
        return {};
    }
    // Only the text properties of the note component change; UID, DTSTART, the marker, the
    // reminder and anything else stay.
    SetText(c, text);
    // The old DTSTAMP is removed so that the new one replaces it instead of being added beside it.
    RemoveAll(c, ICAL_DTSTAMP_PROPERTY);
    icalcomponent_add_property(
        c,
        icalproperty_new_dtstamp(icaltime_current_time_with_zone(icaltimezone_get_utc_timezone())));
    // The whole root is written back, so the object's other components stay too.
    return Serialize(root.get());
}

}  // namespace noctiva::sync
