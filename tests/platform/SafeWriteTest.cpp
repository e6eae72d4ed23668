// The settings file under faults: a disk that fills up in the middle of a
// write, locks that are held or broken, files this program did not write.
// After every failed write the old file must be there byte for byte.

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <random>

#include "platform/IniDocument.h"
#include "platform/SafeFile.h"
#include "platform/SettingsStore.h"

using noctiva::platform::FileLayer;
using noctiva::platform::FileLock;
using noctiva::platform::kMainSection;
using noctiva::platform::kNotesSection;
using noctiva::platform::SettingsStore;

namespace {

// Lets the first `budget` bytes through, then fails as a full disk does; can
// also fail the sync or the rename. Counts the renames (whole rewrites).
class FaultyLayer : public FileLayer {
  public:
    qint64 budget = -1;  // bytes that still fit; -1 without limit
    bool failSync = false;
    bool failRename = false;
    int renames = 0;

    ssize_t Write(int fd, const char* data, size_t size) override {
        if (budget >= 0) {
            if (budget == 0) {
                errno = ENOSPC;
                return -1;
            }
            size = std::min<size_t>(size, static_cast<size_t>(budget));
            budget -= static_cast<qint64>(size);
        }
        return FileLayer::Write(fd, data, size);
    }
    int Sync(int fd) override {
        if (failSync) {
            errno = EIO;
            return -1;
        }
        return FileLayer::Sync(fd);
    }
    int Rename(const char* from, const char* to) override {
        if (failRename) {
            errno = ENOSPC;
            return -1;
        }
        ++renames;
        return FileLayer::Rename(from, to);
    }
};

QByteArray contentOf(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

void writeFile(const QString& path, const QByteArray& content) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    QCOMPARE(f.write(content), content.size());
}

QString noteKey(int i) {
    return QStringLiteral("%1.01.2010").arg(i, 2, 10, QLatin1Char('0'));
}

// A settings file of the kind a user has: window settings and 21 notes.
void fillStore(SettingsStore& store) {
    QVERIFY(store.SaveSetting(kMainSection, QStringLiteral("Top"), QStringLiteral("1500")));
    for (int i = 1; i <= 21; ++i) {
        QVERIFY(store.SaveSetting(kNotesSection, noteKey(i),
                                  QStringLiteral("Заметка %1: ").arg(i) + QString(150, u'ж')));
    }
}

// Files beside the settings file other than the ones named.
QStringList strayFiles(const QString& folder, const QStringList& expected) {
    QStringList stray = QDir(folder).entryList(QDir::Files | QDir::Hidden);
    for (const QString& name : expected) {
        stray.removeAll(name);
    }
    return stray;
}

}  // namespace

class SafeWriteTest : public QObject {
    Q_OBJECT

  private:
    QString iniPath() const { return dir_.filePath(QStringLiteral("Noctiva.ini")); }
    QTemporaryDir dir_;

  private slots:
    void init() {
        QDir(dir_.path()).removeRecursively();
        QDir().mkpath(dir_.path());
    }

