// noctiva-moon page: the description page of an instant, from a package the
// test makes.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <sstream>

#include "../descriptions/ZipFixtures.h"
#include "MoonCommands.h"
#include "RunTool.h"

namespace noctiva::tools {
namespace {

using descriptions::testing::MakeZip;
using descriptions::testing::TempFolder;

size_t CountOf(const std::string& text, std::string_view part) {
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
        ++n;
    }
    return n;
}

// 7 June 2009 22:00 at UTC+3: lunar day 15, Sagittarius, full moon, falling.
const std::vector<std::string> kAt = {"--utc-offset", "180", "--at", "2009-06-07T22:00"};

TEST(PageCommand, ComposedPageDecodedToUtf8) {
    TempFolder dir;
    const std::string package = dir.file("Сад и огород.mpk");
    MakeZip(package, {{"md_15.htm", "<font size=\"2\">\xcf\xee\xeb\xe8\xe2</font>"},
                      {"z_09.htm", "<p style=\"font-size: 8pt\">z9</p>"},
                      {"f_03.htm", "f3"},
                      {"q_01.htm", "q1"},
                      {"vn_02.htm", "vn2"}});
    std::vector<std::string> args = {"page", "--package", package, "--font-size", "4"};
    args.insert(args.end(), kAt.begin(), kAt.end());
    args.push_back("--json");
    const Result r = RunTool(args);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    const auto j = nlohmann::json::parse(r.out);
    EXPECT_EQ(j["pages"],
              nlohmann::json({"md_15.htm", "z_09.htm", "f_03.htm", "q_01.htm", "vn_02.htm"}));
    EXPECT_EQ(j["category"], "Сад и огород");
    const std::string html = j["html"];
    EXPECT_NE(html.find("<font size=\"4\">07.06.2009 22:00:00 - &#1057;&#1072;&#1076; &#1080; "
                        "&#1086;&#1075;&#1086;&#1088;&#1086;&#1076;</font>"),
              std::string::npos);
    EXPECT_TRUE(
        html.ends_with("</html>\r\n<font size=\"4\">Полив</font>\r\n"
                       "<p style=\"font-size:  14pt\">z9</p>\r\nf3\r\nq1\r\nvn2\r\n"))
        << html;
    // The page is printed as UTF-8 and says so in both of its meta tags.
    EXPECT_EQ(CountOf(html, "content=\"text/html; charset=utf-8\""), 2u);
    EXPECT_EQ(html.find("windows-125"), std::string::npos);

    // Without --json: the same page as text.
    args.pop_back();
    const Result text = RunTool(args);
    ASSERT_EQ(text.status, 0) << text.err;
    EXPECT_EQ(text.out, html);
}

// A package the user names that is no package is bad input: one line, exit 2.
// One the tool only found in the package folders gives empty pages and one
// warning.
TEST(PageCommand, UnreadablePackageNamedIsBadInputFoundIsAWarning) {
    TempFolder dir;
    const struct {
        const char* what;
        std::string bytes;
        const char* reason;
    } cases[] = {
        {"not a zip", "not a zip", "not a zip archive"},
        {"empty file", "", "not a zip archive"},
        {"cut short", MakeZip(dir.file("good.zip"), {{"md_15.htm", "x"}}).substr(0, 40),
         "not a zip archive"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string package = dir.file("bad.mpk");
        descriptions::testing::WriteBytes(package, c.bytes);
        std::vector<std::string> args = {"page", "--package", package};
        args.insert(args.end(), kAt.begin(), kAt.end());
        const Result r = RunTool(args);
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.err,
                  "noctiva-moon: cannot read the package " + package + ": " + c.reason + "\n");
        EXPECT_EQ(r.out, "");
    }

    // Found in the user's package folder (sorted before any other package).
    std::filesystem::create_directories(dir.path() / "data" / "noctiva");
    const std::string found = (dir.path() / "data" / "noctiva" / "0bad.mpk").string();
    descriptions::testing::WriteBytes(found, "not a zip");
    ::setenv("XDG_DATA_HOME", (dir.path() / "data").c_str(), 1);
    ::setenv("XDG_DATA_DIRS", dir.path().c_str(), 1);
    std::vector<std::string> args = {"page"};
    args.insert(args.end(), kAt.begin(), kAt.end());
    const Result r = RunTool(args);
    ::unsetenv("XDG_DATA_HOME");
    ::unsetenv("XDG_DATA_DIRS");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(r.out.ends_with("</html>\r\n\r\n\r\n\r\n\r\n\r\n"));
    EXPECT_EQ(r.err,
              "noctiva-moon: warning: cannot read the package " + found + ": not a zip archive\n");
}

// What a hostile package holds reaches neither the page nor the terminal raw:
// its references are taken out, a page past the limits is left out with a
// warning, and control characters are written as the warnings write them.
TEST(PageCommand, HostilePackage) {
    TempFolder dir;
    const std::string package = dir.file("hostile.mpk");
    std::string deep;
    for (int i = 0; i < 40; ++i) {
        deep += "<div>";
    }
    MakeZip(package, {{"md_15.htm", deep},
                      {"z_09.htm", "<p>z<img src=\"/dev/zero\"></p>"},
                      {"f_03.htm", std::string("t\x1b]0;title\x07i\0t\x7fle\tx\\y\r\n", 23)},
                      {"q_01.htm", "q1"},
                      {"vn_02.htm", "vn2"}});
    std::vector<std::string> args = {"page", "--package", package};
    args.insert(args.end(), kAt.begin(), kAt.end());
    const Result r = RunTool(args);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "noctiva-moon: warning: the page md_15.htm of the package " + package +
                         " is left out: the composed page would hold elements nested more than "
                         "32 deep\n");
    EXPECT_TRUE(r.out.ends_with(
        " md_15.htm &#1085;&#1077; &#1087;&#1086;&#1082;&#1072;&#1079;&#1072;&#1085;&#1072;: "
        "&#1086;&#1085;&#1072; &#1089;&#1083;&#1080;&#1096;&#1082;&#1086;&#1084; "
        "&#1074;&#1077;&#1083;&#1080;&#1082;&#1072; &#1080;&#1083;&#1080; "
        "&#1089;&#1083;&#1080;&#1096;&#1082;&#1086;&#1084; "
        "&#1089;&#1083;&#1086;&#1078;&#1085;&#1072; "
        "&#1076;&#1083;&#1103; &#1087;&#1086;&#1082;&#1072;&#1079;&#1072;.</i></p>\r\n"
        "<p>z</p>\r\n"
        "t\\x1b]0;title\\x07i\\x00t\\x7fle\tx\\y\r\n\r\n"
        "q1\r\nvn2\r\n"))
        << r.out;
    // As JSON the control characters are the JSON writer's escapes.
    args.push_back("--json");
    const Result json = RunTool(args);
    ASSERT_EQ(json.status, 0);
    EXPECT_EQ(json.out.find_first_of(std::string("\x1b\x07\0\x7f", 4)), std::string::npos);
    EXPECT_NE(json.out.find("t\\u001b]0;title\\u0007i\\u0000t\\u007fle"), std::string::npos);
    // The JSON reader gets the characters back.
    EXPECT_NE(nlohmann::json::parse(json.out)["html"].get<std::string>().find(
                  std::string("t\x1b]0;title\x07i\0t\x7fle", 17)),
              std::string::npos);
}

TEST(PageCommand, BadInput) {
    TempFolder dir;
    const std::vector<std::vector<std::string>> cases = {
        {"page", "--font-size", "5"},
        {"page", "--font-size", "-1"},
        {"month", "--year", "2009", "--month", "-1"},
        {"page", "--font-size", " 1"},
        {"page", "--font-size", "1", "--font-size", "1"},
        {"page", "--package", dir.file("missing.mpk")},
        {"page", "--package", dir.path().string()},
        {"page", "--at", "2101-01-01T00:00"},
        {"page", "--mode", "1"},
        {"report", "--package", "x.mpk"},
    };
    for (const auto& args : cases) {
        const Result r = RunTool(args);
        EXPECT_EQ(r.status, 2) << args.back();
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
        EXPECT_EQ(r.out, "");
    }
}

}  // namespace
}  // namespace noctiva::tools
