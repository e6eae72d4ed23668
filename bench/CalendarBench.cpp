// The export to a calendar: the iCalendar text of all four kinds (new and
// full moons, lunar days, signs, notes) for one year and for the 200 years
// the window can show, as `noctiva-moon ics` and the window's export write
// it. The process zone is Europe/Moscow from the system database.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <ctime>

#include "shell/calendar/IcsCalendar.h"

namespace core = noctiva::core;
namespace calendar = noctiva::calendar;

namespace {

// A note on every tenth day of the range.
std::vector<calendar::CalendarNote> Notes(int firstYear, int lastYear) {
    std::vector<calendar::CalendarNote> notes;
    for (int y = firstYear; y <= lastYear; ++y) {
        for (int m = 1; m <= 12; ++m) {
            for (int d = 5; d <= 25; d += 10) {
                notes.push_back({y, m, d, "Заметка, с запятой; и второй\r\nстрокой"});
            }
        }
    }
    return notes;
}

void Export(benchmark::State& state, int firstYear, int lastYear) {
    setenv("TZ", "Europe/Moscow", 1);
    tzset();
    const calendar::CalendarRequest request{
        core::SerialFromCivil(firstYear, 1, 1), core::SerialFromCivil(lastYear, 12, 31), {}};
    const auto notes = Notes(firstYear, lastYear);
    size_t bytes = 0;
    for (auto _ : state) {
        const auto text = calendar::WriteCalendar(request, core::TheSystemZone(), notes);
        bytes = text->size();
        benchmark::DoNotOptimize(bytes);
    }
    state.counters["bytes"] = static_cast<double>(bytes);
}

void CalendarYear(benchmark::State& state) {
    Export(state, 2027, 2027);
}
BENCHMARK(CalendarYear)->Unit(benchmark::kMillisecond);

void Calendar1900To2100(benchmark::State& state) {
    Export(state, 1900, 2100);
}
BENCHMARK(Calendar1900To2100)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