    // Every point at which the disk can fill up during a save, a delete and
    // a rewrite of several keys at once (as at exit).
    void diskFullAtEveryByte() {
        SettingsStore store(iniPath());
        fillStore(store);
        const QByteArray before = contentOf(iniPath());
        const QString longNote = QString(300, u'ю');

        FaultyLayer layer;
        store.setFileLayer(&layer);
        for (qint64 n = 0; n < before.size() + 600; n += 7) {
            layer.budget = n;
            const bool saved =
                store.SaveSetting(kNotesSection, QStringLiteral("05.01.2010"), longNote);
            if (saved) {
                QVERIFY(n >= before.size());  // only once the whole file fitted
                break;
            }
            QVERIFY2(store.lastError().contains(QStringLiteral("недостаточно места на диске")),
                     qPrintable(store.lastError()));
            QCOMPARE(contentOf(iniPath()), before);
            QCOMPARE(strayFiles(dir_.path(), {"Noctiva.ini"}), QStringList());
            // What did not reach the disk is not served from memory either.
            QVERIFY(store.GetSetting(kNotesSection, QStringLiteral("05.01.2010"), "")
                        .startsWith(QStringLiteral("Заметка 5")));

            if (n + 400 < before.size()) {  // the smaller files that follow fit no better
                layer.budget = n;
                QVERIFY(!store.DeleteSetting(kNotesSection, QStringLiteral("06.01.2010")));
                layer.budget = n;
                QVERIFY(!store.SaveSettings(kMainSection, {{"Top", "15"}, {"Zam", std::nullopt}}));
            }
            QCOMPARE(contentOf(iniPath()), before);
        }
        QCOMPARE(SettingsStore(iniPath()).GetSetting(kNotesSection, "05.01.2010", ""), longNote);
    }

    void failedSyncOrRenameKeepsTheOldFile() {
        SettingsStore store(iniPath());
        fillStore(store);
        const QByteArray before = contentOf(iniPath());
        FaultyLayer layer;
        store.setFileLayer(&layer);
        for (const bool sync : {true, false}) {
            layer.failSync = sync;
            layer.failRename = !sync;
            QVERIFY(
                !store.SaveSetting(kMainSection, QStringLiteral("Zam"), QStringLiteral("True")));
            QVERIFY(!store.lastError().isEmpty());
            QCOMPARE(contentOf(iniPath()), before);
            QCOMPARE(strayFiles(dir_.path(), {"Noctiva.ini"}), QStringList());
        }
    }

    // A real full disk: a small tmpfs filled until a few KiB are free.
    void realFullDisk() {
        if (::geteuid() != 0) {
            QSKIP("mounting a small filesystem needs root");
        }
        const QString mountPoint = dir_.filePath(QStringLiteral("small"));
        QVERIFY(QDir().mkpath(mountPoint));
        const QByteArray mp = QFile::encodeName(mountPoint);
        if (::mount("tmpfs", mp.constData(), "tmpfs", 0, "size=64k") != 0) {
            QSKIP("cannot mount a tmpfs here");
        }
        auto unmount = qScopeGuard([&] { ::umount2(mp.constData(), MNT_DETACH); });

        const QString path = mountPoint + QStringLiteral("/Noctiva.ini");
        SettingsStore store(path);
        fillStore(store);
        const QByteArray before = contentOf(path);
        QVERIFY(before.size() > 5000);
        struct statvfs fs {};
        QCOMPARE(::statvfs(mp.constData(), &fs), 0);
        const qint64 fill = static_cast<qint64>(fs.f_bavail) * fs.f_frsize - 3000;
        writeFile(mountPoint + QStringLiteral("/filler"), QByteArray(fill, 'x'));

        QVERIFY(!store.SaveSetting(kNotesSection, QStringLiteral("22.01.2010"), "новая"));
        QVERIFY2(store.lastError().contains(QStringLiteral("недостаточно места на диске")),
                 qPrintable(store.lastError()));
        QVERIFY(!store.SaveSettings(kMainSection, {{"Top", "15"}, {"Left", "30"}}));
        QCOMPARE(contentOf(path), before);
        QCOMPARE(strayFiles(mountPoint, {"Noctiva.ini", "filler"}), QStringList());

        // Room again: the same save goes through.
        QVERIFY(QFile::remove(mountPoint + QStringLiteral("/filler")));
        QVERIFY2(store.SaveSetting(kNotesSection, QStringLiteral("22.01.2010"), "новая"),
                 qPrintable(store.lastError()));
    }

    // Waits for the lock are bounded and end with a reason.
    void locksThatCannotBeTaken_data() {
        QTest::addColumn<QString>("kind");
        QTest::newRow("a folder") << "folder";
        QTest::newRow("held by another writer") << "held";
    }

