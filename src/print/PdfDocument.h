#pragma once
// A printed document: one month, or a year (an overview page, then its
// twelve months), painted onto a printer or written as a PDF file.

#include <QString>
#include <vector>

#include "core/MonthPage.h"
#include "print/PagePainter.h"

class QPagedPaintDevice;

namespace noctiva::print {

enum class Paper { A4, Letter };

struct Document {
    // One month, or the twelve months of a year, January first.
    std::vector<core::MonthPage> months;
    bool IsYear() const { return months.size() == 12; }
    // "Луна — Декабрь 2026", "Луна — 2026"
    QString Title() const;
};

// Paints every page of the document, each after a new page of the device.
// False when the device cannot be painted on.
bool PaintDocument(QPagedPaintDevice& device, const Document& document, const PageColours& colours);

// Writes the document as a landscape PDF at 300 dpi with its title and
// "Noctiva" as creator. The file is replaced only once the whole document is
// written; on failure an old file stays as it was and `error` says why.
bool WritePdf(const QString& path, const Document& document, Paper paper,
              const PageColours& colours, QString* error);

}  // namespace noctiva::print
