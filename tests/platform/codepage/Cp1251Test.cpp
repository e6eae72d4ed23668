// windows-1251 read as UTF-8.

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "platform/codepage/Cp1251.h"

namespace noctiva::platform {
namespace {

struct Case {
    std::string_view bytes;
    std::string_view utf8;
};

TEST(Cp1251, DecodesEveryKindOfByte) {
    using namespace std::string_view_literals;
    const Case cases[] = {
        {""sv, ""sv},
        {"abc\r\n"sv, "abc\r\n"sv},
        {"\xc0\xdf\xe0\xff"sv, "АЯая"sv},
        {"\xa8\xb8"sv, "Ёё"sv},
        {"\xb9"sv, "№"sv},
        {"\x88\x96\x97\xab\xbb"sv, "€–—«»"sv},
        // The one byte the code page leaves undefined: U+FFFD, the text around kept.
        {"a\x98z"sv, "a\uFFFDz"sv},
        {"\x98\x98"sv, "\uFFFD\uFFFD"sv},
        {"\x98"sv, "\uFFFD"sv},
        // A NUL is a character like any other.
        {"a\0b"sv, "a\0b"sv},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Cp1251ToUtf8(c.bytes), c.utf8) << "bytes of length " << c.bytes.size();
    }
}

TEST(Cp1251, EveryByteGivesOneCharacter) {
    // Each of the 256 bytes is one character of at most three UTF-8 bytes,
    // and only 0x98 is the replacement character.
    for (int b = 0; b < 256; ++b) {
        const char c = static_cast<char>(b);
        const std::string utf8 = Cp1251ToUtf8(std::string_view(&c, 1));
        ASSERT_GE(utf8.size(), 1u) << b;
        EXPECT_LE(utf8.size(), 3u) << b;
        EXPECT_EQ(utf8 == "\uFFFD", b == 0x98) << b;
    }
}

}  // namespace
}  // namespace noctiva::platform