    void locksThatCannotBeTaken() {
        QFETCH(QString, kind);
        const QString lockPath = iniPath() + QStringLiteral(".lock");
        SettingsStore store(iniPath());
        QVERIFY(store.SaveSetting(kNotesSection, "09.12.2009", "kept"));
        const QByteArray before = contentOf(iniPath());
        int holder = -1;
        if (kind == "folder") {
            QVERIFY(QDir().mkpath(lockPath));
        } else {
            // flock belongs to an open file: a second open conflicts even in
            // this process.
            holder = ::open(QFile::encodeName(lockPath).constData(), O_RDWR | O_CREAT, 0600);
            QVERIFY(holder >= 0);
            QCOMPARE(::flock(holder, LOCK_EX), 0);
        }
        auto release = qScopeGuard([&] {
            if (holder >= 0) {
                ::close(holder);
            }
        });

        QElapsedTimer clock;
        clock.start();
        QVERIFY(!store.SaveSetting(kNotesSection, "09.12.2009", "changed"));
        QVERIFY(clock.elapsed() < 5000);
        QVERIFY2(store.lastError().contains(lockPath), qPrintable(store.lastError()));
        QCOMPARE(contentOf(iniPath()), before);
        QCOMPARE(store.GetSetting(kNotesSection, "09.12.2009", ""), QString("kept"));
    }

    // A lock file left with any content by an earlier writer does not hold.
    void leftoverLockContentDoesNotBlock() {
        writeFile(iniPath() + QStringLiteral(".lock"), "12345\nNoctiva\nother-host\n\xFF\xFE");
        SettingsStore store(iniPath());
        QElapsedTimer clock;
        clock.start();
        QVERIFY2(store.SaveSetting(kNotesSection, "09.12.2009", "note"),
                 qPrintable(store.lastError()));
        QVERIFY(clock.elapsed() < 1000);
    }

    void leftoverTemporariesGoAtStart() {
        const QStringList leftovers{"Noctiva.ini.tmp-a1B2c3", "Noctiva.ini.Xy12Zq"};
        const QStringList kept{"Noctiva.ini", "Noctiva.ini.bak-20261212-101010",
                               "Noctiva.ini.tmp-toolongname", "Other.ini.Xy12Zq"};
        for (const QString& name : leftovers + kept) {
            writeFile(dir_.filePath(name), "[Noctiva]\nZam=True\n");
        }
        SettingsStore(iniPath()).RemoveLeftovers();
        QStringList left = QDir(dir_.path()).entryList(QDir::Files);
        left.sort();
        QStringList expected = kept;
        expected.sort();
        QCOMPARE(left, expected);
    }

    // Lines this program cannot read exactly are never dropped or rewritten:
    // a note in another encoding, notes after a broken line.
    void unreadableLinesSurviveAWrite_data() {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<QString>("read");  // how the line's note reads
        QTest::newRow("windows-1251 note")
            << QByteArray("Descriptions\\02.01.2010=\xCF\xF0\xE8\xE2\xE5\xF2") << "Привет";
        QTest::newRow("unterminated quote")
            << QByteArray("Descriptions\\02.01.2010=\"open, quote") << "open, quote";
        QTest::newRow("trailing backslash")
            << QByteArray("Descriptions\\02.01.2010=tail\\") << "tail";
        QTest::newRow("line without =") << QByteArray("just some words") << "";
    }

