// The composed page as bytes: category references, font sizes, the five
// pages from a package, the about page's version, the category arrows.

#include <gtest/gtest.h>

#include "ZipFixtures.h"
#include "core/Report.h"
#include "core/TimeBase.h"
#include "descriptions/Packages.h"
#include "descriptions/PageText.h"

namespace noctiva::descriptions {
namespace {

using testing::Entry;
using testing::MakeZip;
using testing::TempFolder;

// Tests the byte-level pieces of the description view and how they join up. The five page names
// come from the day report's codes. ComposeFromPackage reads those pages from a package, rewrites
// their font sizes and places them after a header and separator whose text holds the date and the
// category as numeric references. Pages it cannot read become warnings rather than failures.
// Packages are looked up across an ordered list of folders, and the category arrows step through
// the found list with wrap-around.
TEST(RusToUni, EveryCharacterButSpaceAsItsOwnCodePoint) {
    const struct {
        std::u32string in;
        std::string out;
    } cases[] = {
        {U"Здоровье", "&#1047;&#1076;&#1086;&#1088;&#1086;&#1074;&#1100;&#1077;"},
        {U"Лунные дни", "&#1051;&#1091;&#1085;&#1085;&#1099;&#1077; &#1076;&#1085;&#1080;"},
        {U"А Яая", "&#1040; &#1071;&#1072;&#1103;"},  // the ends of А..я
        // Not Cyrillic: Latin, digits and ё keep their own code points.
        {U"A1ё", "&#65;&#49;&#1105;"},
        {U"Ё<&", "&#1025;&#60;&#38;"},  // markup cannot pass through
        {U"\U0001F319", "&#127769;"},
        {U"", ""},
    };
    // Only the space stays a plain byte; every other character, markup included, becomes a decimal
    // reference, so "<" turns into "&#60;" and cannot open a tag.
    for (const auto& c : cases) {
        EXPECT_EQ(RusToUni(c.in), c.out);
    }
    EXPECT_EQ(CodePointsOfUtf8("Сад и огород"), U"Сад и огород");
    // Each bad byte gives one U+FFFD: the lone 0xff, and the 0xd0 lead byte cut off by the end of
    // the string.
    EXPECT_EQ(CodePointsOfUtf8("a\xff\xd0"), U"a\uFFFD\uFFFD");  // broken UTF-8
}

TEST(FntSize, RewritesPointAndHtmlSizes) {
    const struct {
        std::string in;
        int pt;
        int html;
        std::string out;
    } cases[] = {
        {"font-size: 8pt", 10, 3, "font-size:  10pt"},
        {"18pt", 10, 3, "1 10pt"},
        {"8.0pt", 10, 3, " 10pt"},
        {"a 8pt b 8pt", 8, 2, "a  8pt b  8pt"},  // rewritten even at the default size
        {"<font size=\"2\">x</font>", 8, 4, "<font size=\"4\">x</font>"},
        {"<font size=\"3\"> SIZE=\"2\" size=2", 8, 4, "<font size=\"3\"> SIZE=\"2\" size=2"},
        {"<p size=\"2\" size=\"2\">", 7, 1, "<p size=\"1\" size=\"1\">"},
        {"8PT 8,0pt", 14, 4, "8PT 8,0pt"},
        {"", 12, 4, ""},
    };
    // The point match is "8pt" or "8.0pt" anywhere, even inside "18pt", and it becomes a space
    // plus the new size, so "18pt" at 10 gives "1 10pt". Only a lowercase, double-quoted size="2"
    // is changed, and "8PT" and "8,0pt" are left as they are.
    for (const auto& c : cases) {
        EXPECT_EQ(FntSize(c.in, c.pt, c.html), c.out) << c.in;
    }
    // A size that itself ends in "8pt" is not rewritten again (no endless loop).
    EXPECT_EQ(FntSize("8pt", 108, 2), " 108pt");
    EXPECT_EQ(FntSize(" size=\"2\"", 2, 2), " size=\"2\"");
}

TEST(FontSizeMenu, TableAndFallback) {
    const int pt[] = {7, 8, 10, 12, 14};
    const int html[] = {1, 2, 3, 4, 4};
    // Five menu items, and the last two both map to HTML size 4.
    for (int i = 0; i < kFontSizeItems; ++i) {
        EXPECT_EQ(FontSizeOf(i).FontPt, pt[i]);
        EXPECT_EQ(FontSizeOf(i).HtmlFontSize, html[i]);
    }
    // An index out of range on either side falls back to the 8 pt, HTML size 2 entry.
    EXPECT_EQ(FontSizeOf(5).FontPt, 8);
    EXPECT_EQ(FontSizeOf(-1).HtmlFontSize, 2);
}

TEST(PageNames, FromTheDayReport) {
    // Lunar day 5, Pisces, a full moon on the date, rising Moon.
    EXPECT_EQ(
        core::DescriptionPages(5, 12, core::PhaseClassCode(3), core::DayQualityCode(4),
                               core::RiseFallCode(1)),
        (std::array<std::string, 5>{"md_05.htm", "z_12.htm", "f_03.htm", "q_04.htm", "vn_01.htm"}));
    // The phase page is counted from zero, so phase class 0 names f_00.htm, while the other names
    // start at 01.
    EXPECT_EQ(core::DescriptionPages(30, 1, core::PhaseClassCode(0), core::DayQualityCode(1),
                                     core::RiseFallCode(2))[2],
              "f_00.htm");
}

TEST(ComposedPage, HeaderThenTheFivePagesInOrder) {
    TempFolder dir;
    const std::string package = dir.file("Здоровье.mpk");
    // md_06.htm is in the package but not asked for, so it must not appear in the result.
    MakeZip(package, {{"md_05.htm", "<p style=\"font-size: 8pt\">\xc4\xe5\xed\xfc 5</p>"},
                      {"z_12.htm", "<font size=\"2\">\xd0\xfb\xe1\xfb</font>"},
                      {"f_03.htm", "full\r\n"},
                      // q_04.htm is missing
                      {"vn_01.htm", "rising"},
                      {"md_06.htm", "not asked for"}});
    const std::array<std::string, 5> names = {"md_05.htm", "z_12.htm", "f_03.htm", "q_04.htm",
                                              "vn_01.htm"};
    const core::DateSerial at = core::SerialFromCivil(2009, 3, 15, 12, 30, 0);
    const ComposedPage page = ComposeFromPackage(package, U"Здоровье", at, names, FontSizeOf(2));
    // Each page is followed by CR LF. The missing q_04.htm leaves an empty line, and f_03.htm,
    // which already ends in CR LF, gives a blank line. Menu item 2 means 10 pt and HTML size 3.
    const std::string expected = std::string(kHeaderTemplate) + "15.03.2009 12:30:00 - " +
                                 "&#1047;&#1076;&#1086;&#1088;&#1086;&#1074;&#1100;&#1077;" +
                                 std::string(kSeparatorTemplate) + "\r\n" +
                                 "<p style=\"font-size:  10pt\">\xc4\xe5\xed\xfc 5</p>\r\n" +
                                 "<font size=\"3\">\xd0\xfb\xe1\xfb</font>\r\n" + "full\r\n\r\n" +
                                 "\r\n" + "rising\r\n";
    EXPECT_EQ(page.bytes, expected);
    // Only the unreadable page warns, and the warning names both the page and the package file.
    ASSERT_EQ(page.warnings.size(), 1u);
    EXPECT_NE(page.warnings[0].find("q_04.htm"), std::string::npos);
    EXPECT_NE(page.warnings[0].find("Здоровье.mpk"), std::string::npos);

    // The templates as the window's design gives them: 14 and 19 lines, the
    // header's sizes untouched by the font-size menu.
    EXPECT_EQ(std::count(kHeaderTemplate.begin(), kHeaderTemplate.end(), '\n'), 13);
    EXPECT_EQ(std::count(kSeparatorTemplate.begin(), kSeparatorTemplate.end(), '\n'), 18);
    EXPECT_TRUE(page.bytes.starts_with("<html>\r\n\r\n<head>\r\n"));
    // The bytes are windows-1251 and both meta tags say so.
    for (const std::string_view tags : {kHeaderTemplate, kSeparatorTemplate}) {
        EXPECT_NE(tags.find("content=\"text/html; charset=windows-1251\""), std::string::npos);
    }
    EXPECT_NE(page.bytes.find("font-family: Tahoma; font-size: 8pt\">"), std::string::npos);
    EXPECT_NE(page.bytes.find("\t\t<p align=\"center\"><b><font size=\"4\">15.03.2009"),
              std::string::npos);
}

TEST(ComposedPage, DateTextWithoutTimeAtMidnight) {
    // The time is left out only at exactly midnight; one second past it shows as HH:MM:SS.
    EXPECT_EQ(HeaderDateText(core::SerialFromCivil(2009, 12, 9)), "09.12.2009");
    EXPECT_EQ(HeaderDateText(core::SerialFromCivil(2009, 12, 9, 0, 0, 1)), "09.12.2009 00:00:01");
    EXPECT_EQ(HeaderDateText(core::SerialFromCivil(1900, 1, 1, 23, 59, 59)), "01.01.1900 23:59:59");
}

TEST(AboutPage, VersionPatch) {
    const struct {
        std::string in;
        std::string version;
        std::string out;
    } cases[] = {
        {"v X.X.XX and X.X.XX", "1.4.54", "v 1.4.54 and X.X.XX"},  // only the first
        {"X.X.XX", VersionText(1, 4, 5), "1.4.05"},
        {"[X.X.XX]", VersionText(12, 4, 54), "[12.4.5]"},  // six characters, length kept
        {"no placeholder", "1.4.54", "no placeholder"},
        {"x.x.xx", "1.4.54", "x.x.xx"},  // case-sensitive
        {"", "1.4.54", ""},
    };
    for (const auto& c : cases) {
        // Only the first exact, case-sensitive "X.X.XX" is replaced. VersionText pads the last
        // part to two digits, so 5 becomes 05. With 12.4.54 the inserted text is cut to the
        // placeholder's six characters, giving "12.4.5".
        EXPECT_EQ(PatchVersion(c.in, c.version), c.out) << c.in;
    }
    EXPECT_EQ(VersionText(1, 4, 54), "1.4.54");
    EXPECT_EQ(VersionText(1, 4, 7), "1.4.07");
}

TEST(CategoryArrows, WrapAround) {
    const struct {
        int a, count, next, previous;
    } cases[] = {
        {2, 3, 0, 1},    {0, 3, 1, 2}, {1, 3, 2, 0},  // three categories
        {0, 1, 0, 0},                                 // one: both stay
        {-1, 3, 0, 2},                                // nothing selected
        {-1, 0, -1, -1},                              // empty list
    };
    for (const auto& c : cases) {
        // Next after the last wraps to 0 and previous before 0 wraps to count - 1. With nothing
        // selected (-1), next is 0 and previous is the last. An empty list gives -1 for both.
        EXPECT_EQ(NextCategory(c.a, c.count), c.next) << c.a << " of " << c.count;
        EXPECT_EQ(PreviousCategory(c.a, c.count), c.previous) << c.a << " of " << c.count;
    }
}

TEST(Packages, ListedByNameHiddenIncludedFirstFolderWins) {
    TempFolder a, b;
    for (const char* name : {"Здоровье.mpk", "Бизнес.mpk", "Фазы.Луны.mpk", ".Скрытый.mpk",
                             "readme.txt", "Бизнес.MPK"}) {
        // Folder a holds a hidden package, a non-package file and an uppercase-extension copy of
        // Бизнес; the expected list below has a single Бизнес.
        testing::WriteBytes(a.file(name), "x");
    }
    // A directory named like a package is neither listed nor usable.
    std::filesystem::create_directory(a.path() / "Папка.mpk");
    testing::WriteBytes(b.file("Бизнес.mpk"), "y");
    testing::WriteBytes(b.file("Астрология.mpk"), "y");
    const std::vector<Package> found = FindPackages({a.path().string(), b.path().string()});
    std::vector<std::string> names;
    for (const Package& p : found) {
        names.push_back(p.category);
    }
    // Entries are sorted by category, the file name without ".mpk"; inner dots stay, as in
    // "Фазы.Луны", and the hidden name sorts first.
    EXPECT_EQ(names, (std::vector<std::string>{".Скрытый", "Астрология", "Бизнес", "Здоровье",
                                               "Фазы.Луны"}));
    // Бизнес.mpk exists in both folders; the copy in a, the earlier folder, is the one kept.
    EXPECT_EQ(found[2].path, a.file("Бизнес.mpk"));
    EXPECT_EQ(found[1].path, b.file("Астрология.mpk"));
    EXPECT_FALSE(PackageUsable(found[0].path));  // hidden: listed, but not shown
    EXPECT_TRUE(PackageUsable(found[3].path));
    EXPECT_FALSE(PackageUsable((a.path() / "Папка.mpk").string()));
    EXPECT_FALSE(PackageUsable("  "));
    // A folder that does not exist adds nothing and raises no error.
    EXPECT_TRUE(FindPackages({"/nonexistent/folder"}).empty());
}

TEST(Packages, SearchOrderOfFolders) {
    // The order is the program's folder, its sibling share/noctiva, each absolute system data
    // folder plus noctiva (the trailing slash is dropped, relative and empty entries are skipped),
    // then the user's data folder.
    EXPECT_EQ(PackageFolders("/opt/noctiva/bin", "/home/u/.local/share",
                             {"/usr/local/share", "/usr/share/", "relative", ""}),
              (std::vector<std::string>{"/opt/noctiva/bin", "/opt/noctiva/share/noctiva",
                                        "/usr/local/share/noctiva", "/usr/share/noctiva",
                                        "/home/u/.local/share/noctiva"}));
    // An installed program finds share/noctiva once, not twice.
    EXPECT_EQ(
        PackageFolders("/usr/bin", "/h/.local/share", {"/usr/share"}),
        (std::vector<std::string>{"/usr/bin", "/usr/share/noctiva", "/h/.local/share/noctiva"}));
    TempFolder a;
    testing::WriteBytes(a.file("aboutpage.html"), "x");
    // The result is the first folder's aboutpage.html that exists, or an empty string when no
    // folder has one.
    EXPECT_EQ(FindAboutTemplate({"/nonexistent", a.path().string()}), a.file("aboutpage.html"));
    EXPECT_EQ(FindAboutTemplate({"/nonexistent"}), "");
}

}  // namespace
}  // namespace noctiva::descriptions
