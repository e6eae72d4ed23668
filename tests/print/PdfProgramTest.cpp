// noctiva-moon pdf, read from outside with poppler-utils: the pages, their
// size and title, the fonts, and the text of each cell against what
// `noctiva-moon month` gives for the same month.

#include <gtest/gtest.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QPageLayout>
#include <QPageSize>
#include <QTemporaryDir>
#include <algorithm>
#include <nlohmann/json.hpp>
#include <regex>
#include <string>
#include <vector>

#include "ShellCommand.h"
#include "core/Zodiac.h"
#include "notes/NoteStore.h"
#include "platform/SettingsStore.h"
#include "print/PagePainter.h"

namespace {

using Outcome = noctiva::tools::Command;

// Runs a shell command line. The tests check its status and out, and out holds stderr too wherever
// a command adds 2>&1.
Outcome Shell(const std::string& command) {
    return noctiva::tools::RunCommand(command);
}

// Single quotes keep a temporary path as one shell word even if it has spaces.
std::string Quoted(const QString& s) {
    return "'" + s.toStdString() + "'";
}

// A settings folder of the window's with notes, and the tool run with it.
class PdfProgram : public ::testing::Test {
  protected:
    // Every test writes its settings and PDFs into home_, so it must exist.
    void SetUp() override { ASSERT_TRUE(home_.isValid()); }

    void AddNote(int year, int month, int day, const QString& text) {
        // The note goes into the ini file the tool reads under XDG_CONFIG_HOME, because Tool
        // points that variable at home_.
        noctiva::platform::SettingsStore settings(home_.filePath("Tarvel_Programming/Noctiva.ini"));
        noctiva::notes::NoteStore notes(settings);
        // WriteNote takes the day as the serial number that SerialFromCivil makes from the date.
        ASSERT_TRUE(notes.WriteNote(noctiva::core::SerialFromCivil(year, month, day), text));
    }

    Outcome Tool(const std::string& args) {
        // NOCTIVA_MOON_PATH is a string literal that the compiler joins to the quotes around it. A
        // fixed --utc-offset of 180 makes the results independent of the machine's time zone, and
        // 2>&1 puts errors into out.
        return Shell("XDG_CONFIG_HOME=" + Quoted(home_.path()) +
                     " '" NOCTIVA_MOON_PATH "' --utc-offset 180 " + args + " 2>&1");
    }

    QString Path(const char* name) const { return home_.filePath(name); }

