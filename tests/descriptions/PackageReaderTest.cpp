// Reading one page of a package: good packages, broken ones, and the
// packages shipped with the program.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <set>

#include "ZipFixtures.h"
#include "descriptions/PackageReader.h"
#include "descriptions/PageText.h"
#include "platform/codepage/Cp1251.h"

namespace noctiva::descriptions {
namespace {

using testing::Entry;
using testing::MakeZip;
using testing::PatchHeaders;
using testing::TempFolder;

std::set<std::string> Listing(const std::filesystem::path& dir) {
    std::set<std::string> names;
    for (const auto& e : std::filesystem::recursive_directory_iterator(dir)) {
        names.insert(e.path().string());
    }
    return names;
}

// The archive with the end of central directory record's field at `offset`
// (`width` bytes; 8 and 10 the member counts) set to `value`.
std::string PatchEnd(std::string zip, size_t offset, size_t width, uint32_t value) {
    const size_t end = zip.rfind("PK\x05\x06");
    for (size_t i = 0; i < width; ++i) {
        zip[end + offset + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
        if (offset == 8) {
            zip[end + 10 + i] = zip[end + 8 + i];  // both counts
        }
    }
    return zip;
}

// The archive with a zip64 end record and locator before its end record, the
// zip64 record listing `entries` members and the end record deferring to it.
std::string WithZip64End(const std::string& zip, uint64_t entries) {
    const size_t end = zip.rfind("PK\x05\x06");
    const auto little = [](uint64_t v, size_t width) {
        std::string b;
        for (size_t i = 0; i < width; ++i) {
            b += static_cast<char>((v >> (8 * i)) & 0xFF);
        }
        return b;
    };
    const auto field = [&zip, end](size_t at) {
        uint64_t v = 0;
        for (size_t i = 4; i > 0; --i) {
            v = (v << 8) | static_cast<unsigned char>(zip[end + at + i - 1]);
        }
        return v;
    };
    const uint64_t cdSize = field(12);
    const uint64_t cdOffset = field(16);
    const std::string record = "PK\x06\x06" + little(44, 8) + little(45, 2) + little(45, 2) +
                               little(0, 4) + little(0, 4) + little(entries, 8) +
                               little(entries, 8) + little(cdSize, 8) + little(cdOffset, 8);
    const std::string locator = "PK\x06\x07" + little(0, 4) + little(end, 8) + little(1, 4);
    std::string tail = zip.substr(end);
    tail.replace(8, 4, "\xff\xff\xff\xff");  // both counts: see the zip64 record
    return zip.substr(0, end) + record + locator + tail;
}

TEST(PackageReader, ReadsTheNamedMemberIntoMemory) {
    TempFolder dir;
    const std::string page(3000, '\xe0');
    for (bool stored : {false, true}) {
        const std::string zip = MakeZip(
            dir.file("p.mpk"), {{"md_01.htm", "one"}, {"md_05.htm", page}, {"e.htm", ""}}, stored);
        std::string error;
        EXPECT_EQ(ExtractFile(dir.file("p.mpk"), "md_05.htm", error), page) << error;
        EXPECT_EQ(ExtractFromMemory(zip, "md_01.htm", error), "one") << error;
        EXPECT_EQ(ExtractFile(dir.file("p.mpk"), "e.htm", error), "") << error;
    }
    // One opening, any number of pages.
    const std::string zip = MakeZip(dir.file("p.mpk"), {{"md_01.htm", "one"}, {"z_02.htm", "two"}});
    std::string error;
    for (const auto& archive :
         {PackageArchive::Open(dir.file("p.mpk"), error), PackageArchive::OpenMemory(zip, error)}) {
        ASSERT_TRUE(archive) << error;
        EXPECT_EQ(archive->Read("z_02.htm", error), "two");
        EXPECT_EQ(archive->Read("md_01.htm", error), "one");
        EXPECT_FALSE(archive->Read("q_01.htm", error));
        EXPECT_EQ(archive->Read("z_02.htm", error), "two");
    }
    // A zip64 end record that tells the truth is read like any other.
    EXPECT_EQ(ExtractFromMemory(WithZip64End(zip, 2), "z_02.htm", error), "two") << error;
    // Exactly the largest page there may be.
    MakeZip(dir.file("big.mpk"), {{"md_01.htm", std::string(kMaxPageBytes, 'a')}});
    const auto big = ExtractFile(dir.file("big.mpk"), "md_01.htm", error);
    ASSERT_TRUE(big) << error;
    EXPECT_EQ(big->size(), kMaxPageBytes);
}

// Every broken package gives no page and a reason, never a crash or a hang,
// and writes nothing: the folder holds the same files afterwards.
TEST(PackageReader, BrokenPackagesGiveNoPageAndWriteNothing) {
    TempFolder dir;
    const std::string good = MakeZip(dir.file("good.zip"), {{"md_05.htm", "page five"}});
    const std::string over =
        MakeZip(dir.file("over.zip"), {{"md_05.htm", std::string(kMaxPageBytes + 1, 'a')}});
    const struct {
        const char* what;
        std::string bytes;
        std::string member;
    } cases[] = {
        {"empty file", "", "md_05.htm"},
        {"not a zip", "<html>not a zip</html>", "md_05.htm"},
        {"truncated to half", good.substr(0, good.size() / 2), "md_05.htm"},
        {"end record cut", good.substr(0, good.size() - 5), "md_05.htm"},
        {"missing member", good, "md_06.htm"},
        {"bad CRC", PatchHeaders(good, testing::kCrcField, 0x12345678), "md_05.htm"},
        {"oversized member", over, "md_05.htm"},
        {"oversized member whose header says 10 bytes", PatchHeaders(over, testing::kSizeField, 10),
         "md_05.htm"},
        {"header claims more than 4 MiB", PatchHeaders(good, testing::kSizeField, 0x7FFFFFFF),
         "md_05.htm"},
        {"member asked for with a folder", good, "../md_05.htm"},
        {"member asked for by an absolute path", good, "/md_05.htm"},
        {"member asked for by an empty name", good, ""},
        {"only a traversal entry",
         MakeZip(dir.file("t1.zip"), {{"../md_05.htm", "x"}, {"../../etc/md_05.htm", "x"}}),
         "md_05.htm"},
        {"only an absolute entry", MakeZip(dir.file("t2.zip"), {{"/tmp/md_05.htm", "x"}}),
         "md_05.htm"},
        {"end record lists 60,000 members", PatchEnd(good, 8, 2, 60000), "md_05.htm"},
        {"zip64 record lists 200,000 members", WithZip64End(good, 200'000), "md_05.htm"},
        {"central directory larger than the file", PatchEnd(good, 12, 4, 0x7FFFFFFF), "md_05.htm"},
        {"central directory beyond the end of the file", PatchEnd(good, 16, 4, 0x7FFFFFF0),
         "md_05.htm"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string package = dir.file("bad.mpk");
        testing::WriteBytes(package, c.bytes);
        const auto before = Listing(dir.path());
        std::string error;
        EXPECT_FALSE(ExtractFile(package, c.member, error));
        EXPECT_FALSE(error.empty());
        std::string memError;
        EXPECT_FALSE(ExtractFromMemory(c.bytes, c.member, memError));
        EXPECT_EQ(Listing(dir.path()), before);
        EXPECT_FALSE(std::filesystem::exists(dir.path().parent_path() / "md_05.htm"));
        EXPECT_FALSE(std::filesystem::exists("/tmp/md_05.htm"));
    }
}

// A package of more members than any has is refused before its directory is
// read, with the reason.
TEST(PackageReader, PackageOfTooManyMembers) {
    TempFolder dir;
    std::vector<Entry> entries;
    for (uint64_t i = 0; i <= kMaxPackageMembers; ++i) {
        entries.push_back({"x" + std::to_string(i) + ".htm", ""});
    }
    entries.back().name = "md_01.htm";
    MakeZip(dir.file("many.mpk"), entries, true);
    std::string error;
    EXPECT_FALSE(PackageArchive::Open(dir.file("many.mpk"), error));
    EXPECT_EQ(error, "the package lists 10001 members, more than 10000");
    EXPECT_EQ(PackageWarning("/x/many.mpk", error),
              "cannot read the package /x/many.mpk: the package lists 10001 members, more than "
              "10000");
}

TEST(PackageReader, NoPackageFileOrNotARegularFile) {
    TempFolder dir;
    std::string error;
    EXPECT_FALSE(ExtractFile(dir.file("missing.mpk"), "md_01.htm", error));
    EXPECT_FALSE(ExtractFile(dir.path().string(), "md_01.htm", error));
    // A FIFO named like a package must not block the reader.
    ASSERT_EQ(::mkfifo(dir.file("fifo.mpk").c_str(), 0600), 0);
    EXPECT_FALSE(ExtractFile(dir.file("fifo.mpk"), "md_01.htm", error));
    EXPECT_NE(error.find("regular"), std::string::npos);
}

TEST(PackageReader, WarningNamesPackageAndMemberOnOneLine) {
    const std::string w = PageWarning("/x/Сад\nи.mpk", "q_04.htm", "no such page in the package");
    EXPECT_EQ(w,
              "cannot read the page q_04.htm of the package /x/Сад\\nи.mpk: no such page in the "
              "package");
}

// The packages the program ships: every one of the 53 pages, readable and in
// windows-1251 with CR LF line ends.
TEST(ShippedPackages, AllPagesPresentInWindows1251) {
    const std::filesystem::path dir = NOCTIVA_PACKAGE_DIR;
    std::vector<std::filesystem::path> packages;
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(dir, ec)) {
        if (e.path().extension() == ".mpk") {
            packages.push_back(e.path());
        }
    }
    if (packages.empty()) {
        GTEST_SKIP() << "no package built in " << dir;
    }
    std::vector<std::string> names;
    for (int i = 1; i <= 30; ++i) {
        names.push_back("md_" + std::string(i < 10 ? "0" : "") + std::to_string(i) + ".htm");
    }
    for (int i = 1; i <= 12; ++i) {
        names.push_back("z_" + std::string(i < 10 ? "0" : "") + std::to_string(i) + ".htm");
    }
    for (const char* n : {"f_00.htm", "f_01.htm", "f_02.htm", "f_03.htm", "f_04.htm", "q_01.htm",
                          "q_02.htm", "q_03.htm", "q_04.htm", "vn_01.htm", "vn_02.htm"}) {
        names.push_back(n);
    }
    ASSERT_EQ(names.size(), 53u);
    for (const auto& package : packages) {
        for (const std::string& name : names) {
            SCOPED_TRACE(package.filename().string() + " " + name);
            std::string error;
            const auto page = ExtractFile(package.string(), name, error);
            ASSERT_TRUE(page) << error;
            EXPECT_FALSE(page->empty());
            // windows-1251 leaves only 0x98 undefined; UTF-8 Cyrillic would
            // show up as pairs starting 0xD0 or 0xD1 followed by 0x80..0xBF.
            EXPECT_EQ(page->find('\x98'), std::string::npos);
            EXPECT_EQ(platform::Cp1251ToUtf8(*page).find("\uFFFD"), std::string::npos);
            EXPECT_EQ(page->find("\xd0\xbe"), std::string::npos) << "UTF-8 'о'";
            for (size_t p = page->find('\n'); p != std::string::npos; p = page->find('\n', p + 1)) {
                ASSERT_TRUE(p > 0 && (*page)[p - 1] == '\r') << "a line without CR LF";
            }
        }
    }
}

}  // namespace
}  // namespace noctiva::descriptions
