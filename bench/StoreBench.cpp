// The settings file with many notes: reading a note, writing one, and the
// exit's rewrite of the window settings.

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QTemporaryDir>

#include "platform/SettingsStore.h"

namespace {

using noctiva::platform::kMainSection;
using noctiva::platform::kNotesSection;
using noctiva::platform::SettingsStore;

// Turns an index into a day.month.year key with the day from 1 to 28, the month from 1 to 12 and a
// year for every 336 indices, so no two indices share a key. For example, 500 gives day 500 % 28 +
// 1 = 25, month 500 / 28 % 12 + 1 = 6 and year 1900 + 500 / 336 = 1901, which is "25.06.1901".
QString noteKey(int i) {
    return QStringLiteral("%1.%2.%3")
        .arg(i % 28 + 1, 2, 10, QLatin1Char('0'))
        .arg(i / 28 % 12 + 1, 2, 10, QLatin1Char('0'))
        .arg(1900 + i / 336);
}

// A settings file of `notes` notes of `length` characters each.
struct BigStore {
    QTemporaryDir dir;
    SettingsStore store{dir.filePath(QStringLiteral("Noctiva.ini"))};
    // Writes every note in one SaveSettings call. Each note is one character repeated, cycling
    // through the 32 code points that start at 'а'. A failed write aborts the process before any
    // timing starts.
    BigStore(int notes, int length) {
        std::vector<std::pair<QString, std::optional<QString>>> values;
        for (int i = 0; i < notes; ++i) {
            values.emplace_back(noteKey(i), QString(length, QChar(u'а' + i % 32)));
        }
        if (!store.SaveSettings(kNotesSection, values)) {
            std::abort();
        }
    }
};

// args: notes, characters a note
void NoteRead(benchmark::State& state) {
    BigStore big(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    int i = 0;
    for (auto _ : state) {
        // The reads cycle over the keys of indices 0 to 999.
        benchmark::DoNotOptimize(big.store.GetSetting(kNotesSection, noteKey(i++ % 1000), {}));
    }
}

void NoteWrite(benchmark::State& state) {
    BigStore big(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    int i = 0;
    for (auto _ : state) {
        // Rewrites the same key each time (index 5, "06.01.1900") with a new number, so every
        // write carries a changed value.
        if (!big.store.SaveSetting(kNotesSection, noteKey(5), QString::number(i++))) {
            state.SkipWithError("write failed");
        }
    }
}

// The twelve keys the exit writes, in one rewrite.
void ExitRewrite(benchmark::State& state) {
    BigStore big(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    std::vector<std::pair<QString, std::optional<QString>>> values;
    for (const char* key : {"Top", "Left", "InTray", "Category", "Zam", "Color", "CustomColor",
                            "ColorValue", "FontSize", "ToTray", "Ecliptic", "WineMode"}) {
        values.emplace_back(QString::fromLatin1(key), QStringLiteral("1"));
    }
    int i = 0;
    for (auto _ : state) {
        // The first key, "Top", gets a new number on each pass, so no rewrite repeats the previous
        // content.
        values[0].second = QString::number(i++);
        if (!big.store.SaveSettings(kMainSection, values)) {
            state.SkipWithError("write failed");
        }
    }
}

// Each benchmark runs on two files: 300 notes of 100 characters and 5,000 notes of 5,000
// characters.
BENCHMARK(NoteRead)->Args({300, 100})->Args({5000, 5000})->Unit(benchmark::kMicrosecond);
BENCHMARK(NoteWrite)->Args({300, 100})->Args({5000, 5000})->Unit(benchmark::kMillisecond);
BENCHMARK(ExitRewrite)->Args({300, 100})->Args({5000, 5000})->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
