#include "core/ZoneCheck.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace noctiva::core {

namespace {

constexpr const char* kSystemZoneFolder = "/usr/share/zoneinfo";

bool IsLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}
bool IsSpace(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// A regular file that starts as compiled zone files do.
bool IsZoneFile(const std::filesystem::path& path) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) {
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    char magic[4] = {};
    return in.read(magic, sizeof magic) && std::string_view(magic, sizeof magic) == "TZif";
}

// Whether a rule starts with a zone name and an offset, which is all the C
// library needs to use it: three or more letters, or three or more letters,
// digits and signs in angle brackets; then an optional sign and a number
// (blanks and one more sign before the digits are taken too).
bool StartsAsRule(std::string_view rule) {
    size_t i = 0;
    while (i < rule.size() && IsLetter(rule[i])) {
        ++i;
    }
    if (i < 3) {
        if (rule.empty() || rule[0] != '<') {
            return false;
        }
        i = 1;
        while (i < rule.size() &&
               (IsLetter(rule[i]) || IsDigit(rule[i]) || rule[i] == '+' || rule[i] == '-')) {
            ++i;
        }
        if (i >= rule.size() || rule[i] != '>' || i - 1 < 3) {
            return false;
        }
        ++i;
    }
    if (i < rule.size() && (rule[i] == '+' || rule[i] == '-')) {
        ++i;
    } else if (i >= rule.size() || !IsDigit(rule[i])) {
        return false;
    }
    while (i < rule.size() && IsSpace(rule[i])) {
        ++i;
    }
    if (i < rule.size() && (rule[i] == '+' || rule[i] == '-')) {
        ++i;
    }
    return i < rule.size() && IsDigit(rule[i]);
}

}  // namespace

size_t Utf8Length(std::string_view s) {
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(s[i]); };
    const unsigned char b = byte(0);
    size_t n = 0;
    unsigned lo = 0x80;
    unsigned hi = 0xbf;
    if (b < 0x80) {
        return 1;
    } else if (b >= 0xc2 && b <= 0xdf) {
        n = 2;
    } else if (b >= 0xe0 && b <= 0xef) {
        n = 3;
        lo = b == 0xe0 ? 0xa0 : 0x80;  // no overlong forms
        hi = b == 0xed ? 0x9f : 0xbf;  // no surrogates
    } else if (b >= 0xf0 && b <= 0xf4) {
        n = 4;
        lo = b == 0xf0 ? 0x90 : 0x80;
        hi = b == 0xf4 ? 0x8f : 0xbf;  // nothing above U+10FFFF
    } else {
        return 0;
    }
    if (s.size() < n || byte(1) < lo || byte(1) > hi) {
        return 0;
    }
    for (size_t i = 2; i < n; ++i) {
        if (byte(i) < 0x80 || byte(i) > 0xbf) {
            return 0;
        }
    }
    return n;
}

std::string EscapeControls(std::string_view text) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string s;
    s.reserve(text.size());
    const auto escapeByte = [&](unsigned char c) {
        s += "\\x";
        s += kHex[c >> 4];
        s += kHex[c & 0xf];
    };
    size_t i = 0;
    while (i < text.size()) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        const size_t n = Utf8Length(text.substr(i));
        if (n == 1) {
            if (c == '\n') {
                s += "\\n";
            } else if (c == '\r') {
                s += "\\r";
            } else if (c == '\t') {
                s += "\\t";
            } else if (c == '\\') {
                s += "\\\\";
            } else if (c < 0x20 || c == 0x7f) {
                escapeByte(c);
            } else {
                s += static_cast<char>(c);
            }
        } else if (n == 0 || (c == 0xc2 && static_cast<unsigned char>(text[i + 1]) < 0xa0)) {
            // Not UTF-8, or one of the controls U+0080 to U+009F: byte by byte.
            const size_t end = n == 0 ? i + 1 : i + n;
            for (; i < end; ++i) {
                escapeByte(static_cast<unsigned char>(text[i]));
            }
            continue;
        } else {
            s.append(text.substr(i, n));
        }
        i += n;
    }
    return s;
}

std::string ZoneWarning(const char* tz, const char* tzdir) {
    if (tz == nullptr) {
        return {};
    }
    std::string_view name = tz;
    if (!name.empty() && name[0] == ':') {
        name.remove_prefix(1);
    }
    if (name.empty()) {
        return {};  // asks for Universal Time outright
    }
    const std::filesystem::path folder =
        tzdir != nullptr && *tzdir != '\0' ? tzdir : kSystemZoneFolder;
    const std::filesystem::path file =
        name[0] == '/' ? std::filesystem::path(name) : folder / std::filesystem::path(name);
    if (IsZoneFile(file) || StartsAsRule(name)) {
        return {};
    }
    return "the time zone '" + EscapeControls(tz) +
           "' in TZ is neither a zone file nor a zone rule, so times are in UTC";
}

std::string SystemZoneWarning() {
    return ZoneWarning(std::getenv("TZ"), std::getenv("TZDIR"));
}

}  // namespace noctiva::core
