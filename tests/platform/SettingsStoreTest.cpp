/*
 * Exercises SettingsStore against a real INI file in a temporary folder. It checks that values
 * round-trip through the file, that the two sections stay apart, that keys match without regard to
 * case and that typed readers fall back to defaults. It also checks that refused writes leave both
 * the file and the store's memory as they were. Most slots write through one store and read
 * through a fresh SettingsStore on the same path, so a pass shows the value reached the disk and
 * not only memory. lastError must be empty after a success and must name the path after a failed
 * write.
 */
#include "platform/SettingsStore.h"

#include "platform/SavedSky.h"

#include "RunAsNobody.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <unistd.h>

#include <limits>
#include <optional>
#include <utility>

namespace core = noctiva::core;
using noctiva::platform::kMainSection;
using noctiva::platform::kNotesSection;
using noctiva::platform::ReadSavedVoidConvention;
using noctiva::platform::SettingsStore;

class SettingsStoreTest : public QObject {
    Q_OBJECT

  private:
    // Every slot uses the same file in dir_, which lives as long as the test object. init deletes
    // that file before each slot, while folders made by earlier slots stay.
    QString iniPath() const { return dir_.filePath(QStringLiteral("Noctiva.ini")); }
    // QVERIFY and QCOMPARE here return only from this helper. The failure is still recorded, but
    // the calling slot runs on.
    static void writeFile(const QString& path, const QByteArray& content) {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        QCOMPARE(f.write(content), content.size());
    }
    QTemporaryDir dir_;

  private slots:
    void init() { QFile::remove(iniPath()); }

    void defaultLocationIsPerUserIni() {
        const QString path = SettingsStore().filePath();
        QVERIFY2(path.endsWith(QStringLiteral("/Tarvel_Programming/Noctiva.ini")),
                 qPrintable(path));
    }

    // Each value is one a plain INI writer would mangle: line breaks, outer spaces and tabs,
    // quotes, and comment and section characters. Others are commas that QSettings reads as a
    // list, backslash escapes, percent codes and @ prefixes that QSettings treats as typed values.
    void roundTrip_data() {
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");

        const QString notes = kNotesSection;
        const QString main = kMainSection;
        QTest::newRow("plain") << main << "Color"
                               << "3";
        QTest::newRow("empty") << main << "Empty"
                               << "";
        QTest::newRow("single space") << notes << "01.03.2010"
                                      << " ";
        QTest::newRow("crlf lines") << notes << "09.12.2009"
                                    << "первая\r\nвторая\r\n\r\nтретья";
        QTest::newRow("lone cr and lf") << notes << "10.12.2009"
                                        << "a\rb\nc\r";
        QTest::newRow("outer spaces") << notes << "11.12.2009"
                                      << "  text  ";
        QTest::newRow("tabs") << notes << "12.12.2009"
                              << "\ta\tb\t";
        QTest::newRow("quotes") << notes << "13.12.2009"
                                << "\"quoted\" and 'single' \"";
        QTest::newRow("ini syntax") << notes << "14.12.2009"
                                    << "a=b; c # d [e] [Noctiva]";
        QTest::newRow("starts with ;") << notes << "15.12.2009"
                                       << "; not a comment";
        QTest::newRow("starts with #") << notes << "16.12.2009"
                                       << "# not a comment";
        QTest::newRow("starts with [") << notes << "17.12.2009"
                                       << "[section]";
        QTest::newRow("commas") << notes << "18.12.2009"
                                << "one, two,three";
        QTest::newRow("backslashes") << notes << "19.12.2009"
                                     << "C:\\dir\\n\\x41\\\\";
        QTest::newRow("percent") << notes << "20.12.2009"
                                 << "100% %41 %%";
        QTest::newRow("at sign") << notes << "21.12.2009"
                                 << "@Invalid()";
        QTest::newRow("at bytearray") << notes << "22.12.2009"
                                      << "@ByteArray(x)";
        QTest::newRow("bool text") << main << "Zam"
                                   << "True";
        QTest::newRow("cyrillic") << notes << "23.12.2009"
                                  << "Полнолуние — сажать нельзя";
        QTest::newRow("emoji") << notes << "24.12.2009"
                               << "🌕 луна 🌑\u2648";
        // 100000 characters with a CRLF put in place of the two at index 500, so the length stays
        // 100000.
        QTest::newRow("long text")
            << notes << "25.12.2009" << QString(100000, QChar(u'ж')).replace(500, 2, "\r\n");
    }

