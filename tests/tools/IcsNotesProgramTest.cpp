// noctiva-moon ics reads the notes from the settings file the window uses.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <QDir>
#include <QTemporaryDir>
#include <array>
#include <cstdio>
#include <string>

#include "IcsTestSupport.h"
#include "notes/NoteStore.h"
#include "platform/SettingsStore.h"

namespace {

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
    const QString text = QStringLiteral("Позвонить маме, купить хлеб;\r\nпуть C:\\дом");
    ASSERT_TRUE(notes.WriteNote(noctiva::core::SerialFromCivil(2027, 4, 2, 18, 30), text));
    ASSERT_TRUE(notes.WriteNote(noctiva::core::SerialFromCivil(2028, 4, 2), QStringLiteral("нет")));
    ASSERT_TRUE(settings.SaveSetting(noctiva::platform::kNotesSection, QStringLiteral("not-a-date"),
                                     QStringLiteral("не заметка")));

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

}  // namespace
