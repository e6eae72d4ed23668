// What a printed month and a printed year cost: the page descriptions of
// the months (lunar days, phases, eclipses, apsides, the void-of-course Moon)
// and their PDF written at 300 dpi, as noctiva-moon pdf and "Сохранить в
// PDF…" make them. The size of each file is reported as a counter.

#include <benchmark/benchmark.h>

#include <QFileInfo>
#include <QGuiApplication>
#include <QTemporaryDir>

#include "core/MonthPage.h"
#include "ephemeris/LibnovaSky.h"
#include "print/PdfDocument.h"

namespace {

const noctiva::core::Place kMoscow{"Москва", 55.7558, 37.6173};

void WritePages(benchmark::State& state, int firstMonth, int lastMonth) {
    QTemporaryDir dir;
    const QString path = dir.filePath("moon.pdf");
    const noctiva::ephemeris::LibnovaSky planets;
    noctiva::core::PageExtras extras;
    extras.place = kMoscow;
    extras.planets = &planets;
    extras.notes = [](int, int, int day) {
        return day % 5 == 0 ? std::string("Полить рассаду, купить семена и позвонить соседке")
                            : std::string();
    };
    for (auto _ : state) {
        noctiva::print::Document document;
        for (int m = firstMonth; m <= lastMonth; ++m) {
            document.months.push_back(noctiva::core::ComputeMonthPage(
                2026, m, noctiva::core::TheSystemZone(), {}, extras));
        }
        QString error;
        if (!noctiva::print::WritePdf(path, document, noctiva::print::Paper::A4,
                                      noctiva::print::PageColours::FromBase(QColor(74, 111, 165)),
                                      &error)) {
            state.SkipWithError(error.toStdString().c_str());
            return;
        }
    }
    state.counters["bytes"] = static_cast<double>(QFileInfo(path).size());
}

// December 2026: an ordinary month with a perigee, an apogee and voids.
void MonthPdf(benchmark::State& state) {
    WritePages(state, 12, 12);
}
BENCHMARK(MonthPdf)->Unit(benchmark::kMillisecond);

// The year 2026: the overview and twelve months.
void YearPdf(benchmark::State& state) {
    WritePages(state, 1, 12);
}
BENCHMARK(YearPdf)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