    // The first read comes from the store that saved, then from a fresh store on the same file.
    // The last check compares the UTF-8 bytes as well.
    void roundTrip() {
        QFETCH(QString, section);
        QFETCH(QString, key);
        QFETCH(QString, value);

        SettingsStore store(iniPath());
        QVERIFY2(store.SaveSetting(section, key, value), qPrintable(store.lastError()));
        QVERIFY(store.lastError().isEmpty());
        QCOMPARE(store.GetSetting(section, key, "<none>"), value);

        // Another writer in between must not disturb it.
        QVERIFY(store.SaveSetting(section, "Other", "x"));

        SettingsStore fresh(iniPath());
        QCOMPARE(fresh.GetSetting(section, key, "<none>"), value);
        QCOMPARE(fresh.GetSetting(section, key, "<none>").toUtf8(), value.toUtf8());
    }

    // Keys lists each section separately, and a key saved as a note is not found under the main
    // section.
    void notesLiveInTheirOwnSection() {
        SettingsStore store(iniPath());
        QVERIFY(store.SaveSetting(kNotesSection, "09.12.2009", "note"));
        QVERIFY(store.SaveSetting(kMainSection, "Zam", "True"));

        QCOMPARE(store.Keys(kNotesSection), QStringList{"09.12.2009"});
        QCOMPARE(store.Keys(kMainSection), QStringList{"Zam"});
        QCOMPARE(store.GetSetting(kMainSection, "09.12.2009", "-"), QString("-"));

        // Stored as the [Noctiva] group's Descriptions subgroup.
        SettingsStore fresh(iniPath());
        QCOMPARE(fresh.GetSetting(kNotesSection, "09.12.2009", ""), QString("note"));
    }

    // The void-of-course choice as the window and the tool read it: "off"
    // shows none; no value, or one not known, the default (modern).
    void voidOfCourseChoice() {
        // An empty store already reads as Modern. Each case then saves a value and reads it
        // through a fresh store, so the choice comes from the file. The spaced " modern " and the
        // unknown "klassisch" both come back as Modern; only "off" gives no convention.
        SettingsStore store(iniPath());
        QCOMPARE(ReadSavedVoidConvention(store), std::optional(core::VoidConvention::Modern));
        const std::pair<const char*, std::optional<core::VoidConvention>> cases[] = {
            {"classical", core::VoidConvention::Classical},
            {" modern ", core::VoidConvention::Modern},
            {"off", std::nullopt},
            {"klassisch", core::VoidConvention::Modern},
        };
        for (const auto& [value, expected] : cases) {
            QVERIFY(store.SaveSetting(kMainSection, "VoidOfCourse", value));
            QCOMPARE(ReadSavedVoidConvention(SettingsStore(iniPath())), expected);
        }
    }

    // The default comes back for a missing key, both before the file exists and after it holds
    // other keys, and for a section that is not there.
    void missingKeyGivesDefault() {
        SettingsStore store(iniPath());
        QCOMPARE(store.GetSetting(kMainSection, "ToTray", "False"), QString("False"));
        QVERIFY(store.SaveSetting(kMainSection, "Zam", "True"));
        QCOMPARE(store.GetSetting(kMainSection, "ToTray", "dflt"), QString("dflt"));
        QCOMPARE(store.GetSetting("Nowhere", "Zam", "dflt"), QString("dflt"));
    }