    void unreadableLinesSurviveAWrite() {
        QFETCH(QByteArray, line);
        QFETCH(QString, read);
        const QByteArray file = "[Noctiva]\r\nDescriptions\\01.01.2010=first\r\n" + line +
                                "\r\nDescriptions\\03.01.2010=\xD1\x82\xD1\x80\xD0\xB8\r\n"
                                "Zam=True\r\n";
        writeFile(iniPath(), file);
        SettingsStore store(iniPath());
        QCOMPARE(store.GetSetting(kNotesSection, "02.01.2010", ""), read);
        QCOMPARE(store.GetSetting(kNotesSection, "03.01.2010", ""), QString("три"));

        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("сохранена копия"));
        QVERIFY(store.SaveSetting(kMainSection, "Zam", "False"));
        QVERIFY(store.SaveSetting(kNotesSection, "04.01.2010", "new"));  // says it once
        QByteArray expected = file;
        expected.replace("Zam=True", "Zam=False");
        expected.replace("\xD1\x80\xD0\xB8\r\n",
                         "\xD1\x80\xD0\xB8\r\nDescriptions\\04.01.2010=new\r\n");
        QCOMPARE(contentOf(iniPath()), expected);

        // The copy beside it holds the file as it was.
        const QStringList copies =
            QDir(dir_.path()).entryList({QStringLiteral("Noctiva.ini.bak-*")}, QDir::Files);
        QCOMPARE(copies.size(), 1);
        QVERIFY(
            QRegularExpression("^Noctiva\\.ini\\.bak-\\d{8}-\\d{6}$").match(copies[0]).hasMatch());
        QCOMPARE(contentOf(dir_.filePath(copies[0])), file);
    }

    // A file edited by hand reads as written: names in any case, values with
    // commas and spaces as they stand.
    void handWrittenFilesReadAsWritten_data() {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("note");  // of 09.12.2009
        QTest::newRow("section in lower case")
            << QByteArray("[noctiva]\ndescriptions\\09.12.2009=текст\n") << "текст";
        QTest::newRow("a section of its own")
            << QByteArray("[NOCTIVA\\Descriptions]\n09.12.2009=текст\n") << "текст";
        QTest::newRow("commas") << QByteArray("[Noctiva]\nDescriptions\\09.12.2009=a, b ,c\n")
                                << "a, b ,c";
        QTest::newRow("comment after the value")
            << QByteArray("[Noctiva]\nDescriptions\\09.12.2009=a, b ; a comment\n") << "a, b";
    }

    void handWrittenFilesReadAsWritten() {
        QFETCH(QByteArray, file);
        QFETCH(QString, note);
        writeFile(iniPath(), file);
        SettingsStore store(iniPath());
        QCOMPARE(store.GetSetting(kNotesSection, "09.12.2009", "<none>"), note);
        QCOMPARE(store.Keys(kNotesSection), QStringList{"09.12.2009"});
        // A change of that note replaces its line, wherever it stands.
        QVERIFY(store.SaveSetting(kNotesSection, "09.12.2009", "новый"));
        SettingsStore fresh(iniPath());
        QCOMPARE(fresh.GetSetting(kNotesSection, "09.12.2009", ""), QString("новый"));
        QCOMPARE(fresh.Keys(kNotesSection), QStringList{"09.12.2009"});
    }

    // Whatever the file holds, reading it and writing it back changes no byte,
    // and a key set in it reads back as set while every other line stays.
    void anyFileSurvivesAChange() {
        using noctiva::platform::IniDocument;
        const std::vector<QByteArray> pieces{"[Noctiva]",
                                             "[noctiva\\Descriptions]",
                                             "[General]",
                                             "[",
                                             "]",
                                             "\n",
                                             "\r\n",
                                             "\r",
                                             "Descriptions\\09.12.2009",
                                             "Zam",
                                             "=",
                                             "==",
                                             "\"",
                                             "\\",
                                             ",",
                                             ";",
                                             "#",
                                             " ",
                                             "\t",
                                             "%41",
                                             "%U0416",
                                             "@@",
                                             "@Invalid()",
                                             "\xEF\xBB\xBF",
                                             "\xD0\xB6",
                                             "\xCF\xF0",
                                             "\xFF",
                                             "\\x41",
                                             "\\0",
                                             "text"};
        std::mt19937 random(20261212);
        for (int round = 0; round < 3000; ++round) {
            QByteArray bytes;
            const int count = static_cast<int>(random() % 40);
            for (int i = 0; i < count; ++i) {
                bytes += pieces[random() % pieces.size()];
            }
            IniDocument doc = IniDocument::Parse(bytes);
            QCOMPARE(doc.Serialize(), bytes);
            doc.Apply({{"Noctiva/Descriptions", "09.12.2009", QStringLiteral("новая, \"заметка\"")},
                       {"Noctiva", "Zam", std::nullopt}});
            const IniDocument back = IniDocument::Parse(doc.Serialize());
            QCOMPARE(back.Value("Noctiva/Descriptions", "09.12.2009"),
                     std::optional<QString>(QStringLiteral("новая, \"заметка\"")));
            QCOMPARE(back.Value("Noctiva", "Zam"), std::nullopt);
        }
    }

    // A new user has no settings folder yet: the first write makes it.
    void firstWriteMakesTheFolder() {
        const QString path = dir_.filePath(QStringLiteral("config/Tarvel_Programming/Noctiva.ini"));
        SettingsStore store(path);
        QVERIFY2(store.SaveSetting(kMainSection, "Zam", "True"), qPrintable(store.lastError()));
        QCOMPARE(SettingsStore(path).GetSetting(kMainSection, "Zam", ""), QString("True"));
    }

    // A note comes back exactly as typed, or is refused with a reason.
    void textsThatNeedCare() {
        SettingsStore store(iniPath());
        const QString bom = QStringLiteral("\uFEFFначало");
        QVERIFY(store.SaveSetting(kNotesSection, "01.01.2010", bom));
        QCOMPARE(SettingsStore(iniPath()).GetSetting(kNotesSection, "01.01.2010", ""), bom);

        QString lone = QStringLiteral("ab");
        lone.insert(1, QChar(0xD800));
        QVERIFY(!store.SaveSetting(kNotesSection, "02.01.2010", lone));
        QVERIFY(!store.lastError().isEmpty());
        QCOMPARE(SettingsStore(iniPath()).GetSetting(kNotesSection, "02.01.2010", "none"),
                 QString("none"));
    }

    // Files written by QSettings (by earlier versions of the program) read the
    // same through the store, and the store's files read the same in QSettings.
    void sameReadingAsQSettings() {
        const QStringList values{" ",
                                 "  text  ",
                                 "\ta\tb\t",
                                 "\"q\" 'x' \"",
                                 "a=b; c # d [e]",
                                 "; nc",
                                 "one, two,three",
                                 "C:\\dir\\n\\x41\\\\",
                                 "100% %41",
                                 "@Invalid()",
                                 "@@at",
                                 "Полнолуние — 🌕",
                                 "a\x01"
                                 "b\x7f"
                                 "c",
                                 "x,",
                                 ",",
                                 "end\\",
                                 "",
                                 "\r\n\r\nтри\r\n"};
        {
            QSettings qs(iniPath(), QSettings::IniFormat);
            for (int i = 0; i < values.size(); ++i) {
                qs.setValue(QStringLiteral("Noctiva/Descriptions/") + noteKey(i + 1), values[i]);
            }
        }
        SettingsStore store(iniPath());
        for (int i = 0; i < values.size(); ++i) {
            QCOMPARE(store.GetSetting(kNotesSection, noteKey(i + 1), "<none>"), values[i]);
        }
        QVERIFY(QFile::remove(iniPath()));
        for (int i = 0; i < values.size(); ++i) {
            QVERIFY(store.SaveSetting(kNotesSection, noteKey(i + 1), values[i]));
        }
        QSettings qs(iniPath(), QSettings::IniFormat);
        for (int i = 0; i < values.size(); ++i) {
            QCOMPARE(qs.value(QStringLiteral("Noctiva/Descriptions/") + noteKey(i + 1)).toString(),
                     values[i]);
        }
    }
};

QTEST_GUILESS_MAIN(SafeWriteTest)
#include "SafeWriteTest.moc"
