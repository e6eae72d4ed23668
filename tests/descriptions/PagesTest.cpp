// The description and about pages as widgets, offscreen: the category list
// and its arrows, the composed page in the view and in its file, the about
// page, the offline views.

#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QAccessible>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>

#include "ZipFixtures.h"
#include "core/Report.h"
#include "descriptions/AboutPage.h"
#include "descriptions/DescriptionPage.h"
#include "descriptions/OfflineBrowser.h"
#include "descriptions/PageFile.h"
#include "descriptions/PageText.h"

namespace noctiva::descriptions {

using testing::MakeZip;

// A file and a FIFO that no view may open; inotify counts the openings.
class Canary {
  public:
    // Builds a regular file holding a short paragraph and a FIFO beside it in the shared folder,
    // then watches both with inotify for opening and reading, so a later opens() shows whether any
    // view touched them.
    explicit Canary(const QTemporaryDir& dir)
        : path_(dir.filePath(QStringLiteral("canary"))),
          fifo_(dir.filePath(QStringLiteral("canary.fifo"))) {
        testing::WriteBytes(path_.toStdString(), "<p>canary</p>");
        ::unlink(QFile::encodeName(fifo_).constData());
        ::mkfifo(QFile::encodeName(fifo_).constData(), 0600);
        // Non-blocking, so that opens() can drain the queue and return once it is empty instead of
        // waiting for an event that never comes.
        fd_ = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        for (const QString& p : {path_, fifo_}) {
            ::inotify_add_watch(fd_, QFile::encodeName(p).constData(), IN_OPEN | IN_ACCESS);
        }
    }
    // Closing the inotify descriptor also drops both watches.
    ~Canary() { ::close(fd_); }
    // Copies would share one descriptor and close it twice, so copying is removed.
    Canary(const Canary&) = delete;
    Canary& operator=(const Canary&) = delete;

    QString path() const { return path_; }
    QString fifo() const { return fifo_; }
    // The canary relative to the working folder ("../../tmp/.../canary").
    QString relativePath() const { return QDir::current().relativeFilePath(path_); }
    // The openings and reads since the last call; -1 when inotify is not there.
    int opens() const {
        // A failed inotify_init1 leaves fd_ at -1; returning -1 then makes every QCOMPARE against
        // 0 fail rather than pass unchecked.
        if (fd_ < 0) {
            return -1;
        }
        int n = 0;
        // The buffer is aligned for inotify_event so that the casts below read properly aligned
        // headers.
        alignas(inotify_event) char buffer[4096];
        ssize_t got;
        // Each read consumes the events it returns, which is why the count covers only what
        // happened since the previous call; on the empty non-blocking queue read returns -1 and
        // the loop ends.
        while ((got = ::read(fd_, buffer, sizeof buffer)) > 0) {
            for (ssize_t at = 0; at < got;) {
                // Each record is a fixed header followed by e->len name bytes; for watches on the
                // files themselves the name is empty, so each step is usually just
                // sizeof(inotify_event).
                const auto* e = reinterpret_cast<const inotify_event*>(buffer + at);
                // Opens and reads are both counted, so one open followed by a read gives 2; the
                // tests only ever require 0.
                ++n;
                at += static_cast<ssize_t>(sizeof(inotify_event) + e->len);
            }
        }
        return n;
    }

  private:
    QString path_;
    QString fifo_;
    int fd_ = -1;
};

// QTest runs the private slots in the order they are declared, after initTestCase and with the
// same dir_ and packages_ throughout.
class PagesTest : public QObject {
    Q_OBJECT

  private:
    // Holds every package, page file and canary; the folder is removed when the test object is
    // destroyed.
    QTemporaryDir dir_;
    // Filled once by initTestCase and indexed by the later tests, which assume the order hidden,
    // Бизнес, Здоровье.
    std::vector<Package> packages_;

    std::string file(const char* name) const { return dir_.filePath(name).toStdString(); }

