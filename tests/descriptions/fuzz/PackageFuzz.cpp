// Fuzz target: reading a page from any archive bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "descriptions/PackageReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace noctiva::descriptions;
    const std::string_view archive(reinterpret_cast<const char*>(data), size);
    for (const char* member : {"md_05.htm", "z_12.htm"}) {
        std::string error;
        const auto page = ExtractFromMemory(archive, member, error);
        // A page has to come back no larger than kMaxPageBytes and with an empty error, and a
        // missing page has to come with a non-empty error; either mismatch aborts.
        if (page ? (page->size() > kMaxPageBytes || !error.empty()) : error.empty()) {
            std::abort();
        }
    }
    return 0;
}
