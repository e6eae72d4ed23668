// The description tab and the about page in the main window: the page
// follows the selection, the category bar, the font-size menu, the saved
// category, the about page without packages and its "Ok".

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include "../descriptions/ZipFixtures.h"
#include "AppTestSupport.h"
#include "app/Navigation.h"
#include "app/PageSwitch.h"
#include "app/ReportPage.h"
#include "core/Report.h"
#include "descriptions/AboutPage.h"
#include "descriptions/DescriptionPage.h"
#include "descriptions/OfflineBrowser.h"
#include "notes/BalloonController.h"

using namespace noctiva;
using testing::At;
using testing::kMoscow;

namespace {

// Every page of a package, each saying its category and its name.
void MakePackage(const QString& path, const std::string& marker) {
    std::vector<descriptions::testing::Entry> entries;
    // Each page is named by a prefix and a two-digit number, e.g. md_07.htm or f_00.htm, and its
    // body holds the marker and that name, so shown text tells the package and the page apart; its
    // 8pt paragraph is what the font-size menu later rewrites.
    auto add = [&](const std::string& prefix, int from, int to) {
        for (int i = from; i <= to; ++i) {
            const std::string name = prefix + (i < 10 ? "0" : "") + std::to_string(i) + ".htm";
            entries.push_back(
                {name, "<p style=\"font-size: 8pt\">" + marker + " " + name + "</p>"});
        }
    };
    add("md_", 1, 30);
    add("z_", 1, 12);
    add("f_", 0, 4);
    add("q_", 1, 4);
    add("vn_", 1, 2);
    descriptions::testing::MakeZip(path.toStdString(), entries);
}

struct Harness : testing::WindowHarness {
    QTemporaryDir data;  // XDG_DATA_HOME: the user's own packages
    QTemporaryDir none;  // XDG_DATA_DIRS: no system packages
    QTemporaryDir cache;

    Harness() {
        // The variables are set before any window is made, so the standard paths find only the
        // temporary folders and the two packages made here.
        qputenv("XDG_DATA_HOME", data.path().toUtf8());
        qputenv("XDG_DATA_DIRS", none.path().toUtf8());
        qputenv("XDG_CACHE_HOME", cache.path().toUtf8());
        QDir(data.path()).mkpath(QStringLiteral("noctiva"));
        // The file names without extension are the category names the page header shows.
        MakePackage(data.filePath(QStringLiteral("noctiva/Бизнес.mpk")), "biz");
        MakePackage(data.filePath(QStringLiteral("noctiva/Здоровье.mpk")), "health");
    }
    QString Shown() const {
        // The description view's plain text, searched for the header and the page markers.
        return testing::Area<descriptions::DescriptionPage>(form).view()->toPlainText();
    }
    QString PageFile() const {
        // The cache location is the temporary folder set through XDG_CACHE_HOME, so each test gets
        // its own composed page.
        return QDir(QStandardPaths::writableLocation(QStandardPaths::CacheLocation))
            .filePath(QStringLiteral("Current_page.html"));
    }
};

}  // namespace

class DescriptionsWiringTest : public QObject {
    Q_OBJECT

  private slots:
    void pageFollowsTheSelectionAndTheCategory() {
        Harness h;
        h.Make();
        h.form->show();
        // The expected page names come from core with the same date and zone, so the markers to
        // look for follow from the report.
        const auto pages = core::ComputeDayReport(h.now, kMoscow).pages;
        // The header is the selected date and time, then the category; the business package is the
        // category shown at start.
        QVERIFY(h.Shown().contains(QStringLiteral("09.12.2009 18:30:15 - Бизнес")));
        QVERIFY(h.Shown().contains(QString::fromStdString("biz " + pages[0])));
        QVERIFY(h.Shown().contains(QString::fromStdString("biz " + pages[4])));
        QVERIFY(QFile::exists(h.PageFile()));

        // Moving the date recomposes the page from the new day's report, so another of its pages
        // must show.
        testing::Area<app::Navigation>(h.form).GotoDate(At(2010, 3, 1, 12, 0));
        const auto later = core::ComputeDayReport(At(2010, 3, 1, 12, 0), kMoscow).pages;
        QVERIFY(h.Shown().contains(QStringLiteral("01.03.2010 12:00:00 - Бизнес")));
        QVERIFY(h.Shown().contains(QString::fromStdString("biz " + later[1])));

        // The next arrow: the other category, its page at once (no new
        // report: the report's values stay), no note balloon.
        const int reports = testing::Area<app::DayReportController>(h.form).completedReports();
        // Counts taken before the arrow: the category change must add exactly one composition.
        const int composed = testing::Area<app::ReportPage>(h.form).compositions();
        QTest::mousePress(testing::Area<descriptions::DescriptionPage>(h.form).nextArrow(),
                          Qt::LeftButton);
        QCOMPARE(testing::Area<app::DayReportController>(h.form).completedReports(), reports);
        QCOMPARE(testing::Area<app::ReportPage>(h.form).compositions(), composed + 1);
        QVERIFY(h.Shown().contains(QStringLiteral("01.03.2010 12:00:00 - Здоровье")));
        QCOMPARE(notes::BalloonStateText(testing::Area<app::NotesArea>(h.form).balloon().state()),
                 QStringLiteral("held back"));
        // The arrows wrap (the shipped packages beside the program are listed too).
        const int last =
            testing::Area<descriptions::DescriptionPage>(h.form).categoryList()->count() - 1;
        // From the first entry, previous must land on the last and next must come back to the
        // first.
        testing::Area<descriptions::DescriptionPage>(h.form).categoryList()->setCurrentIndex(0);
        QTest::mousePress(testing::Area<descriptions::DescriptionPage>(h.form).previousArrow(),
                          Qt::LeftButton);
        QCOMPARE(testing::Area<descriptions::DescriptionPage>(h.form).categoryIndex(), last);
        QTest::mousePress(testing::Area<descriptions::DescriptionPage>(h.form).nextArrow(),
                          Qt::LeftButton);
        QCOMPARE(testing::Area<descriptions::DescriptionPage>(h.form).categoryIndex(), 0);
    }