  private slots:
    void initTestCase() {
        QVERIFY(dir_.isValid());
        // Three packages; only "Здоровье" has pages.
        MakeZip(file("Здоровье.mpk"), {{"md_15.htm", "<font size=\"2\">\xc4\xe5\xed\xfc</font>"},
                                       {"z_09.htm", "z"},
                                       {"f_03.htm", "f"},
                                       {"q_01.htm", "q"},
                                       {"vn_02.htm", "v"}});
        // This package has no page named like the others, so it is listed but has nothing to
        // compose.
        MakeZip(file("Бизнес.mpk"), {{"x.htm", "x"}});
        // The leading dot keeps this package out of the shown pages, yet FindPackages must still
        // return it, as the count of three checks.
        MakeZip(file(".Скрытый.mpk"), {{"md_15.htm", "hidden"}});
        packages_ = FindPackages({dir_.path().toStdString()});
        QCOMPARE(packages_.size(), size_t(3));
    }

    // An index inside the list is kept as saved; 5 (past the third package) and -1 both fall back
    // to the first category.
    void savedCategory_data() {
        QTest::addColumn<int>("saved");
        QTest::addColumn<int>("selected");
        QTest::newRow("saved 2") << 2 << 2;
        QTest::newRow("saved 5 of three") << 5 << 0;
        QTest::newRow("saved -1") << -1 << 0;
    }
    void savedCategory() {
        QFETCH(int, saved);
        QFETCH(int, selected);
        QWidget tab;
        tab.resize(567, 458);
        DescriptionPage page(&tab);
        // The spy is attached before FillCategories so that the fill's own choice is counted; at
        // least one emission is required, not exactly one.
        QSignalSpy chosen(&page, &DescriptionPage::categoryChosen);
        page.FillCategories(packages_, saved);
        QCOMPARE(page.categoryIndex(), selected);
        // The chosen index and the package path have to agree, so the path is taken from packages_
        // at the expected index.
        QCOMPARE(page.packagePath().toStdString(), packages_[size_t(selected)].path);
        QVERIFY(chosen.count() >= 1);
    }

    void arrowsWrap() {
        QWidget tab;
        tab.resize(567, 458);
        DescriptionPage page(&tab);
        page.FillCategories(packages_, 2);
        // Spies start after the fill, so only the three arrow presses below are counted.
        QSignalSpy chosen(&page, &DescriptionPage::categoryChosen);
        QSignalSpy dismissed(&page, &DescriptionPage::balloonDismissed);
        // From the last of three categories, Next wraps to 0, then Previous wraps from 0 back to 2
        // and goes on to 1.
        QTest::mousePress(page.nextArrow(), Qt::LeftButton);
        QCOMPARE(page.categoryIndex(), 0);
        QTest::mousePress(page.previousArrow(), Qt::RightButton);  // any button
        QCOMPARE(page.categoryIndex(), 2);
        QTest::mousePress(page.previousArrow(), Qt::LeftButton);
        QCOMPARE(page.categoryIndex(), 1);
        QCOMPARE(chosen.count(), 3);
        // Each press dismisses the balloon at least once; the count is only bounded from below.
        QVERIFY(dismissed.count() >= 3);

        // One category: both arrows leave it and nothing is refreshed.
        QWidget tab1;
        DescriptionPage one(&tab1);
        // A single package, so wrapping lands on the same index and no categoryChosen may be
        // emitted.
        one.FillCategories({packages_[1]}, 0);
        QSignalSpy oneChosen(&one, &DescriptionPage::categoryChosen);
        one.NextCategory();
        one.PreviousCategory();
        QCOMPARE(one.categoryIndex(), 0);
        QCOMPARE(oneChosen.count(), 0);

        // No category: the arrows do nothing at all.
        QWidget tab0;
        DescriptionPage none(&tab0);
        // An empty list leaves the index at -1 and the path empty, and the arrows must not move
        // it.
        none.FillCategories({}, 0);
        none.NextCategory();
        none.PreviousCategory();
        QCOMPARE(none.categoryIndex(), -1);
        QCOMPARE(none.packagePath(), QString());
    }

