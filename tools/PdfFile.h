#pragma once
// Writes the pdf command's pages through the print library, starting the
// Qt it needs only then.

#include "MoonCommands.h"

namespace noctiva::tools {

// Throws std::runtime_error with the reason when the file cannot be written;
// an old file then stays as it was.
void WritePdfFile(const PdfRequest& request);

}  // namespace noctiva::tools
