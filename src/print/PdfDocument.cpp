/*
 * Paints a Document onto any paged device, with a year getting its overview page before the
 * months. It also writes the document as a PDF through a save file, so the target file is replaced
 * only when painting and commit both succeed.
 */
#include "print/PdfDocument.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>

namespace noctiva::print {

QString Document::Title() const {
    if (months.empty()) {
        return QStringLiteral("Луна");
    }
    // A year is titled by its number, and a single month by its own title.
    return QStringLiteral("Луна — ") + (IsYear() ? QString::number(months.front().year)
                                                 : QString::fromStdString(months.front().title));
}

bool PaintDocument(QPagedPaintDevice& device, const Document& document,
                   const PageColours& colours) {
    QPainter painter;
    if (!painter.begin(&device)) {
        return false;
    }
    const QRectF page = LogicalPage(device);
    bool first = true;
    // newPage is called before every page but the first, so the document neither starts nor ends
    // with a blank page.
    auto next = [&] {
        if (!first) {
            device.newPage();
        }
        first = false;
    };
    if (document.IsYear()) {
        next();
        PaintYearPage(painter, page, document.months, colours);
    }
    for (const core::MonthPage& month : document.months) {
        next();
        PaintMonthPage(painter, page, month, colours);
    }
    return painter.end();
}

bool WritePdf(const QString& path, const Document& document, Paper paper,
              const PageColours& colours, QString* error) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        if (error != nullptr) {
            *error = file.errorString();
        }
        return false;
    }
    {
        QPdfWriter writer(&file);
        writer.setResolution(300);
        writer.setTitle(document.Title());
        writer.setCreator(QStringLiteral("Noctiva"));
        // Zero margins make the paint rectangle the whole sheet, which LogicalPage then maps.
        writer.setPageLayout(
            QPageLayout(QPageSize(paper == Paper::Letter ? QPageSize::Letter : QPageSize::A4),
                        QPageLayout::Landscape, QMarginsF(0, 0, 0, 0)));
        if (!PaintDocument(writer, document, colours)) {
            file.cancelWriting();
            if (error != nullptr) {
                *error = QStringLiteral("the document could not be drawn");
            }
            return false;
        }
    }
    if (!file.commit()) {
        if (error != nullptr) {
            *error = file.errorString();
        }
        return false;
    }
    return true;
}

}  // namespace noctiva::print
