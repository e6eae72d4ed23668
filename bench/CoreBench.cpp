// Costs of the lunar computations the window runs most: one day report, one
// month of 42 cells, and the full date search to the end of 2100. The process
// zone is Europe/Moscow from the system database, so every conversion is a
// real zone lookup.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <ctime>

#include "core/Apsides.h"
#include "core/DaySky.h"
#include "core/Eclipses.h"
#include "core/MoonSky.h"
#include "core/Report.h"
#include "core/VoidOfCourse.h"
#include "ephemeris/LibnovaSky.h"

namespace core = noctiva::core;

namespace {

void UseMoscow() {
    setenv("TZ", "Europe/Moscow", 1);
    tzset();
}

void DayReport(benchmark::State& state) {
    UseMoscow();
    const core::DateSerial local = core::SerialFromCivil(2009, 12, 9, 18, 30);
    for (auto _ : state) {
        benchmark::DoNotOptimize(core::ComputeDayReport(local));
    }
}
BENCHMARK(DayReport)->Unit(benchmark::kMicrosecond);

void MonthGrid(benchmark::State& state) {
    UseMoscow();
    for (auto _ : state) {
        benchmark::DoNotOptimize(core::ComputeMonthGrid(2009, 12));
    }
}
BENCHMARK(MonthGrid)->Unit(benchmark::kMicrosecond);

void FullSignSearch(benchmark::State& state) {
    UseMoscow();
    const core::DateSerial from = core::SerialFromCivil(2009, 12, 1, 18, 30);
    size_t found = 0;
    for (auto _ : state) {
        const auto dates = core::FindDates(from, core::SearchMode::Sign, 1, 5, 1);
        found = dates.size();
        benchmark::DoNotOptimize(found);
    }
    state.counters["dates"] = core::SearchStepCount(from);
    state.counters["found"] = static_cast<double>(found);
}
BENCHMARK(FullSignSearch)->Unit(benchmark::kMillisecond);

}  // namespace

// The rise, transit and set of every day of a month at Moscow, day by day as
// the command line's rise table and the window ask for them.
void MonthOfRises(benchmark::State& state) {
    UseMoscow();
    const core::TimeConverter conv(core::TheSystemZone());
    const core::Place moscow{"Москва", 55.7558, 37.6173};
    for (auto _ : state) {
        for (int day = 1; day <= 31; ++day) {
            benchmark::DoNotOptimize(core::MoonDayAt(moscow, 2027, 1, day, conv));
        }
    }
}
BENCHMARK(MonthOfRises)->Unit(benchmark::kMillisecond);

// Where the lunar days of one lunation begin under the moonrise rule: its
// two new moons and every moonrise between them.
void MoonriseLunation(benchmark::State& state) {
    const core::LunarDayRule rule = core::LunarDayRule::ByMoonrise({"Москва", 55.7558, 37.6173});
    for (auto _ : state) {
        benchmark::DoNotOptimize(core::LunarDaysOf(1302, rule));
    }
}
BENCHMARK(MoonriseLunation)->Unit(benchmark::kMillisecond);

// Every eclipse from 1900 to 2100 with what Moscow sees of each: the list
// the eclipse window and the command line show.
void EclipsesOfTwoCenturies(benchmark::State& state) {
    const core::Place moscow{"Москва", 55.7558, 37.6173};
    const core::DateSerial from = core::SerialFromCivil(1900, 1, 1);
    const core::DateSerial to = core::SerialFromCivil(2101, 1, 1);
    size_t seen = 0;
    for (auto _ : state) {
        seen = 0;
        for (const core::LunarEclipse& e : core::LunarEclipsesBetween(from, to)) {
            seen += core::LunarEclipseVisibleAt(e, moscow) ? 1 : 0;
        }
        for (const core::SolarEclipse& e : core::SolarEclipsesBetween(from, to)) {
            const auto local = core::SolarEclipseAt(e, moscow);
            seen += local && local->seen() ? 1 : 0;
        }
        benchmark::DoNotOptimize(seen);
    }
    state.counters["seen"] = static_cast<double>(seen);
}
BENCHMARK(EclipsesOfTwoCenturies)->Unit(benchmark::kMillisecond);

// The month grid's marks of a month with two eclipses and both apsides,
// supermoons by the tenth of the way (what a grid rebuild adds when the
// month is not the one kept), and the eclipse window's decade.
void MonthDayMarks(benchmark::State& state) {
    const core::Place moscow{"Москва", 55.7558, 37.6173};
    const core::TimeConverter conv(core::TheSystemZone());
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            core::MonthDayMarks(2026, 8, moscow, conv, core::SupermoonRule::NinetyPercent));
    }
}
BENCHMARK(MonthDayMarks)->Unit(benchmark::kMillisecond);

