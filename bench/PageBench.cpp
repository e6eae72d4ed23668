// What a description page costs the window, from the package's pages to the
// laid-out view: a real page, and pages as heavy as the page limits let a
// package make them (the limits in src/descriptions/Limits.h). Each run
// composes the page (references taken out, limits measured) and shows it in
// the description view, laid out at the tab's width.

#include <benchmark/benchmark.h>

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <array>
#include <string>

#include "descriptions/OfflineBrowser.h"
#include "descriptions/PageFile.h"
#include "descriptions/PageText.h"

namespace {

std::string Repeat(std::string_view s, size_t n) {
    std::string out;
    for (size_t i = 0; i < n; ++i) {
        out += s;
    }
    return out;
}

// One page per kind, the same page five times (the limits leave out those
// that do not fit).
std::string Page(int kind) {
    switch (kind) {
        case 0:  // a real page: three paragraphs of about 1 KB
            return Repeat(
                "<p style=\"font-size: 8pt\"><font size=\"2\">\xcf\xff\xf2\xfb\xe9 \xeb\xf3\xed"
                "\xed\xfb\xe9 \xe4\xe5\xed\xfc \xf1\xe2\xff\xe7\xfb\xe2\xe0\xfe\xf2 \xf1 "
                "\xe5\xe4\xe8\xed\xee\xf0\xee\xe3\xee\xec.</font></p>\r\n",
                12);
        case 1: {  // 990 cells in tables nested 3 deep
            const std::string inner = "<table border=1>" +
                                      Repeat("<tr>" + Repeat("<td>ab</td>", 10) + "</tr>", 99) +
                                      "</table>";
            return Repeat("<table border=1><tr><td>", 2) + inner + Repeat("</td></tr></table>", 2);
        }
        case 2:  // 1,970 items of one list
            return "<ul>" + Repeat("<li>x", 1970) + "</ul>";
        case 3:  // 125 KB of words of 1,999 bytes
            return Repeat(std::string(1999, 'x') + " ", 62);
        case 4:  // 125 KB of entities
            return Repeat(Repeat("&#1047;", 285) + " ", 62);
        case 5:  // inline elements 30 deep, 1,920 in all
            return Repeat(Repeat("<span>", 30) + "x" + Repeat("</span>", 30), 64);
        default:  // 1,970 line breaks
            return Repeat("<br>", 1970);
    }
}

void ShowPage(benchmark::State& state) {
    const std::string page = Page(static_cast<int>(state.range(0)));
    const std::array<std::string, 5> pages = {page, page, page, page, page};
    const std::array<std::string, 5> names = {"md_05.htm", "z_12.htm", "f_03.htm", "q_04.htm",
                                              "vn_01.htm"};
    noctiva::descriptions::OfflineBrowser view;
    view.resize(545, 380);
    size_t bytes = 0;
    for (auto _ : state) {
        std::array<std::string, 5> leftOut;
        const std::string composed = noctiva::descriptions::ComposePage(
            "15.03.2009", U"Сад", pages, names, noctiva::descriptions::FontSizeOf(1), leftOut);
        view.setHtml(noctiva::descriptions::DecodeCp1251(QByteArray::fromStdString(composed)));
        benchmark::DoNotOptimize(view.document()->documentLayout()->documentSize());
        bytes = composed.size();
    }
    state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(ShowPage)->ArgName("kind")->DenseRange(0, 6)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
