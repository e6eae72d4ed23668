#include "PdfFile.h"

#include <QGuiApplication>
#include <QString>
#include <memory>
#include <stdexcept>

#include "print/PdfDocument.h"

namespace noctiva::tools {

void WritePdfFile(const PdfRequest& request) {
    // Fonts need a GUI application, but no screen: without a platform chosen
    // by the user the offscreen one serves, so that no display is needed.
    std::unique_ptr<QGuiApplication> app;
    int argc = 1;
    char name[] = "noctiva-moon";
    char* argv[] = {name, nullptr};
    if (QCoreApplication::instance() == nullptr) {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
            qputenv("QT_QPA_PLATFORM", "offscreen");
        }
        app = std::make_unique<QGuiApplication>(argc, argv);
    }
    print::Document document;
    document.months = request.months;
    QString error;
    if (!print::WritePdf(QString::fromStdString(request.path), document,
                         request.letter ? print::Paper::Letter : print::Paper::A4,
                         print::PageColours::FromBase(QColor(0x4a, 0x6f, 0xa5)), &error)) {
        throw std::runtime_error("cannot write " + request.path + ": " + error.toStdString());
    }
}

}  // namespace noctiva::tools
