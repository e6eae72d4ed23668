#pragma once
// windows-1251, the single-byte Cyrillic code page of the description
// packages and of old settings files, read as UTF-8.

#include <string>
#include <string_view>

namespace noctiva::platform {

// windows-1251 bytes as UTF-8 (the C library's iconv). The one byte that code
// page leaves undefined (0x98) gives U+FFFD, and so does every byte, should
// the system have no converter for the code page: no text around it is lost.
std::string Cp1251ToUtf8(std::string_view bytes);

}  // namespace noctiva::platform
