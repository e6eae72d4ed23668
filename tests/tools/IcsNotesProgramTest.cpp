// noctiva-moon reads the settings file the window uses: the notes for ics,
// the place and the lunar-day rule chosen in the window.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <QDir>
#include <QTemporaryDir>
#include <array>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <string>

#include "IcsTestSupport.h"
#include "core/Spans.h"
#include "notes/NoteStore.h"
#include "platform/SettingsStore.h"

namespace {

// Runs the command through the shell and returns its standard output only, read in 4096-byte
// chunks until fread returns 0; the exit status is not checked. If popen fails, a non-fatal
// failure is recorded and the empty string returned makes the later parse fail.
std::string Output(const std::string& command) {
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) {
        ADD_FAILURE() << "cannot run " << command;
        return {};
    }
    std::string text;
    std::array<char, 4096> buffer{};
    size_t n = 0;
    while ((n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0) {
        text.append(buffer.data(), n);
    }
    pclose(pipe);
    return text;
}

TEST(IcsProgram, ReadsTheNotesOfTheWindowsSettingsFile) {
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    // Where the window keeps its settings under this XDG_CONFIG_HOME.
    noctiva::platform::SettingsStore settings(home.filePath("Tarvel_Programming/Noctiva.ini"));
    noctiva::notes::NoteStore notes(settings);
    // Comma, semicolon, backslash and CR LF all need escaping or folding in iCalendar TEXT, and
    // the description must come back with CR LF turned into LF.
    const QString text = QStringLiteral("Позвонить маме, купить хлеб;\r\nпуть C:\\дом");
    // The note is written at 18:30, but the UID expected below carries only the date.
    ASSERT_TRUE(notes.WriteNote(noctiva::core::SerialFromCivil(2027, 4, 2, 18, 30), text));
    // This 2028 note lies past --to, so it must not appear in the export.
    ASSERT_TRUE(notes.WriteNote(noctiva::core::SerialFromCivil(2028, 4, 2), QStringLiteral("нет")));
    // A key in the notes section that is not a date must be skipped rather than break the export,
    // so the count of exactly one event checks both exclusions.
    ASSERT_TRUE(settings.SaveSetting(noctiva::platform::kNotesSection, QStringLiteral("not-a-date"),
                                     QStringLiteral("не заметка")));

    // The quoted XDG_CONFIG_HOME points the program at the temporary settings file, and
    // NOCTIVA_MOON_PATH is joined to the literals around it as one string.
    const std::string ics =
        Output("XDG_CONFIG_HOME='" + home.path().toStdString() +
               "' '" NOCTIVA_MOON_PATH
               "' --utc-offset 180 ics --from 2027-01-01 --to 2027-12-31 --what notes");
    const noctiva::tools::ReadCalendar cal = noctiva::tools::ReadIcs(ics);
    ASSERT_TRUE(cal.parsed) << ics;
    ASSERT_EQ(cal.events.size(), 1u) << ics;
    EXPECT_EQ(cal.events[0].uid, "note-20270402@noctiva.moon");
    EXPECT_EQ(QString::fromStdString(cal.events[0].description),
              QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
}

// Without --lunar-day the lunar day is counted by the rule the window saved,
// at the window's place, as the place is taken; --lunar-day goes before it,
// and search's --rule likewise.
TEST(MoonProgram, FollowsTheLunarDayRuleOfTheWindow) {
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    noctiva::platform::SettingsStore settings(home.filePath("Tarvel_Programming/Noctiva.ini"));
    const std::string run = "XDG_CONFIG_HOME='" + home.path().toStdString() +
                            "' '" NOCTIVA_MOON_PATH "' --json --utc-offset 180 ";
    const std::string report = "report --at 2027-01-27T12:00";
    const std::string moscow = " --lat 55.7558 --lon 37.6173";
    // Parsing without exceptions yields a discarded value on bad output, so one failed run is
    // recorded and the other checks still run.
    const auto json = [&](const std::string& args) {
        const std::string out = Output(run + args);
        const auto j = nlohmann::json::parse(out, nullptr, false);
        EXPECT_FALSE(j.is_discarded()) << args << ": " << out;
        return j;
    };
    const auto byAge = json(report + moscow + " --lunar-day age");
    const auto byMoonrise = json(report + moscow + " --lunar-day moonrise");
    // If both rules gave the same start at this instant and place, the cases below could not tell
    // which rule the program used.
    ASSERT_NE(byAge["lunar_day_start"], byMoonrise["lunar_day_start"]);

    // The ASSERT inside a lambda returns only from the lambda, so the loop goes on after a failed
    // save.
    const auto save = [&](const char* value) {
        ASSERT_TRUE(settings.SaveSettings(
            noctiva::platform::kMainSection,
            {{QStringLiteral("Place"), QStringLiteral("Москва")},
             {QStringLiteral("Latitude"), QStringLiteral("55.7558")},
             {QStringLiteral("Longitude"), QStringLiteral("37.6173")},
             {QStringLiteral("LunarDayRule"),
              value ? std::optional(QString::fromUtf8(value)) : std::nullopt}}));
    };
    // The saved texts come from the core, so the test saves exactly what the window would.
    const std::string moonriseSetting(
        noctiva::core::LunarDayRuleSetting(noctiva::core::LunarDayRuleKind::Moonrise));
    const std::string ageSetting(
        noctiva::core::LunarDayRuleSetting(noctiva::core::LunarDayRuleKind::Age));
    struct Case {
        const char* saved;  // nullptr: no rule saved
        std::string args;
        const nlohmann::json& expected;
    };
    // Cases with no --lat or --lon take the place from the settings. An unrecognised saved value,
    // like no saved rule at all, is expected to give the age result.
    const Case cases[] = {
        {moonriseSetting.c_str(), report, byMoonrise},
        {moonriseSetting.c_str(), report + " --lunar-day age", byAge},
        {ageSetting.c_str(), report, byAge},
        {ageSetting.c_str(), report + " --lunar-day moonrise", byMoonrise},
        {nullptr, report, byAge},
        {"от заката", report, byAge},
    };
    for (const Case& c : cases) {
        save(c.saved);
        const auto j = json(c.args);
        // This labels each failure with the saved rule and the arguments of that case.
        const std::string at = std::string(c.saved ? c.saved : "(none)") + ", " + c.args;
        EXPECT_EQ(j["lunar_day_rule"], c.expected["lunar_day_rule"]) << at;
        EXPECT_EQ(j["lunar_day_start"], c.expected["lunar_day_start"]) << at;
        EXPECT_EQ(j["place"]["name"], "Москва") << at;
    }

    // The search counts lunar days by the saved rule too, unless --rule says.
    const std::string search = "search --from 2100-09-01T06:00 --mode 0 --lunar-day 12";
    save(moonriseSetting.c_str());
    EXPECT_EQ(json(search)["dates"], json(search + " --rule moonrise")["dates"]);
    // This inequality shows that the two rules give different dates for this search, so the
    // equality above really tests that the saved rule is followed.
    EXPECT_NE(json(search)["dates"], json(search + " --rule age")["dates"]);
}

}  // namespace
