#pragma once
// A date's note as a calendar object resource: a day journal (VJOURNAL with a
// date-only DTSTART, the text as DESCRIPTION, the first line as SUMMARY), or,
// in a collection that takes no journals, an all-day transparent event marked
// as a note by a property of ours.

#include <QByteArray>
#include <QDate>
#include <QString>

#include <optional>

namespace noctiva::sync {

// The UID of this program's object for a date: two computers that write a
// note for the same day meet as one object.
QString NoteUid(QDate date);

enum class NoteForm { Journal, Event };

struct NoteObject {
    QDate date;
    QString text;
    bool reminder = false;  // the note's reminder flag, a property of ours
    QString uid;
    NoteForm form = NoteForm::Journal;
    // The UID is the one this program gives the date.
    bool ours() const { return uid == NoteUid(date); }
};

// The note an object holds: a journal of one date (no recurrence) or an event
// marked as our note. Anything else (meetings, tasks, journals with a time,
// text that libical cannot read) gives nothing and is left alone. Several
// DESCRIPTIONs of a journal are joined by line breaks; a journal with only a
// SUMMARY has that as its text.
std::optional<NoteObject> ReadNoteObject(const QByteArray& ics);

// A new object for a note, in the given form, under NoteUid(date).
QByteArray MakeNoteObject(QDate date, const QString& text, bool reminder, NoteForm form);

// The object `ics` with its text replaced: DESCRIPTION and SUMMARY change,
// every other property (also other programs' own) stays. Empty when `ics`
// holds no note.
QByteArray UpdateNoteObject(const QByteArray& ics, const QString& text);

}  // namespace noctiva::sync
