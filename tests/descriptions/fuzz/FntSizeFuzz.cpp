// Fuzz target: the text operations of the composed page on any bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "descriptions/PageText.h"
#include "platform/codepage/Cp1251.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) {
        return 0;
    }
    using namespace noctiva::descriptions;
    const FontSizeChoice choice = FontSizeOf(data[0] % kFontSizeItems);
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    const std::string out = FntSize(text, choice.FontPt, choice.HtmlFontSize);
    // Each rewrite adds at most two characters to three ("8pt" to " 14pt").
    if (out.size() > text.size() + 2 * (text.size() / 3) + 1) {
        std::abort();
    }
    if (PatchVersion(text, "1.4.54").size() != text.size()) {
        std::abort();
    }
    const std::string utf8 = noctiva::platform::Cp1251ToUtf8(text);
    if (utf8.size() < text.size() || CodePointsOfUtf8(utf8).size() != text.size()) {
        std::abort();  // one character per byte, each valid UTF-8
    }
    (void)RusToUni(CodePointsOfUtf8(text));
    return 0;
}