    void fontSizeMenuRecomposes() {
        Harness h;
        h.Make();
        QFile file(h.PageFile());
        QVERIFY(file.open(QIODevice::ReadOnly));
        // At the default size the package's 8pt paragraph comes out unchanged.
        QVERIFY(file.readAll().contains("style=\"font-size:  8pt\">biz"));
        file.close();
        const int pages = testing::Area<app::ReportPage>(h.form).compositions();
        // The larger size recomposes once, and the same paragraph comes out at 12pt.
        h.MenuItem(QStringLiteral("Крупный"))->trigger();
        QCOMPARE(testing::Area<app::ReportPage>(h.form).compositions(), pages + 1);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        QVERIFY(bytes.contains("style=\"font-size:  12pt\">biz"));
        QVERIFY(
            bytes.contains("font-family: Tahoma; font-size: 8pt"));  // the header keeps its size
        // The item already checked: nothing happens.
        h.MenuItem(QStringLiteral("Крупный"))->trigger();
        QCOMPARE(testing::Area<app::ReportPage>(h.form).compositions(), pages + 1);
    }

    void categoryKeptFromRunToRun() {
        Harness h;
        h.Make();
        // Index 1 is the second category; leaving through ExitMe keeps it, and the next Make
        // starts on it.
        testing::Area<descriptions::DescriptionPage>(h.form).categoryList()->setCurrentIndex(1);
        QVERIFY(h.form->ExitMe());
        QVERIFY(!QFile::exists(h.PageFile()));  // the composed page goes at exit
        h.Make();
        QCOMPARE(testing::Area<descriptions::DescriptionPage>(h.form).categoryText(),
                 QStringLiteral("Здоровье"));
        QVERIFY(h.Shown().contains(QStringLiteral("Здоровье")));

        // A saved index beyond the list, or letters, starts with the first.
        for (const char* saved : {"5", "abc"}) {
            // Each value is written straight into the Category setting and the window is made
            // again; an index past the list and a non-number both fall back to index 0.
            QVERIFY(h.form->ExitMe());
            QVERIFY(h.store.SaveSetting(platform::kMainSection, QStringLiteral("Category"),
                                        QString::fromLatin1(saved)));
            h.Make();
            QCOMPARE(testing::Area<descriptions::DescriptionPage>(h.form).categoryIndex(), 0);
        }
    }

    void withoutItsPackageTheAboutPageShows() {
        Harness h;
        h.Make();
        h.form->show();
        // Page 2 is the about page, hidden while the chosen package is there.
        QVERIFY(testing::Area<app::PageSwitch>(h.form).page(2)->isHidden());
        // The chosen package goes away: the next refresh shows the about page.
        QVERIFY(QFile::remove(testing::Area<descriptions::DescriptionPage>(h.form).packagePath()));
        testing::Area<app::Navigation>(h.form).GotoDate(At(2010, 3, 1, 12, 0));
        QVERIFY(!testing::Area<app::PageSwitch>(h.form).page(2)->isHidden());
        QVERIFY(testing::Area<app::PageSwitch>(h.form).page(0)->isHidden());
        QVERIFY(testing::Area<descriptions::AboutPage>(h.form).view()->toPlainText().contains(
            QStringLiteral(NOCTIVA_VERSION)));
        QTest::mouseClick(testing::Area<descriptions::AboutPage>(h.form).okButton(),
                          Qt::LeftButton);
        // Ok returns to page 0, the page that was in front before.
        QVERIFY(!testing::Area<app::PageSwitch>(h.form).page(0)->isHidden());
    }

    void aboutFromTheCalendarReturnsThere() {
        Harness h;
        h.Make();
        h.form->show();
        testing::Area<app::PageSwitch>(h.form).SwitchPage(1);
        // Asked for from the calendar, page 1, the about page hides it, and Ok brings back page 1
        // rather than page 0.
        h.Trigger(app::Command::About);
        QVERIFY(!testing::Area<app::PageSwitch>(h.form).page(2)->isHidden());
        QVERIFY(testing::Area<app::PageSwitch>(h.form).page(1)->isHidden());
        QTest::mouseClick(testing::Area<descriptions::AboutPage>(h.form).okButton(),
                          Qt::LeftButton);
        QVERIFY(!testing::Area<app::PageSwitch>(h.form).page(1)->isHidden());
        // The tab that was in front before takes a click again after the about page.
        h.Trigger(app::Command::About);
        // Switching to page 1 while the about page is up must take effect and hide the about page.
        testing::Area<app::PageSwitch>(h.form).SwitchPage(1);
        QVERIFY(!testing::Area<app::PageSwitch>(h.form).page(1)->isHidden());
        QVERIFY(testing::Area<app::PageSwitch>(h.form).page(2)->isHidden());
    }
};

QTEST_MAIN(DescriptionsWiringTest)
#include "DescriptionsWiringTest.moc"