    void composedPageInViewAndFile() {
        QWidget tab;
        tab.resize(567, 458);
        DescriptionPage page(&tab);
        page.FillCategories(packages_, 2);  // Здоровье
        const core::DayReport report = core::ComputeDayReport(
            core::SerialFromCivil(2009, 6, 7, 22, 0, 0), core::FixedZone::EastOfGreenwich(180));
        // The cache subfolder does not exist yet, so the file can only be opened below if ShowHtml
        // created the folder.
        const QString pagePath = dir_.filePath(QStringLiteral("cache/Current_page.html"));
        QVERIFY(page.ShowHtml(report, FontSizeOf(3), pagePath));
        QFile written(pagePath);
        QVERIFY(written.open(QIODevice::ReadOnly));
        const QByteArray bytes = written.readAll();
        // The written file must match, byte for byte, an independent composition of the same
        // package, date and font size.
        const ComposedPage expected = ComposeFromPackage(packages_[2].path, U"Здоровье",
                                                         report.local, report.pages, FontSizeOf(3));
        QCOMPARE(bytes.toStdString(), expected.bytes);
        // The package's font size 2 is raised to 4 with FontSizeOf(3), while the page's own bytes
        // around it pass through unchanged.
        QVERIFY(bytes.contains("<font size=\"4\">\xc4\xe5\xed\xfc</font>"));
        // Visibility is only required when the tab itself is shown, as it never is offscreen.
        QVERIFY(page.view()->isVisible() || !tab.isVisible());
        QVERIFY(page.view()->toPlainText().contains(QStringLiteral("День")));
        QVERIFY(
            page.view()->toPlainText().contains(QStringLiteral("07.06.2009 22:00:00 - Здоровье")));

        // A page file that cannot be written: the view still shows the new page.
        const core::DayReport later = core::ComputeDayReport(
            core::SerialFromCivil(2009, 6, 8, 12, 0, 0), core::FixedZone::EastOfGreenwich(180));
        // A folder under /proc cannot be created, yet ShowHtml still returns true and the view
        // takes the new page.
        QVERIFY(
            page.ShowHtml(later, FontSizeOf(1), QStringLiteral("/proc/none/Current_page.html")));
        QVERIFY(page.view()->toPlainText().contains(QStringLiteral("08.06.2009 12:00:00")));

        // The next report replaces the page whole and leaves no temporary file beside it.
        QVERIFY(page.ShowHtml(later, FontSizeOf(3), pagePath));
        QVERIFY(testing::ReadBytes(pagePath.toStdString()).find("08.06.2009 12:00:00") !=
                std::string::npos);
        QCOMPARE(QDir(QFileInfo(pagePath).absolutePath()).entryList(QDir::Files),
                 QStringList{QStringLiteral("Current_page.html")});

        // The hidden package is listed but cannot be shown; nor a vanished one.
        page.categoryList()->setCurrentIndex(0);
        QVERIFY(!page.ShowHtml(report, FontSizeOf(1), pagePath));
        QWidget tab2;
        DescriptionPage gone(&tab2);
        // The named archive does not exist, so showing it fails as well.
        gone.FillCategories({{"Нет", dir_.filePath(QStringLiteral("Нет.mpk")).toStdString()}}, 0);
        QVERIFY(!gone.ShowHtml(report, FontSizeOf(1), pagePath));
    }

