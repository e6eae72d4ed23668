// What a package page may bring into the view: the references taken out of
// it, the cost the view would have, and the pages left out past the limits.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <tuple>

#include "ZipFixtures.h"
#include "core/Report.h"
#include "core/TimeBase.h"
#include "core/Zodiac.h"
#include "descriptions/PackageReader.h"
#include "descriptions/Packages.h"
#include "descriptions/PageGuard.h"
#include "descriptions/PageText.h"

namespace noctiva::descriptions {
namespace {

using testing::MakeZip;
using testing::TempFolder;

std::string Repeat(std::string_view s, size_t n) {
    std::string out;
    out.reserve(s.size() * n);
    for (size_t i = 0; i < n; ++i) {
        out += s;
    }
    return out;
}

TEST(WithoutReferences, TakesOutWhatTheViewWouldLoad) {
    const struct {
        std::string in;
        std::string out;
    } cases[] = {
        // Images, style sheets and embedded objects go, their text stays.
        {"<p>a<img src=\"/dev/zero\">b</p>", "<p>ab</p>"},
        {"a<IMG SRC=x WIDTH=5>b", "ab"},
        {"a< \timg src=x>b", "ab"},  // the view's parser allows spaces after "<"
        {"<link rel=\"stylesheet\" type=\"text/css\" href=\"/tmp/c.css\">x", "x"},
        {"<object data=\"/etc/passwd\">fallback</object>", "fallback</object>"},
        {"<iframe src=x></iframe><embed src=x><applet code=x></applet><base href=x>",
         "</iframe></applet>"},
        // Attributes that name a resource go; the others stay, in their order.
        {"<body background=\"/etc/passwd\" bgcolor=\"#fff\">", "<body bgcolor=\"#fff\">"},
        {"<table width=\"100%\" background='x' border=0>", "<table width=\"100%\" border=0>"},
        {"<td background=x>", "<td>"},
        {"<td BACKGROUND = x align=center/>", "<td align=center />"},
        {"<p style background==\"a>b\">c", "<p style>b\">c"},  // the rest up to ">" goes
        {"<a href=\"file:///etc/passwd\">a</a>", "<a>a</a>"},
        {"<a href=\"#top\">a</a><a name=\"top\">", "<a href=\"#top\">a</a><a name=\"top\">"},
        {"<a href=\"#&#47;etc\">a</a>", "<a>a</a>"},
        // Style that could name a resource goes, whatever its spelling.
        {"<p style=\"background-image: url(/etc/passwd)\">x</p>", "<p>x</p>"},
        {"<p style=\"color: red; background: URL ( x )\" align=left>", "<p align=left>"},
        {"<p style=\"background: u&#114;l(x)\">", "<p>"},
        {"<p style='background: u\\72l(x)'>", "<p>"},
        {"<style>@import \"c.css\"; p { color: red }</style><p>x", "<p>x"},
        {"<style>p { background: url(x) }</style></style>", "</style>"},
        {"<style>p { background: url(x) }<!-- c --></style>x", "x"},
        {"<style>@im<!-- -->port url(x);</style>", ""},  // the parser drops the comment
        {"<style>p{color:red}", ""},  // open to the end: the next page would join it
        {"<style>@im<img src=x>port url(y);</b>", "</b>"},  // text joins where a tag went
        {"<style>x</style><style>@imp<IMG>ort url(x);</style>]", "<style>x</style>]"},
        {"<style>x<style>@import url(x);</style>]", "]"},  // the first would run on
        // Names the parser would decode or unquote: the whole tag goes.
        {"a<&#105;mg src=x>b", "ab"},
        {"a<\"img\" src=x>b", "ab"},
        {"<td \"background\"=x>y", "y"},
        {"<td b&#97;ckground=x>y", "y"},
        {"</&#98;>x", "x"},
        // Nothing is left open at the end of the page.
        {"text <td background=x", "text "},
        {"text <!-- comment", "text "},
        {"<p title=\"open", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(WithoutReferences(c.in), c.out) << c.in;
        EXPECT_EQ(WithoutReferences(c.out), c.out) << "again: " << c.in;
    }
}

TEST(WithoutReferences, LeavesPagesWithoutReferencesByteForByte) {
    const std::string kept[] = {
        "<p style=\"font-size: 8pt\"><b><font size=\"2\" color=\"#2E3A6B\">\xc4\xe5\xed\xfc"
        "</font></b></p>\r\n",
        "<style><!-- p.MsoNormal { margin: 0; font-family: Tahoma } --></style>",
        "<table border=\"1\" cellspacing=\"0\"><tr><td colspan=\"2\" bgcolor=\"#E7E9F1\">x</td>"
        "</tr></table><hr><br>",
        "<p title=\"a>b\">x</p> a < b, c > d &amp; &nbsp;",  // the parser reads "< b, c >" as a tag
        "<p/src=x>",  // a tag named "p/src", which loads nothing
    };
    for (const std::string& page : kept) {
        EXPECT_EQ(WithoutReferences(page), page);
    }
}

// The pages the program ships compose byte for byte as they did before the
// guard: nothing taken out, nothing left out, at the largest font size too.
TEST(ShippedPackages, ComposeByteForByte) {
    std::vector<std::string> names;
    for (const auto& [prefix, first, last] :
         {std::tuple{"md_", 1, 30}, std::tuple{"z_", 1, 12}, std::tuple{"f_", 0, 4},
          std::tuple{"q_", 1, 4}, std::tuple{"vn_", 1, 2}}) {
        for (int i = first; i <= last; ++i) {
            names.push_back(std::string(prefix) + core::ZeroPad(i, 2) + ".htm");
        }
    }
    std::error_code ec;
    size_t packages = 0;
    for (const auto& e : std::filesystem::directory_iterator(NOCTIVA_PACKAGE_DIR, ec)) {
        if (e.path().extension() != ".mpk") {
            continue;
        }
        ++packages;
        SCOPED_TRACE(e.path().filename().string());
        std::string error;
        const auto archive = PackageArchive::Open(e.path().string(), error);
        ASSERT_TRUE(archive) << error;
        std::vector<std::string> pages;
        for (const std::string& name : names) {
            const auto page = archive->Read(name, error);
            ASSERT_TRUE(page) << name << ": " << error;
            pages.push_back(FntSize(*page, 14, 4));
            EXPECT_EQ(WithoutReferences(pages.back()), pages.back()) << name;
        }
        // The five largest pages together.
        std::sort(pages.begin(), pages.end(),
                  [](const std::string& a, const std::string& b) { return a.size() > b.size(); });
        const std::array<std::string, 5> largest = {pages[0], pages[1], pages[2], pages[3],
                                                    pages[4]};
        std::array<std::string, 5> leftOut;
        const std::string composed = ComposePage("15.03.2009", U"Сад и огород", largest,
                                                 {"a", "b", "c", "d", "e"}, FontSizeOf(1), leftOut);
        EXPECT_EQ(leftOut, (std::array<std::string, 5>{}));
        EXPECT_TRUE(composed.ends_with(largest[0] + "\r\n" + largest[1] + "\r\n" + largest[2] +
                                       "\r\n" + largest[3] + "\r\n" + largest[4] + "\r\n"));
    }
    if (packages == 0) {
        GTEST_SKIP() << "no package built in " << NOCTIVA_PACKAGE_DIR;
    }
}

TEST(PageMeter, PagesPastALimitAndPagesWithin) {
    const std::string row50 = "<tr>" + Repeat("<td>c</td>", 50) + "</tr>\r\n";
    const struct {
        const char* what;
        std::string page;
        const char* reason;  // "" when the page fits
    } cases[] = {
        // The hostile pages of a reported attack: over the size already.
        {"200,000 nested div", Repeat("<div>", 200'000) + "x", "larger than 131072 bytes"},
        {"50,000 nested tables", Repeat("<table><tr><td>", 50'000), "larger than 131072 bytes"},
        {"100,000 nested lists", Repeat("<ul><li>", 100'000), "larger than 131072 bytes"},
        // The same within the size.
        {"20,000 nested div", Repeat("<div>", 20'000) + "x", "nested more than 32 deep"},
        {"5,000 nested tables", Repeat("<table><tr><td>", 5'000) + "x",
         "tables nested more than 3 deep"},
        {"10,000 nested lists", Repeat("<ul><li>", 10'000) + "x", "nested more than 32 deep"},
        {"33 nested span", Repeat("<span>", 33), "nested more than 32 deep"},
        {"4 MB table of 50 columns",
         "<table border=1>" + Repeat(row50, 4'000'000 / row50.size()) + "</table>",
         "larger than 131072 bytes"},
        {"21 rows of 50 cells", "<table>" + Repeat(row50, 21) + "</table>",
         "more than 1000 table cells"},
        {"one cell 20,000 columns wide", "<table><tr><td colspan=\"20000\">x</td></tr></table>",
         "more than 1000 table cells"},
        {"cells spanning rows", Repeat("<tr><td rowspan=100000000>x</td></tr>", 3),
         "more than 1000 table cells"},
        {"a span given by an entity", "<td colspan=\"&#49;0000\">", "more than 1000 table cells"},
        {"2,001 elements side by side", Repeat("<p>x</p>", 2'001), "more than 2000 elements"},
        {"a word of 2,001 bytes", "<p>" + std::string(2'001, 'x') + "</p>",
         "a word of more than 2000 bytes"},
        {"a word of 2,002 bytes in bold pieces", Repeat("<b>xx</b>", 1'001),
         "a word of more than 2000 bytes"},
        // Within the limits: the parser keeps these side by side, not nested.
        {"1,900 paragraphs", Repeat("<p>x", 1'900), ""},
        {"1,900 list items", "<ul>" + Repeat("<li>x", 1'900) + "</ul>", ""},
        {"1,900 unclosed cells in rows of 10", Repeat("<tr>" + Repeat("<td>x", 10), 95), ""},
        {"1,900 line breaks and rules", Repeat("<br><hr>", 950), ""},
        {"32 nested span", Repeat("<span>", 32), ""},
        {"3 nested tables", Repeat("<table><tr><td>", 3), ""},
        {"20 rows of 50 cells", "<table>" + Repeat(row50, 20) + "</table>", ""},
        {"a word of 2,000 bytes", std::string(2'000, 'x'), ""},
        {"2,000 bytes of cells without a space", "<table><tr>" + Repeat("<td>9</td>", 200), ""},
        {"closed elements", Repeat("<div><span><b>x</b></span></div>", 600), ""},
    };
    for (const auto& c : cases) {
        PageMeter meter;
        const auto over = meter.Add(c.page);
        if (*c.reason == '\0') {
            EXPECT_FALSE(over) << c.what << ": " << *over;
        } else {
            ASSERT_TRUE(over) << c.what;
            EXPECT_NE(over->find(c.reason), std::string::npos) << c.what << ": " << *over;
        }
    }
}

TEST(PageMeter, PiecesAddUpAndAPieceLeftOutCountsNothing) {
    const std::string divs = Repeat("<div>", 20);
    PageMeter meter;
    ASSERT_FALSE(meter.Add(divs));                  // left open: what follows nests inside
    EXPECT_TRUE(meter.Add(divs));                   // 40 deep
    EXPECT_FALSE(meter.Add(Repeat("<span>", 12)));  // the refused piece left nothing behind
    EXPECT_TRUE(meter.Add("<b>"));

    PageMeter closed;
    ASSERT_FALSE(closed.Add(divs + Repeat("</div>", 20)));
    EXPECT_FALSE(closed.Add(divs));
    // The limits can be set: a table of 2 by 2 past a limit of 3 cells.
    PageMeter small(PageLimits{.tableCells = 3});
    EXPECT_TRUE(small.Add("<table><tr><td>a<td>b<tr><td>c<td>d</table>"));
}

TEST(ComposedPage, HostilePagesLeftOutTheOthersShown) {
    TempFolder dir;
    const std::string package = dir.file("Сад.mpk");
    MakeZip(package, {{"md_05.htm", Repeat("<div>", 40) + "x"},
                      {"z_12.htm", "<p>z<img src=\"/dev/zero\"></p>"},
                      {"f_03.htm", "<p style=\"font-size: 8pt\">full</p>"},
                      {"q_04.htm", Repeat("8pt ", 1'000'000)},
                      {"vn_01.htm", "rising"}});
    const std::array<std::string, 5> names = {"md_05.htm", "z_12.htm", "f_03.htm", "q_04.htm",
                                              "vn_01.htm"};
    const ComposedPage page = ComposeFromPackage(
        package, U"Сад", core::SerialFromCivil(2009, 3, 15), names, FontSizeOf(1));
    const std::string pages = page.bytes.substr(page.bytes.rfind("</html>\r\n") + 9);
    EXPECT_EQ(pages, LeftOutLine("md_05.htm") + "\r\n<p>z</p>\r\n" +
                         "<p style=\"font-size:  8pt\">full</p>\r\n" + LeftOutLine("q_04.htm") +
                         "\r\nrising\r\n");
    ASSERT_EQ(page.warnings.size(), 2u);
    EXPECT_EQ(page.warnings[0], "the page md_05.htm of the package " + package +
                                    " is left out: the composed page would hold elements nested "
                                    "more than 32 deep");
    EXPECT_NE(page.warnings[1].find("q_04.htm"), std::string::npos);
    EXPECT_NE(page.warnings[1].find("larger than 131072 bytes"), std::string::npos);
    // The line is ASCII, the Russian text as references.
    const std::string line = LeftOutLine("md_05.htm");
    EXPECT_TRUE(std::all_of(line.begin(), line.end(), [](char c) { return c > 0 && c < 0x7f; }));
    EXPECT_TRUE(line.starts_with("<p><i>&#1057;&#1090;&#1088;"));           // "Стр"
    EXPECT_NE(line.find(" md_05.htm &#1085;&#1077; "), std::string::npos);  // " не "
}

// A page full of sizes: each is rewritten in one pass over the page.
TEST(FntSize, PageFullOfSizes) {
    const size_t n = kMaxPageBytes / 3;
    EXPECT_EQ(FntSize(Repeat("8pt", n), 10, 3), Repeat(" 10pt", n));
    EXPECT_EQ(FntSize(Repeat(" size=\"2\"", n / 3), 10, 4), Repeat(" size=\"4\"", n / 3));
}

}  // namespace
}  // namespace noctiva::descriptions