    // Keys match in any case for reading, writing and deleting. Saving "winemode" replaces
    // "WineMode" rather than adding a second key, and deleting "WINEMODE" empties the section on
    // disk.
    void keysMatchWithoutCase() {
        SettingsStore store(iniPath());
        QVERIFY(store.SaveSetting(kMainSection, "WineMode", "True"));
        QCOMPARE(store.GetSetting(kMainSection, "winemode", "False"), QString("True"));
        QCOMPARE(store.GetSetting(kMainSection, "WINEMODE", "False"), QString("True"));

        QVERIFY(store.SaveSetting(kMainSection, "winemode", "False"));
        QCOMPARE(store.Keys(kMainSection).size(), 1);
        QCOMPARE(SettingsStore(iniPath()).GetSetting(kMainSection, "WineMode", "x"),
                 QString("False"));

        QVERIFY(store.DeleteSetting(kMainSection, "WINEMODE"));
        QVERIFY(store.Keys(kMainSection).isEmpty());
        QCOMPARE(SettingsStore(iniPath()).GetSetting(kMainSection, "winemode", "x"), QString("x"));
    }

    void handEditedDuplicateSpellingsCollapse() {
        // With two spellings on file, each exact spelling reads its own line: WineMode gives False
        // and winemode gives True. Saving WineMode then leaves a single key with that spelling.
        writeFile(iniPath(), "[Noctiva]\nwinemode=True\nWineMode=False\n");
        SettingsStore store(iniPath());
        QCOMPARE(store.GetSetting(kMainSection, "WineMode", ""), QString("False"));
        QCOMPARE(store.GetSetting(kMainSection, "winemode", ""), QString("True"));
        QVERIFY(store.SaveSetting(kMainSection, "WineMode", "True"));
        QCOMPARE(SettingsStore(iniPath()).Keys(kMainSection), QStringList{"WineMode"});
    }

    // Content a strict reader might reject: a UTF-8 byte-order mark, a line before any section, a
    // section header never closed, and bytes that are not valid UTF-8.
    void irregularFileStaysWritable_data() {
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("byte-order mark") << QByteArray("\xEF\xBB\xBF[Noctiva]\nZam=True\n");
        QTest::newRow("stray line") << QByteArray("stray\n[Noctiva]\nZam=True\n");
        QTest::newRow("open section") << QByteArray("[Noctiva]\nZam=True\n[Broken\nk=v\n");
        QTest::newRow("invalid utf-8") << QByteArray("[Noctiva]\nZam=True\nX=\xFF\xFE\n");
    }

    // "zam" is looked up to read "Zam" past the irregular part. After a save, a second save and a
    // delete, a fresh store must still see the old Zam alongside the new note.
    void irregularFileStaysWritable() {
        QFETCH(QByteArray, content);
        writeFile(iniPath(), content);
        SettingsStore store(iniPath());
        QCOMPARE(store.GetSetting(kMainSection, "zam", ""), QString("True"));
        QVERIFY2(store.SaveSetting(kNotesSection, "09.12.2009", "note"),
                 qPrintable(store.lastError()));
        QVERIFY(store.SaveSetting(kMainSection, "Color", "2"));
        QVERIFY(store.DeleteSetting(kMainSection, "Color"));

        SettingsStore fresh(iniPath());
        QCOMPARE(fresh.GetSetting(kNotesSection, "09.12.2009", ""), QString("note"));
        QCOMPARE(fresh.GetSetting(kMainSection, "Zam", ""), QString("True"));
        QCOMPARE(fresh.GetSetting(kMainSection, "Color", "none"), QString("none"));
    }

    void deleteRemovesFromDisk() {
        SettingsStore store(iniPath());
        QVERIFY(store.SaveSetting(kNotesSection, "09.12.2009", "a"));
        QVERIFY(store.SaveSetting(kNotesSection, "10.12.2009", "b"));
        QVERIFY(store.DeleteSetting(kNotesSection, "09.12.2009"));
        SettingsStore fresh(iniPath());
        QCOMPARE(fresh.GetSetting(kNotesSection, "09.12.2009", "none"), QString("none"));
        QCOMPARE(fresh.GetSetting(kNotesSection, "10.12.2009", "none"), QString("b"));
        // Deleting what is not there is quietly fine.
        QVERIFY(store.DeleteSetting(kNotesSection, "09.12.2009"));
        QVERIFY(store.DeleteSetting("NoSuchSection", "Key"));
    }