    void aboutPage() {
        const QString templ = dir_.filePath(QStringLiteral("aboutpage.html"));
        // The template has two version placeholders and a CRLF ending.
        testing::WriteBytes(templ.toStdString(),
                            "<p>\xc2\xe5\xf0\xf1\xe8\xff X.X.XX, X.X.XX</p>\r\n");
        QWidget tab;
        tab.resize(567, 458);
        AboutPage about(&tab, templ, QStringLiteral("1.4.05"));
        const QString pagePath = dir_.filePath(QStringLiteral("about/Current_page.html"));
        about.ShowAbout(pagePath);
        // Only the first placeholder becomes "1.4.05"; the second stays X.X.XX and the CRLF is
        // kept.
        QCOMPARE(testing::ReadBytes(pagePath.toStdString()),
                 std::string("<p>\xc2\xe5\xf0\xf1\xe8\xff 1.4.05, X.X.XX</p>\r\n"));
        // The view shows the same line, trimmed of the line ending.
        QCOMPARE(about.view()->toPlainText().trimmed(), QStringLiteral("Версия 1.4.05, X.X.XX"));
        // ShowAbout writes to pagePath, never back into the template.
        QCOMPARE(testing::ReadBytes(templ.toStdString()),  // the template stays as it was
                 std::string("<p>\xc2\xe5\xf0\xf1\xe8\xff X.X.XX, X.X.XX</p>\r\n"));
        QSignalSpy back(&about, &AboutPage::returnRequested);
        QTest::mouseClick(about.okButton(), Qt::LeftButton);
        QCOMPARE(back.count(), 1);
        QCOMPARE(about.okButton()->text(), QStringLiteral("Ok"));

        // With no template at all the page is still shown and still carries the version.
        AboutPage missing(&tab, dir_.filePath(QStringLiteral("none.html")),
                          QStringLiteral("1.4.54"));
        missing.ShowAbout(pagePath);
        QVERIFY(missing.view()->toPlainText().contains(QStringLiteral("1.4.54")));
    }

    void viewsStayOffline() {
        OfflineBrowser view;
        // Neither a web image nor a local HTML file is loaded: loadResource returns a null variant
        // for both.
        QVERIFY(view.loadResource(QTextDocument::ImageResource, QUrl("http://example.org/a.png"))
                    .isNull());
        const QString local = dir_.filePath(QStringLiteral("aboutpage.html"));
        QVERIFY(
            view.loadResource(QTextDocument::HtmlResource, QUrl::fromLocalFile(local)).isNull());
        view.setHtml(
            QStringLiteral("<a href=\"http://example.org/\">out</a> <a href=\"%1\">file</a>")
                .arg(QUrl::fromLocalFile(local).toString()));
        // Emitting anchorClicked stands in for a click on each link; neither may navigate, so the
        // source stays empty and the text unchanged.
        emit view.anchorClicked(QUrl("http://example.org/"));
        emit view.anchorClicked(QUrl::fromLocalFile(local));
        QCOMPARE(view.source(), QUrl());
        QCOMPARE(view.toPlainText(), QStringLiteral("out file"));
    }

    // Whatever a page names, the view opens no file and waits on nothing: the
    // document would otherwise open each file an image, style sheet or
    // background names by itself (a FIFO holds it for good, /dev/zero fills
    // the memory). The pages here skip the composition's guard.
    void viewOpensNoFile_data() {
        QTest::addColumn<QString>("html");
        QTest::newRow("image") << "<p>x<img src=\"CANARY\"></p>";
        QTest::newRow("image by file URL") << "<img src=\"file://CANARY\">";
        // RELATIVE becomes the canary's path relative to the working folder, so a resolver that
        // joins it to the current folder would reach the canary.
        QTest::newRow("image relative to the working folder") << "<img src=\"RELATIVE\">";
        QTest::newRow("image from a FIFO") << "<img src=\"FIFO\">x";
        QTest::newRow("image from /dev/zero") << "<img src=\"/dev/zero\">x";
        QTest::newRow("style sheet")
            << "<link rel=\"stylesheet\" type=\"text/css\" href=\"CANARY\">";
        QTest::newRow("imported style sheet") << "<style>@import url(CANARY);</style>x";
        QTest::newRow("background attributes")
            << "<body background=\"CANARY\"><table background=\"FIFO\"><tr>"
               "<td background=\"CANARY\">x</td></tr></table>";
        QTest::newRow("background in style")
            << "<p style=\"background-image: url(CANARY)\">x</p>"
               "<table style=\"background: url(FIFO)\"><tr><td>y</td></tr></table>";
    }
    void viewOpensNoFile() {
        QFETCH(QString, html);
        Canary canary(dir_);
        // Each placeholder is replaced by the path of this row's canary or FIFO.
        html.replace(QStringLiteral("RELATIVE"), canary.relativePath())
            .replace(QStringLiteral("CANARY"), canary.path())
            .replace(QStringLiteral("FIFO"), canary.fifo());
        // Both passes check the bare view; the second also sends the same HTML through an about
        // page's template.
        for (bool about : {false, true}) {
            OfflineBrowser view;
            view.resize(400, 300);
            view.setHtml(html);
            // grab() lays the document out and paints it, which is when images and backgrounds
            // would be fetched.
            view.grab();  // laid out and painted, images and backgrounds drawn
            QCOMPARE(canary.opens(), 0);
            if (about) {
                // The about page's template is guarded like a package page.
                QWidget tab;
                tab.resize(567, 458);
                const QString templ = dir_.filePath(QStringLiteral("hostile_about.html"));
                // The hostile HTML becomes the about template, so ShowAbout has to guard it just
                // as it guards package pages.
                testing::WriteBytes(templ.toStdString(), html.toStdString());
                AboutPage page(&tab, templ, QStringLiteral("1.4.54"));
                page.ShowAbout(dir_.filePath(QStringLiteral("about2/Current_page.html")));
                page.view()->grab();
                QCOMPARE(canary.opens(), 0);
            }
        }
    }