    // This is the settings home for every run of Tool, and the folder where the PDFs are written.
    QTemporaryDir home_;
};

// A word's box in points, as pdftotext -bbox reports it, with y growing downward like the page
// layout used by CellInPoints.
struct Word {
    double x0, y0, x1, y1;
    std::string text;
};

// Every word of page 1 with its box in points (pdftotext -bbox).
std::vector<Word> WordsOf(const QString& pdf) {
    // Reads only page 1 and sends the text to standard output (-). The word elements are then
    // picked out with a regular expression.
    const Outcome r = Shell("pdftotext -bbox -f 1 -l 1 " + Quoted(pdf) + " -");
    std::vector<Word> words;
    static const std::regex word(
        R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re");
    for (auto it = std::sregex_iterator(r.out.begin(), r.out.end(), word);
         it != std::sregex_iterator(); ++it) {
        // The five groups are xMin, yMin, xMax, yMax and the word itself.
        words.push_back({std::stod((*it)[1]), std::stod((*it)[2]), std::stod((*it)[3]),
                         std::stod((*it)[4]), (*it)[5]});
    }
    return words;
}

// Cell i of a month page of A4 landscape, in points.
QRectF CellInPoints(int cell) {
    // With zero margins, the logical page covers the whole landscape sheet.
    const QPageLayout a4(QPageSize(QPageSize::A4), QPageLayout::Landscape, QMarginsF());
    const QRectF r = noctiva::print::MonthCellRect(noctiva::print::LogicalPage(a4), cell);
    // MonthCellRect works in logical units, and dividing by 10 turns them into points, so one unit
    // is a tenth of a point.
    return QRectF(r.x() / 10, r.y() / 10, r.width() / 10, r.height() / 10);
}

// The words of a cell, each between spaces: " 3 14/15 Дева ".
std::string CellText(const std::vector<Word>& words, int cell) {
    const QRectF box = CellInPoints(cell);
    // The spaces at both ends let a search for " 3 " match day 3 but not 13 or 23.
    std::string text = " ";
    for (const Word& w : words) {
        // The middle of a word's box decides which cell the word belongs to.
        if (box.contains(QPointF((w.x0 + w.x1) / 2, (w.y0 + w.y1) / 2))) {
            text += w.text + " ";
        }
    }
    return text;
}

// Gives the text after "key:" on a line of pdfinfo output, without the leading blanks, or an empty
// string when no line has that key.
std::string Field(const std::string& info, const std::string& key) {
    const std::regex line("(^|\n)" + key + R"(:\s*([^\n]*))");
    std::smatch m;
    return std::regex_search(info, m, line) ? m[2].str() : std::string();
}

// The note is long enough that cell 3 cannot hold all of it, which the test checks by finding the
// ellipsis.
const QString kLongNote = QStringLiteral(
    "Посадить рассаду томатов и перца, полить розы, позвонить агроному насчёт удобрений, "
    "забрать семена у соседки, проверить теплицу и купить новые горшки для цветов на балкон");

TEST_F(PdfProgram, MonthPageShowsTheGridsValuesInsideTheirCells) {
    struct Case {
        int year, month;
        const char* rule;
    };
    // March 2026 holds a total lunar eclipse; December 2026 by moonrise.
    for (const Case& c : {Case{2026, 3, "age"}, Case{2026, 12, "moonrise"}}) {
        SCOPED_TRACE(std::to_string(c.year) + "-" + std::to_string(c.month) + " " + c.rule);
        // Both rounds put the note on day 3, in the same ini file.
        AddNote(c.year, c.month, 3, kLongNote);
        // The pdf and --json month commands share these options, so both describe the same month,
        // place and lunar-day rule.
        const std::string common = " --year " + std::to_string(c.year) + " --month " +
                                   std::to_string(c.month) +
                                   " --lat 55.7558 --lon 37.6173 --lunar-day " + c.rule;
        const QString pdf = Path("month.pdf");
        // Both rounds write to the same path, and the second overwrites the first.
        const Outcome made = Tool("pdf" + common + " --output " + Quoted(pdf));
        ASSERT_EQ(made.status, 0) << made.out;

        const std::string info = Shell("pdfinfo " + Quoted(pdf)).out;
        EXPECT_EQ(Field(info, "Pages"), "1");
        // rfind with position 0 is a starts-with test, so anything pdfinfo prints after the size
        // is allowed.
        EXPECT_EQ(Field(info, "Page size").rfind("842 x 595 pts (A4)", 0), 0u) << info;
        EXPECT_EQ(Field(info, "Title"),
                  "Луна — " + noctiva::core::MonthName(c.month) + " " + std::to_string(c.year));
        EXPECT_EQ(Field(info, "Creator"), "Noctiva");

        // Every font embedded, each with its Unicode map, so the text can be found.
        const std::string fonts = Shell("pdffonts " + Quoted(pdf)).out;
        std::smatch m;
        // Matches each pdffonts row after the header. Groups 2, 3 and 4 are the emb, sub and uni
        // columns, followed by the object and generation numbers.
        const std::regex row(R"(\n(\S+)\s+.*\s(yes|no)\s+(yes|no)\s+(yes|no)\s+\d+\s+\d+)");
        int rows = 0;
        for (auto it = std::sregex_iterator(fonts.begin(), fonts.end(), row);
             it != std::sregex_iterator(); ++it, ++rows) {
            EXPECT_EQ((*it)[2], "yes") << (*it)[1] << " not embedded";
            EXPECT_EQ((*it)[4], "yes") << (*it)[1] << " without Unicode";
        }
        // Requires at least one row, so a change in the pdffonts format cannot let the checks pass
        // over zero rows.
        EXPECT_GT(rows, 0) << fonts;

        const Outcome month = Tool("--json month" + common);
        ASSERT_EQ(month.status, 0) << month.out;
        // The JSON grid is the reference. It has 42 cells, day 0 marks an empty cell, and each
        // cell has a moon_days string and a list of sign numbers.
        const auto grid = nlohmann::json::parse(month.out);
        const std::vector<Word> words = WordsOf(pdf);
        const std::string all = Shell("pdftotext -layout " + Quoted(pdf) + " -").out;
        EXPECT_NE(all.find(noctiva::core::MonthName(c.month) + " " + std::to_string(c.year)),
                  std::string::npos);
        for (int i = 0; i < 42; ++i) {
            const auto& cell = grid["cells"][static_cast<size_t>(i)];
            const std::string text = CellText(words, i);
            SCOPED_TRACE("cell " + std::to_string(i) + ": " + text);
            const int day = cell["day"];
            if (day == 0) {
                // An empty cell holds no words, so its text is only the leading space.
                EXPECT_EQ(text, " ");
                continue;
            }
            EXPECT_NE(text.find(" " + std::to_string(day) + " "), std::string::npos);
            EXPECT_NE(text.find(" " + cell["moon_days"].get<std::string>() + " "),
                      std::string::npos);
            for (int sign : cell["signs"]) {
                EXPECT_NE(text.find(noctiva::core::SignName(sign)), std::string::npos);
            }
            if (day == 3) {
                // The note where there is room, cut with "…" where there is not.
                EXPECT_NE(text.find("Посадить рассаду"), std::string::npos);
                // A "…" followed by a space shows that the note was cut inside the cell.
                EXPECT_NE(text.find("… "), std::string::npos);
            }
        }
        // Nothing is laid out beyond its cell: a word whose middle lies in a
        // cell lies wholly in it.
        for (const Word& w : words) {
            for (int i = 0; i < 42; ++i) {
                // Half a point of slack around each cell allows for rounding in the boxes
                // pdftotext reports.
                const QRectF box = CellInPoints(i).adjusted(-0.5, -0.5, 0.5, 0.5);
                if (box.contains(QPointF((w.x0 + w.x1) / 2, (w.y0 + w.y1) / 2))) {
                    EXPECT_TRUE(box.contains(QRectF(QPointF(w.x0, w.y0), QPointF(w.x1, w.y1))))
                        << "'" << w.text << "' crosses the edge of cell " << i;
                }
            }
        }
    }
}

TEST_F(PdfProgram, YearHasAnOverviewAndTwelveMonthsOnLetter) {
    const QString pdf = Path("year.pdf");
    // The year command gets no --month, and letter paper is asked for instead of the A4 used for
    // the month.
    const Outcome made = Tool("pdf --year 2027 --paper letter --output " + Quoted(pdf));
    ASSERT_EQ(made.status, 0) << made.out;
    const std::string info = Shell("pdfinfo " + Quoted(pdf)).out;
    // Thirteen pages: an overview and then one page per month.
    EXPECT_EQ(Field(info, "Pages"), "13");
    EXPECT_EQ(Field(info, "Page size").rfind("792 x 612 pts (letter)", 0), 0u) << info;
    EXPECT_EQ(Field(info, "Title"), "Луна — 2027");
    const std::string overview = Shell("pdftotext -f 1 -l 1 " + Quoted(pdf) + " -").out;
    for (int m = 1; m <= 12; ++m) {
        EXPECT_NE(overview.find(noctiva::core::MonthName(m)), std::string::npos) << m;
    }
    EXPECT_NE(overview.find("Полнолуние"), std::string::npos);
    // Page 13 must be December, so the months follow the overview in order.
    const std::string december = Shell("pdftotext -f 13 -l 13 " + Quoted(pdf) + " -").out;
    EXPECT_NE(december.find("Декабрь 2027"), std::string::npos);
}

TEST_F(PdfProgram, BadInputExitsTwoAndWritesNothing) {
    const QString pdf = Path("bad.pdf");
    // Each line must be refused as bad input: a month past 12, an unknown paper, no --output, and
    // a year the tool does not accept.
    for (const std::string& args :
         {"pdf --year 2026 --month 13 --output " + Quoted(pdf),
          "pdf --year 2026 --paper a5 --output " + Quoted(pdf), std::string("pdf --year 2026"),
          "pdf --year 1899 --output " + Quoted(pdf)}) {
        const Outcome r = Tool(args);
        EXPECT_EQ(r.status, 2) << args << ": " << r.out;
        // Exactly one line of output, meaning a single error message and nothing else.
        EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 1) << r.out;
        EXPECT_FALSE(QFile::exists(pdf)) << args;
    }
}

// A folder the tool may not write to: exit 1, and the old file stays as it was.
TEST_F(PdfProgram, FailedWriteExitsOneAndKeepsTheOldFile) {
    const QString folder = Path("locked");
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString pdf = folder + "/old.pdf";
    {
        QFile old(pdf);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old");
    }
    // No one may write to the folder, so the tool can create no file in it, and the old file
    // cannot be replaced.
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner | QFile::ReadOther |
                                      QFile::ExeOther | QFile::ReadGroup | QFile::ExeGroup);
    // Others keep read and search rights on home_, so a run as uid 65534 can still reach the
    // folder.
    QFile::setPermissions(home_.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                            QFile::ReadOther | QFile::ExeOther);
    std::string as;
    if (geteuid() == 0) {
        // Permissions do not stop root: the tool runs as nobody.
        if (Shell("setpriv --reuid=65534 --regid=65534 --clear-groups true").status != 0) {
            GTEST_SKIP() << "cannot run as nobody here";
        }
        as = "HOME=/tmp setpriv --reuid=65534 --regid=65534 --clear-groups ";
    }
    // Unlike Tool, this run sets neither XDG_CONFIG_HOME nor --utc-offset, and it may run as uid
    // 65534.
    const Outcome r = Shell(as + "'" NOCTIVA_MOON_PATH "' pdf --year 2026 --month 5 --output " +
                            Quoted(pdf) + " 2>&1");
    EXPECT_EQ(r.status, 1) << r.out;
    EXPECT_NE(r.out.find("cannot write"), std::string::npos) << r.out;
    QFile old(pdf);
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), "old");
    // Only old.pdf is left, with no partial or extra file beside it.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden).size(), 1);
}

}  // namespace