    // Each key is empty or holds a path separator that could reach a subgroup such as the notes
    // section. Saving must fail with a reason and leave the notes section empty, and the same key
    // must read as missing.
    void keysThatWouldLeaveTheSectionAreRefused_data() {
        QTest::addColumn<QString>("key");
        QTest::newRow("empty") << "";
        QTest::newRow("slash") << "Descriptions/09.12.2009";
        QTest::newRow("backslash") << "Descriptions\\09.12.2009";
    }

    void keysThatWouldLeaveTheSectionAreRefused() {
        QFETCH(QString, key);
        SettingsStore store(iniPath());
        QVERIFY(!store.SaveSetting(kMainSection, key, "x"));
        QVERIFY(!store.lastError().isEmpty());
        QVERIFY(store.Keys(kNotesSection).isEmpty());
        QCOMPARE(store.GetSetting(kMainSection, key, "dflt"), QString("dflt"));
    }

    // asBool encodes what GetBool gives: with default true the result is asBool != 0, with default
    // false it is asBool == 1, so -1 means the default either way. Of these rows, True/False in
    // any case, -1 and 0 read as booleans; "1" does not. GetInt takes plain decimal within int
    // range: -2147483648 reads, while 2147483648 (one past the maximum), hex, fractions and
    // trailing letters give 7.
    void typedReaders_data() {
        QTest::addColumn<QString>("stored");  // "<missing>" for no key
        QTest::addColumn<int>("asBool");      // 1 true, 0 false, -1 the default
        QTest::addColumn<int>("asInt");       // read with default 7

        QTest::newRow("missing") << "<missing>" << -1 << 7;
        QTest::newRow("True") << "True" << 1 << 7;
        QTest::newRow("false lower") << "false" << 0 << 7;
        QTest::newRow("TRUE upper") << "TRUE" << 1 << 7;
        QTest::newRow("-1") << "-1" << 1 << -1;
        QTest::newRow("0") << "0" << 0 << 0;
        QTest::newRow("1") << "1" << -1 << 1;
        QTest::newRow("number") << "12345" << -1 << 12345;
        QTest::newRow("negative") << "-300" << -1 << -300;
        QTest::newRow("int min") << "-2147483648" << -1 << std::numeric_limits<int>::min();
        QTest::newRow("letters") << "12ab" << -1 << 7;
        QTest::newRow("empty") << "" << -1 << 7;
        QTest::newRow("fraction") << "1.5" << -1 << 7;
        QTest::newRow("too big") << "2147483648" << -1 << 7;
        QTest::newRow("hex") << "0x10" << -1 << 7;
        QTest::newRow("yes") << "yes" << -1 << 7;
    }

    void typedReaders() {
        QFETCH(QString, stored);
        QFETCH(int, asBool);
        QFETCH(int, asInt);
        SettingsStore store(iniPath());
        if (stored != "<missing>") {
            QVERIFY(store.SaveSetting(kMainSection, "Value", stored));
        }
        // The key is saved as "Value" and read as "value", so every row also exercises the
        // case-insensitive lookup.
        QCOMPARE(store.GetBool(kMainSection, "value", true), asBool != 0);
        QCOMPARE(store.GetBool(kMainSection, "value", false), asBool == 1);
        QCOMPARE(store.GetInt(kMainSection, "value", 7), asInt);
    }