    // A hostile package in the window: the page comes up with what can be
    // shown, a Russian line for each page left out, and nothing opened.
    void hostilePackageInTheWindow() {
        Canary canary(dir_);
        std::string divs;
        // Each "<div>" is 5 bytes, so this is 1,000,000 bytes of nesting.
        for (int i = 0; i < 200000; ++i) {
            divs += "<div>";
        }
        const std::string package = file("Враждебный.mpk");
        const QByteArray image = QStringLiteral(
                                     "<p>md<img src=\"%1\"><img src=\"%2\">"
                                     "<img src=\"/dev/zero\"></p>")
                                     .arg(canary.path(), canary.fifo())
                                     .toUtf8();
        MakeZip(package, {{"md_15.htm", image.toStdString()},
                          {"z_09.htm", divs},
                          {"f_03.htm", divs.substr(0, 20000 * 5)},
                          {"q_01.htm", "<table><tr><td colspan=\"20000\">q</td></tr></table>"},
                          {"vn_02.htm", "vn"}});
        QWidget tab;
        tab.resize(567, 458);
        DescriptionPage page(&tab);
        page.FillCategories({{"Враждебный", package}}, 0);
        const core::DayReport report = core::ComputeDayReport(
            core::SerialFromCivil(2009, 6, 7, 22, 0, 0), core::FixedZone::EastOfGreenwich(180));
        QVERIFY(page.ShowHtml(report, FontSizeOf(1), dir_.filePath(QStringLiteral("h/page.html"))));
        // The view is resized and grabbed so that layout and painting happen before the canary is
        // read.
        page.view()->resize(500, 400);
        page.view()->grab();
        QCOMPARE(canary.opens(), 0);
        const QString text = page.view()->toPlainText();
        QVERIFY(text.contains(QStringLiteral("md")));
        QVERIFY(text.contains(QStringLiteral("vn")));
        // The nested-div pages and the 20000-column span each have to be replaced by their own
        // line naming the page.
        for (const char* left : {"z_09.htm", "f_03.htm", "q_01.htm"}) {
            QVERIFY2(text.contains(QStringLiteral("Страница %1 не показана").arg(left)), left);
        }
        // A document that had taken the nested divs would have far more blocks, so the small count
        // shows they were dropped.
        QVERIFY(page.view()->document()->blockCount() < 50);
    }

