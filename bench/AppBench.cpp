// Cost of a month rebuild of the calendar page: 42 cells, one note read per
// day from a real settings file, two lunar computations per day, then the
// day's cell selected.
//
// The window's full date search, end to end: the start command, the search
// on its worker thread, the batches of dates found joining the list, the
// stop, measured in wall-clock time; by sign, and by lunar day counted from
// moonrise.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QComboBox>
#include <QListWidget>
#include <QTemporaryDir>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "app/CalendarPage.h"
#include "app/Form1.h"
#include "app/Navigation.h"
#include "core/Report.h"
#include "platform/SettingsStore.h"
#include "search/Process.h"
#include "search/SearchPanel.h"

namespace {

// December 2009 with a note on every third day.
void NotesOnEveryThirdDay(noctiva::platform::SettingsStore& store) {
    for (int day = 1; day <= 31; day += 3) {
        (void)store.SaveSetting(noctiva::platform::kNotesSection,
                                QStringLiteral("%1.12.2009").arg(day, 2, 10, QLatin1Char('0')),
                                QStringLiteral("заметка"));
    }
}

void MonthRebuild(benchmark::State& state) {
    QTemporaryDir dir;
    noctiva::platform::SettingsStore store(dir.filePath("settings.ini"));
    NotesOnEveryThirdDay(store);
    const noctiva::core::FixedZone zone = noctiva::core::FixedZone::EastOfGreenwich(180);
    const double now = noctiva::core::SerialFromCivil(2009, 12, 9, 18, 30);
    noctiva::app::Form1 form({store, zone, [now] { return now; }});
    form.Load();
    for (auto _ : state) {
        form.findChild<noctiva::app::CalendarPage*>()->RebuildMonth();
    }
}
BENCHMARK(MonthRebuild)->Unit(benchmark::kMillisecond);

// A change to another month, as the month arrows, a typed month or a day
// step over the month's end make it: one rebuild of the grid, one day report
// and its page (here the about page, as the benchmark has no description
// packages). December and January 2010 in turn.
void MonthChange(benchmark::State& state) {
    QTemporaryDir dir;
    noctiva::platform::SettingsStore store(dir.filePath("settings.ini"));
    NotesOnEveryThirdDay(store);
    const noctiva::core::FixedZone zone = noctiva::core::FixedZone::EastOfGreenwich(180);
    const double now = noctiva::core::SerialFromCivil(2009, 12, 9, 18, 30);
    noctiva::app::Form1 form({store, zone, [now] { return now; }});
    form.Load();
    const double january = noctiva::core::SerialFromCivil(2010, 1, 9, 18, 30);
    bool toJanuary = true;
    for (auto _ : state) {
        form.findChild<noctiva::app::Navigation*>()->GotoDate(toJanuary ? january : now);
        toJanuary = !toJanuary;
    }
}
BENCHMARK(MonthChange)->Unit(benchmark::kMillisecond);

// The window at 1 December 2009, 18:30 in Europe/Moscow (the system zone:
// every date's conversion is a real lookup), with the settings given, ready
// for a search from that instant.
struct SearchWindow {
    QTemporaryDir dir;
    noctiva::platform::SettingsStore store{dir.filePath("settings.ini")};
    double from = 0;
    std::unique_ptr<noctiva::app::Form1> form;
    noctiva::search::SearchPanel* search = nullptr;

    explicit SearchWindow(
        const std::vector<std::pair<QString, std::optional<QString>>>& settings = {}) {
        setenv("TZ", "Europe/Moscow", 1);
        tzset();
        if (!settings.empty()) {
            (void)store.SaveSettings(noctiva::platform::kMainSection, settings);
        }
        from = noctiva::core::SerialFromCivil(2009, 12, 1, 18, 30);
        const noctiva::core::ZoneSource& zone = noctiva::core::TheSystemZone();
        form = std::make_unique<noctiva::app::Form1>(
            noctiva::app::AppContext{store, zone, [at = from] { return at; }});
        form->Load();
        form->show();
        form->findChild<noctiva::app::Navigation*>()->GotoDate(from);
        search = form->findChild<noctiva::search::SearchPanel*>();
    }
};

void WindowFullSignSearch(benchmark::State& state) {
    SearchWindow window;
    noctiva::search::SearchPanel& search = *window.search;
    search.modeList()->setCurrentIndex(1);
    search.signList()->setCurrentIndex(4);  // Leo
    for (auto _ : state) {
        search.StartOrStop();
        while (search.searching()) {
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        }
    }
    state.counters["dates"] = noctiva::core::SearchStepCount(window.from);
    state.counters["found"] = search.found()->count();
}
BENCHMARK(WindowFullSignSearch)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same search for a lunar day with the lunar days counted from moonrise
// in Moscow: every lunation's moonrises are found on the worker thread. The
// strip's steps seen while it runs show that the window's thread keeps
// animating it.
void WindowMoonriseLunarDaySearch(benchmark::State& state) {
    SearchWindow window({{QStringLiteral("Place"), QStringLiteral("Москва")},
                         {QStringLiteral("Latitude"), QStringLiteral("55.7558")},
                         {QStringLiteral("Longitude"), QStringLiteral("37.6173")},
                         {QStringLiteral("LunarDayRule"), QStringLiteral("от восхода Луны")}});
    noctiva::search::SearchPanel& search = *window.search;
    search.modeList()->setCurrentIndex(0);
    search.firstDayList()->setCurrentIndex(15);
    int steps = 0;
    for (auto _ : state) {
        search.StartOrStop();
        int pos = search.progress()->stripPos();
        while (search.searching()) {
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
            if (search.progress()->stripPos() != pos) {
                pos = search.progress()->stripPos();
                ++steps;
            }
        }
    }
    state.counters["dates"] = noctiva::core::SearchStepCount(window.from);
    state.counters["found"] = search.found()->count();
    state.counters["strip_steps"] = benchmark::Counter(steps, benchmark::Counter::kAvgIterations);
}
BENCHMARK(WindowMoonriseLunarDaySearch)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