    void writeToUnreachableFileFails() {
        // The settings folder is replaced by a regular file after the store
        // was used: nothing can be written there, not even by root.
        const QString folder = dir_.filePath(QStringLiteral("config"));
        QVERIFY(QDir().mkpath(folder));
        const QString path = folder + QStringLiteral("/Noctiva.ini");
        SettingsStore store(path);
        QVERIFY(store.SaveSetting(kNotesSection, "09.12.2009", "kept"));
        QCOMPARE(store.GetSetting(kNotesSection, "09.12.2009", ""), QString("kept"));

        // Renaming the folder away and creating a file under its name makes the settings path run
        // through a regular file, so opening anything below it fails.
        QVERIFY(QDir().rename(folder, dir_.filePath(QStringLiteral("moved"))));
        {
            QFile blocker(folder);
            QVERIFY(blocker.open(QIODevice::WriteOnly));
        }

        QVERIFY(!store.SaveSetting(kNotesSection, "10.12.2009", "lost"));
        QVERIFY2(store.lastError().contains(path), qPrintable(store.lastError()));
        QVERIFY(!store.SaveSetting(kMainSection, "Zam", "False"));
        // The refused values are not served from memory afterwards.
        QCOMPARE(store.GetSetting(kNotesSection, "10.12.2009", "none"), QString("none"));
        QCOMPARE(store.GetSetting(kMainSection, "Zam", "none"), QString("none"));
        QCOMPARE(SettingsStore(path).GetSetting(kNotesSection, "10.12.2009", "none"),
                 QString("none"));

        // A success afterwards clears the reason.
        SettingsStore elsewhere(iniPath());
        // An empty key produces a failure on a store whose path works, so the cleared reason can
        // come only from the success that follows.
        QVERIFY(!elsewhere.DeleteSetting(kMainSection, QString()));
        QVERIFY(!elsewhere.lastError().isEmpty());
        QVERIFY(elsewhere.SaveSetting(kMainSection, "Zam", "True"));
        QVERIFY(elsewhere.lastError().isEmpty());
    }

    // Root ignores folder permissions, so under root the slot reruns in a child process as nobody,
    // which takes the non-root branch. Exit status 0 there means every check passed, and the root
    // process returns without running the body itself.
    void writeToReadOnlyDirectoryFails() {
        if (::geteuid() == 0) {
            // Permissions do not stop root: run this case again as "nobody".
            const std::optional<int> status =
                noctiva::testing::RunAsNobody(QStringLiteral("writeToReadOnlyDirectoryFails"));
            if (!status) {
                QSKIP("cannot run as an unprivileged user here");
            }
            QCOMPARE(*status, 0);
            return;
        }
        const QString sub = dir_.filePath(QStringLiteral("ro"));
        QVERIFY(QDir().mkpath(sub));
        const QString path = sub + QStringLiteral("/Noctiva.ini");
        // A stray line keeps QSettings' status at FormatError from the start,
        // which must not pass for a successful write.
        writeFile(path, "[Noctiva]\nstray line\nDescriptions\\09.12.2009=kept\n");
        // Only the folder loses write permission; the file itself stays writable, yet every save
        // and delete below must fail.
        QVERIFY(QFile::setPermissions(sub, QFile::ReadOwner | QFile::ExeOwner));
        // Write permission is restored on exit so the temporary folder can be deleted.
        auto restore = qScopeGuard([&] {
            QFile::setPermissions(sub, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        });
        // If this user can still create a file in the read-only folder, for example through extra
        // capabilities, the case proves nothing and is skipped.
        QFile probe(sub + QStringLiteral("/probe"));
        if (probe.open(QIODevice::WriteOnly)) {
            probe.remove();
            QSKIP("permissions do not stop this user");
        }

        SettingsStore ro(path);
        QCOMPARE(ro.GetSetting(kNotesSection, "09.12.2009", ""), QString("kept"));
        QVERIFY(!ro.SaveSetting(kNotesSection, "09.12.2009", "changed"));
        QVERIFY2(ro.lastError().contains(path), qPrintable(ro.lastError()));
        QVERIFY(!ro.SaveSetting(kNotesSection, "10.12.2009", "new"));
        QVERIFY(!ro.DeleteSetting(kNotesSection, "09.12.2009"));
        // What did not reach the disk is not served from memory either.
        QCOMPARE(ro.GetSetting(kNotesSection, "09.12.2009", ""), QString("kept"));
        // The refused new key is absent as well, and a fresh store still reads the old value from
        // disk.
        QCOMPARE(ro.GetSetting(kNotesSection, "10.12.2009", "none"), QString("none"));
        QCOMPARE(SettingsStore(path).GetSetting(kNotesSection, "09.12.2009", ""), QString("kept"));
    }
};

QTEST_GUILESS_MAIN(SettingsStoreTest)
#include "SettingsStoreTest.moc"