void EclipseListOfADecade(benchmark::State& state) {
    const core::Place moscow{"Москва", 55.7558, 37.6173};
    const core::TimeConverter conv(core::TheSystemZone());
    const core::DateSerial from = core::SerialFromCivil(2026, 1, 1);
    const core::DateSerial to = core::SerialFromCivil(2036, 1, 1);
    for (auto _ : state) {
        benchmark::DoNotOptimize(core::EclipseList(moscow, from, to, conv));
    }
}
BENCHMARK(EclipseListOfADecade)->Unit(benchmark::kMillisecond);

// Every perigee and apogee of a century.
void ApsidesOfACentury(benchmark::State& state) {
    const core::DateSerial from = core::SerialFromCivil(2000, 1, 1);
    const core::DateSerial to = core::SerialFromCivil(2100, 1, 1);
    for (auto _ : state) {
        benchmark::DoNotOptimize(core::ApsidesBetween(from, to));
    }
}
BENCHMARK(ApsidesOfACentury)->Unit(benchmark::kMillisecond);
// The void-of-course Moon of a whole year (2025) under the modern convention,
// the planets from libnova.
void VoidsOfAYear(benchmark::State& state) {
    const noctiva::ephemeris::LibnovaSky sky;
    const core::DateSerial from = core::SerialFromCivil(2025, 1, 1);
    const core::DateSerial to = core::SerialFromCivil(2026, 1, 1);
    for (auto _ : state) {
        benchmark::DoNotOptimize(core::VoidsOfCourse(sky, core::VoidConvention::Modern, from, to));
    }
}
BENCHMARK(VoidsOfAYear)->Unit(benchmark::kMillisecond);

// The same with planets that cost nothing: the Moon and the search alone.
class StillSky final : public core::PlanetSky {
  public:
    double Longitude(core::Planet planet, core::JulianDay) const override {
        return 40.0 * static_cast<double>(planet);
    }
};

void VoidsOfAYearWithoutPlanets(benchmark::State& state) {
    const StillSky sky;
    const core::DateSerial from = core::SerialFromCivil(2025, 1, 1);
    const core::DateSerial to = core::SerialFromCivil(2026, 1, 1);
    for (auto _ : state) {
        benchmark::DoNotOptimize(core::VoidsOfCourse(sky, core::VoidConvention::Modern, from, to));
    }
}
BENCHMARK(VoidsOfAYearWithoutPlanets)->Unit(benchmark::kMillisecond);

// The voids around one instant, as a day report asks for them.
void VoidAtAnInstant(benchmark::State& state) {
    const noctiva::ephemeris::LibnovaSky sky;
    const core::DateSerial at = core::SerialFromCivil(2025, 6, 15, 12);
    for (auto _ : state) {
        benchmark::DoNotOptimize(core::VoidOfCourseAt(sky, core::VoidConvention::Modern, at));
    }
}
BENCHMARK(VoidAtAnInstant)->Unit(benchmark::kMillisecond);

// What the window computes on its worker: the voids of the report's day
// (ComputeDayVoids, with their lines and tooltip), and those of the month the
// grid shows, for the cells' tooltips.
void VoidsOfAReportDay(benchmark::State& state) {
    const noctiva::ephemeris::LibnovaSky sky;
    const core::FixedZone moscow = core::FixedZone::EastOfGreenwich(180);
    const core::TimeConverter conv(moscow);
    const core::DateSerial at = core::SerialFromCivil(2025, 6, 15, 12);
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            core::ComputeDayVoids(at, conv, {&sky, core::VoidConvention::Modern}));
    }
}
BENCHMARK(VoidsOfAReportDay)->Unit(benchmark::kMillisecond);

void VoidsOfAMonth(benchmark::State& state) {
    const noctiva::ephemeris::LibnovaSky sky;
    const core::DateSerial from = core::SerialFromCivil(2025, 6, 1);
    const core::DateSerial to = core::SerialFromCivil(2025, 7, 1);
    for (auto _ : state) {
        benchmark::DoNotOptimize(core::VoidsOfCourse(sky, core::VoidConvention::Modern, from, to));
    }
}
BENCHMARK(VoidsOfAMonth)->Unit(benchmark::kMillisecond);
