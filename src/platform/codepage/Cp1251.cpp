#include "platform/codepage/Cp1251.h"

#include <iconv.h>

#include <algorithm>
#include <cerrno>
#include <memory>

namespace noctiva::platform {

namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";  // U+FFFD

// Without a converter: ASCII stays, every other byte becomes U+FFFD.
std::string AsciiOnly(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    for (const char c : bytes) {
        if (static_cast<unsigned char>(c) < 0x80) {
            out += c;
        } else {
            out += kReplacement;
        }
    }
    return out;
}

}  // namespace

std::string Cp1251ToUtf8(std::string_view bytes) {
    using Converter = std::unique_ptr<void, int (*)(iconv_t)>;
    const Converter cd(iconv_open("UTF-8", "WINDOWS-1251"), &iconv_close);
    if (cd.get() == reinterpret_cast<iconv_t>(-1)) {
        return AsciiOnly(bytes);
    }
    // Every character of the code page takes at most three bytes in UTF-8.
    std::string out(bytes.size() * 3 + 4, '\0');
    char* in = const_cast<char*>(bytes.data());
    size_t inLeft = bytes.size();
    char* dst = out.data();
    size_t outLeft = out.size();
    while (inLeft > 0) {
        if (iconv(cd.get(), &in, &inLeft, &dst, &outLeft) != static_cast<size_t>(-1)) {
            break;
        }
        if (errno != EILSEQ && errno != EINVAL) {
            return AsciiOnly(bytes);  // E2BIG cannot happen: the room above always fits
        }
        // A byte the code page leaves undefined (0x98).
        dst = std::copy(kReplacement.begin(), kReplacement.end(), dst);
        outLeft -= kReplacement.size();
        ++in;
        --inLeft;
    }
    out.resize(out.size() - outLeft);
    return out;
}

}  // namespace noctiva::platform
