/*
 * Checks how a day's note becomes an iCalendar object and back, and how the three-way merge
 * decides a sync. Each parameter text is built in both the Journal and the Event form, read back
 * exactly together with its date, form and ownership, and then changed in place. Further tests
 * cover the summary and the date line, the reminder flag, another program's all-day journal, a
 * summary used as the text, and objects that are no notes. A table of local, base and server
 * states checks each merge outcome, and checks that carrying it out leaves nothing for the next
 * sync.
 */
#include <gtest/gtest.h>

#include "sync/Merge.h"
#include "sync/NoteObject.h"

#include <ostream>

// Lets gtest print QString values as quoted UTF-8 in failure messages; it sits at global scope,
// where the lookup for QString finds it.
void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}

namespace noctiva::sync {
namespace {

const QDate kDate(2026, 3, 1);

class TextRoundTrip : public testing::TestWithParam<QString> {};

TEST_P(TextRoundTrip, BothFormsGiveTheTextBackExactly) {
    for (const NoteForm form : {NoteForm::Journal, NoteForm::Event}) {
        // The false argument builds the object without a reminder.
        const QByteArray ics = MakeNoteObject(kDate, GetParam(), false, form);
        const auto note = ReadNoteObject(ics);
        ASSERT_TRUE(note) << ics.constData();
        EXPECT_EQ(note->text, GetParam()) << ics.constData();
        EXPECT_EQ(note->date, kDate);
        EXPECT_TRUE(note->ours());
        EXPECT_EQ(note->form, form);
        // A text changed later comes back too, in the same object.
        const auto again = ReadNoteObject(UpdateNoteObject(ics, GetParam() + "!"));
        ASSERT_TRUE(again);
        EXPECT_EQ(again->text, GetParam() + "!");
    }
}

// The texts cover bare LF, CRLF, a lone CR, blank lines, the comma, semicolon and backslash that
// iCalendar escapes, a literal backslash-n, spaces and tabs at the edges, a 300-character line
// ending in a character outside the BMP, and punctuation.
INSTANTIATE_TEST_SUITE_P(
    Texts, TextRoundTrip,
    testing::Values(QStringLiteral("Полнолуние: начать дела"),
                    QStringLiteral("первая строка\nвторая\n\nпосле пустой"),
                    QStringLiteral("строки Windows\r\nвторая\r\n"),
                    QStringLiteral("одинокий\rвозврат и \r\n смесь\n"),
                    QStringLiteral("запятая, точка с запятой; обратная \\ черта \\n не перевод"),
                    QStringLiteral("  пробелы по краям \t табуляция  "),
                    QString(300, QChar(0x0416)) + QStringLiteral("🌕 длинная строка"),
                    QStringLiteral("=;:\"<>&'")));

TEST(NoteObject, SummaryIsTheFirstLineAndTheReminderTravels) {
    // Only the first line of a CRLF text goes into SUMMARY, and kDate is written as the date value
    // 20260301.
    const QByteArray ics = MakeNoteObject(kDate, "заголовок\r\nтело", true, NoteForm::Journal);
    EXPECT_TRUE(ics.contains("SUMMARY:заголовок\r\n")) << ics.constData();
    EXPECT_TRUE(ics.contains("DTSTART;VALUE=DATE:20260301")) << ics.constData();
    EXPECT_TRUE(ReadNoteObject(ics)->reminder);
    EXPECT_FALSE(ReadNoteObject(MakeNoteObject(kDate, "x", false, NoteForm::Journal))->reminder);
}

TEST(NoteObject, AnotherProgramsDayJournalIsANoteAndKeepsItsPropertiesOnChange) {
    const QByteArray foreign =
        "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Other//EN\r\n"
        "BEGIN:VJOURNAL\r\nUID:abc-123@other\r\nDTSTAMP:20260101T000000Z\r\n"
        "DTSTART;VALUE=DATE:20260301\r\nSUMMARY:дневник\r\n"
        "DESCRIPTION:утро\r\nDESCRIPTION:вечер\r\nCATEGORIES:личное\r\n"
        "X-OTHER-THING:keep me\r\nEND:VJOURNAL\r\nEND:VCALENDAR\r\n";
    const auto note = ReadNoteObject(foreign);
    ASSERT_TRUE(note);
    EXPECT_EQ(note->date, kDate);
    // The two DESCRIPTION lines of the foreign journal are joined with "\n"; the SUMMARY line is
    // not part of the text.
    EXPECT_EQ(note->text, "утро\nвечер");
    EXPECT_FALSE(note->ours());

    // Changing another program's object keeps its UID, its categories and a property this code
    // does not know.
    const QByteArray changed = UpdateNoteObject(foreign, "новый текст");
    EXPECT_TRUE(changed.contains("UID:abc-123@other"));
    EXPECT_TRUE(changed.contains("CATEGORIES:личное"));
    EXPECT_TRUE(changed.contains("X-OTHER-THING:keep me"));
    EXPECT_EQ(ReadNoteObject(changed)->text, "новый текст");
}

TEST(NoteObject, AJournalWithOnlyASummaryHasThatAsItsText) {
    const QByteArray ics =
        "BEGIN:VCALENDAR\r\nBEGIN:VJOURNAL\r\nUID:x\r\nDTSTART;VALUE=DATE:20260301\r\n"
        "SUMMARY:только заголовок\r\nEND:VJOURNAL\r\nEND:VCALENDAR\r\n";
    EXPECT_EQ(ReadNoteObject(ics)->text, "только заголовок");
}

// Rejected: an event, a journal with a time of day, a repeating journal, a task, text that is no
// calendar, and an empty string. UpdateNoteObject returns nothing for each of them.
TEST(NoteObject, OtherObjectsAreNoNotes) {
    const char* const others[] = {
        // a meeting
        "BEGIN:VCALENDAR\r\nBEGIN:VEVENT\r\nUID:m\r\nDTSTART;VALUE=DATE:20260301\r\n"
        "SUMMARY:встреча\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n",
        // a journal with a time of day
        "BEGIN:VCALENDAR\r\nBEGIN:VJOURNAL\r\nUID:t\r\nDTSTART:20260301T100000Z\r\n"
        "DESCRIPTION:x\r\nEND:VJOURNAL\r\nEND:VCALENDAR\r\n",
        // a repeating journal
        "BEGIN:VCALENDAR\r\nBEGIN:VJOURNAL\r\nUID:r\r\nDTSTART;VALUE=DATE:20260301\r\n"
        "RRULE:FREQ=DAILY\r\nDESCRIPTION:x\r\nEND:VJOURNAL\r\nEND:VCALENDAR\r\n",
        // a task, and text that is no calendar
        "BEGIN:VCALENDAR\r\nBEGIN:VTODO\r\nUID:d\r\nDTSTART;VALUE=DATE:20260301\r\n"
        "END:VTODO\r\nEND:VCALENDAR\r\n",
        "not a calendar at all",
        "",
    };
    for (const char* ics : others) {
        EXPECT_FALSE(ReadNoteObject(ics)) << ics;
        EXPECT_TRUE(UpdateNoteObject(ics, "x").isEmpty()) << ics;
    }
}

// local, base and server are the three texts, where nullopt means absent. newLocal is what the
// local side must become (nullopt: left alone), op is what the server gets, synced is the text
// both sides hold afterwards, and conflict is the kind reported.
struct MergeCase {
    const char* name;
    std::optional<QString> local, base, server;
    std::optional<QString> newLocal;
    ServerOp op;
    std::optional<QString> synced;
    ConflictKind conflict;
};

TEST(Merge, EveryCombinationKeepsEveryText) {
    const QString a = "старый", l = "здесь", s = "там";
    // The conflict text: the local text, kConflictLine and the server text on separate lines, so
    // neither side's words are lost.
    const QString both = l + "\n" + QString(kConflictLine) + "\n" + s;
    const std::optional<QString> none;
    // For example "changed here" has base and server at a, local at l, so l is put to the server
    // and becomes the synced text.
    const MergeCase cases[] = {
        {"unchanged", a, a, a, none, ServerOp::None, a, ConflictKind::None},
        {"nothing anywhere", none, a, none, none, ServerOp::None, none, ConflictKind::None},
        {"new here", l, none, none, none, ServerOp::Put, l, ConflictKind::None},
        {"new there", none, none, s, s, ServerOp::None, s, ConflictKind::None},
        {"new on both, same", l, none, l, none, ServerOp::None, l, ConflictKind::None},
        {"new on both, different", l, none, s, both, ServerOp::Put, both,
         ConflictKind::BothChanged},
        {"changed here", l, a, a, none, ServerOp::Put, l, ConflictKind::None},
        {"changed there", a, a, s, s, ServerOp::None, s, ConflictKind::None},
        {"deleted here", none, a, a, none, ServerOp::Delete, none, ConflictKind::None},
        {"deleted there", a, a, none, QString(), ServerOp::None, none, ConflictKind::None},
        {"changed on both", l, a, s, both, ServerOp::Put, both, ConflictKind::BothChanged},
        {"changed on both alike", l, a, l, none, ServerOp::None, l, ConflictKind::None},
        {"deleted here, changed there", none, a, s, s, ServerOp::None, s,
         ConflictKind::DeletedHereChangedThere},
        {"deleted there, changed here", l, a, none, none, ServerOp::Put, l,
         ConflictKind::DeletedThereChangedHere},
    };
    for (const MergeCase& c : cases) {
        const Decision d = Decide({c.local, c.base, c.server});
        EXPECT_EQ(d.local, c.newLocal) << c.name;
        EXPECT_EQ(d.server, c.op) << c.name;
        EXPECT_EQ(d.synced, c.synced) << c.name;
        EXPECT_EQ(d.conflict, c.conflict) << c.name;
        if (d.server == ServerOp::Put) {
            // On a Put the uploaded text is exactly the synced text.
            EXPECT_EQ(d.upload, *c.synced) << c.name;
        }
        // Once carried out, both sides agree: the next sync has nothing to do.
        if (d.server != ServerOp::None || d.local) {
            // The synced text is given as local, base and server at once; this must lead to no
            // server operation and no local change.
            const Decision next = Decide({d.synced, d.synced, d.synced});
            EXPECT_EQ(next.server, ServerOp::None) << c.name;
            EXPECT_FALSE(next.local) << c.name;
        }
    }
}

}  // namespace
}  // namespace noctiva::sync
