/*
 * Turns the month the window shows into a one-page print::Document and sends it to a print preview
 * or to a PDF file. Both paths read the page and the base colour from the callbacks at the moment
 * of the call, so they follow the window's current state. A failed PDF write is reported through
 * the warn callback.
 */
#include "app/MonthPrinter.h"

#include <QDir>
#include <QFileDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QStandardPaths>

#include "print/PdfDocument.h"

namespace noctiva::app {

MonthPrinter::MonthPrinter(QWidget* window, PageSource page, BaseColour base, Warn warn)
    : QObject(window),
      window_(window),
      page_(std::move(page)),
      base_(std::move(base)),
      warn_(std::move(warn)) {
    setObjectName(QStringLiteral("monthPrinter"));
}

QString MonthPrinter::SuggestedName(const core::MonthPage& page) {
    // The month is padded to two digits, so year 2026 and month 3 give "Луна-2026-03.pdf".
    return QStringLiteral("Луна-%1-%2.pdf").arg(page.year).arg(page.month, 2, 10, QChar('0'));
}

void MonthPrinter::Print() {
    print::Document document;
    document.months.push_back(page_());
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageOrientation(QPageLayout::Landscape);
    printer.setDocName(document.Title());
    printer.setCreator(QStringLiteral("Noctiva"));
    QPrintPreviewDialog dialog(&printer, window_);
    dialog.setWindowTitle(QStringLiteral("Печать"));
    const QColor base = base_();
    // The lambda holds the document by reference, which stays valid because exec() below is modal
    // and returns before the document goes out of scope; the base colour is read once, before the
    // dialog opens.
    QObject::connect(
        &dialog, &QPrintPreviewDialog::paintRequested, &dialog, [&document, base](QPrinter* p) {
            // A printer without colour gets greys it can print readably.
            const print::PageColours colours = p->colorMode() == QPrinter::GrayScale
                                                   ? print::PageColours::Greyscale()
                                                   : print::PageColours::FromBase(base);
            print::PaintDocument(*p, document, colours);
        });
    dialog.exec();
}

bool MonthPrinter::SavePdf() {
    print::Document document;
    document.months.push_back(page_());
    const QString suggested =
        QDir(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation))
            .filePath(SuggestedName(document.months.front()));
    // askFile_, when set, replaces the file dialog; an empty answer from either counts as
    // cancelled.
    const QString path =
        askFile_ ? askFile_(suggested)
                 : QFileDialog::getSaveFileName(window_, QStringLiteral("Сохранить в PDF"),
                                                suggested, QStringLiteral("PDF (*.pdf)"));
    if (path.isEmpty()) {
        return false;
    }
    QString error;
    // The PDF always gets colours from the base colour, never the greyscale set the preview uses
    // for a printer without colour.
    if (!print::WritePdf(path, document, print::Paper::A4, print::PageColours::FromBase(base_()),
                         &error)) {
        warn_(QStringLiteral("Не удалось сохранить файл %1: %2")
                  .arg(QDir::toNativeSeparators(path), error));
        return false;
    }
    return true;
}

}  // namespace noctiva::app
