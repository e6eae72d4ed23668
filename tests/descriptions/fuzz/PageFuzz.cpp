// Fuzz target: package pages through the composition and into the view's
// document. The input is up to five pages separated by NUL bytes, its first
// byte the font-size item.
//
// The composition must be stable (a guarded page is guarded already, and the
// composed page measures within the limits as a whole), and, where Qt is
// built in, the document that gets the composed page must never ask for a
// resource: any request means a reference came through. run_fuzz.sh bounds
// the time and memory of each input, so that a page within the limits that
// still costs the view seconds or hundreds of megabytes is reported too.
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "descriptions/PageGuard.h"
#include "descriptions/PageText.h"

#ifdef NOCTIVA_FUZZ_WITH_QT
#include <QAbstractTextDocumentLayout>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QTextDocument>

namespace {

// A document that must never be asked for a resource.
class NoResources : public QTextDocument {
  protected:
    QVariant loadResource(int, const QUrl&) override { std::abort(); }
};

void ShowInTheView(const std::string& composed) {
    static int argc = 1;
    static char name[] = "page_fuzz";
    static char* argv[] = {name, nullptr};
    static QGuiApplication* app = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        return new QGuiApplication(argc, argv);  // lives for the whole run
    }();
    (void)app;
    NoResources doc;
    doc.setHtml(QString::fromStdString(noctiva::descriptions::PageAsUtf8(composed)));
    doc.setTextWidth(540);
    (void)doc.documentLayout()->documentSize();
    QImage image(540, 400, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    doc.drawContents(&painter);
}

}  // namespace
#endif

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) {
        return 0;
    }
    using namespace noctiva::descriptions;
    const FontSizeChoice choice = FontSizeOf(data[0] % kFontSizeItems);
    const std::string_view input(reinterpret_cast<const char*>(data + 1), size - 1);
    std::array<std::string, 5> pages;
    size_t from = 0;
    for (std::string& page : pages) {
        const size_t end = input.find('\0', from);
        page = input.substr(from, (end == std::string_view::npos ? input.size() : end) - from);
        from = end == std::string_view::npos ? input.size() : end + 1;
    }
    for (const std::string& page : pages) {
        const std::string guarded = WithoutReferences(page);
        if (WithoutReferences(guarded) != guarded) {
            std::abort();
        }
    }
    const std::array<std::string, 5> names = {"md_05.htm", "z_12.htm", "f_03.htm", "q_04.htm",
                                              "vn_01.htm"};
    std::array<std::string, 5> leftOut;
    const std::string composed = ComposePage("15.03.2009", U"Сад", pages, names, choice, leftOut);
    // Measured whole, the page is within the limits, but for the lines that
    // stand for pages left out.
    PageLimits roomy = kPageLimits;
    roomy.bytes += 5 * LeftOutLine("md_05.htm").size();
    roomy.elements += 10;
    if (PageMeter(roomy).Add(composed)) {
        std::abort();
    }
#ifdef NOCTIVA_FUZZ_WITH_QT
    ShowInTheView(composed);
#endif
    return 0;
}