    // A screen reader reads the page's words, not the marks the document
    // keeps around a table and its cells; offsets count what it reads.
    void screenReaderText() {
        OfflineBrowser view;
        view.resize(540, 400);
        view.setHtml(
            QStringLiteral("<table width=\"100%\"><tr><td bgcolor=\"#E7E9F1\">"
                           "<b>07.06.2009 - Здоровье</b></td></tr></table>"
                           "<p>День благоприятен</p>"));
        // The fixture has the marks the reader must not see.
        QVERIFY(view.document()->toRawText().contains(QChar(0xFDD0)));
        QAccessibleInterface* page = QAccessible::queryAccessibleInterface(&view);
        QVERIFY(page != nullptr && page->textInterface() != nullptr);
        QAccessibleTextInterface* text = page->textInterface();
        // The whole text is read at once, and its length has to equal characterCount, so offsets
        // and text count the same characters.
        const QString read = text->text(0, text->characterCount());
        QCOMPARE(read.size(), text->characterCount());
        // No character may fall in U+FDD0..U+FDEF; a failure prints the offending code in hex.
        for (const QChar c : read) {
            QVERIFY2(c.unicode() < 0xFDD0 || c.unicode() > 0xFDEF,
                     qPrintable(QString::number(c.unicode(), 16)));
        }
        QVERIFY(read.startsWith(QStringLiteral("07.06.2009 - Здоровье")));
        QVERIFY(read.contains(QStringLiteral("\nДень благоприятен")));
        // The Value role must return the same text as the text interface.
        QCOMPARE(page->text(QAccessible::Value), read);

        // The caret and the selection translate both ways.
        const int word = static_cast<int>(read.indexOf(QStringLiteral("благоприятен")));
        text->setCursorPosition(word);
        QCOMPARE(text->cursorPosition(), word);
        QCOMPARE(view.textCursor().block().text(), QStringLiteral("День благоприятен"));
        // "благоприятен" has 12 letters, so the selection word..word+12 covers exactly that word
        // in both directions.
        text->setSelection(0, word, word + 12);
        QCOMPARE(view.textCursor().selectedText(), QStringLiteral("благоприятен"));
        int start = -1;
        int end = -1;
        text->selection(0, &start, &end);
        QCOMPARE(std::pair(start, end), std::pair(word, word + 12));
        // Offset 1 lies in the first line, which must come back as the table cell's words alone.
        QCOMPARE(text->textAtOffset(1, QAccessible::LineBoundary, &start, &end).trimmed(),
                 QStringLiteral("07.06.2009 - Здоровье"));
        QVERIFY(text->characterRect(word).isValid());
    }

    // The guarded view shows a real page pixel for pixel as a plain one does.
    void realPageLooksTheSame() {
        const std::string package = std::string(NOCTIVA_PACKAGE_DIR) + "/Лунные дни.mpk";
        if (!QFileInfo::exists(QString::fromStdString(package))) {
            // The real package exists only when it has been built; without it the test is skipped
            // rather than failed.
            QSKIP("no package built");
        }
        const core::DayReport report = core::ComputeDayReport(
            core::SerialFromCivil(2009, 6, 7, 22, 0, 0), core::FixedZone::EastOfGreenwich(180));
        const ComposedPage page =
            ComposeFromPackage(package, U"Лунные дни", report.local, report.pages, FontSizeOf(3));
        QVERIFY(page.warnings.empty());
        // The composed bytes are in code page 1251 and are decoded before going to the views.
        const QString html = DecodeCp1251(QByteArray::fromStdString(page.bytes));
        OfflineBrowser guarded;
        QTextBrowser plain;
        // Both views get the same size and the same HTML, so any pixel difference comes from the
        // guarding alone.
        for (QTextBrowser* view : {static_cast<QTextBrowser*>(&guarded), &plain}) {
            view->resize(540, 400);
            view->setHtml(html);
        }
        QCOMPARE(guarded.grab().toImage(), plain.grab().toImage());
    }
};

}  // namespace noctiva::descriptions

// QTEST_MAIN creates the application that the widgets need and runs every slot; the moc include
// supplies the Q_OBJECT code for a class declared in this .cpp.
QTEST_MAIN(noctiva::descriptions::PagesTest)
#include "PagesTest.moc"
