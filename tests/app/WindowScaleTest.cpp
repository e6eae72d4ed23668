/*
 * Checks how the main window sizes itself: at the default font it keeps its drawn size, and under
 * a larger application font it grows by the font ratio and fits the screen inside a scroll area.
 * FitToScreen is tested on its own with rows of content size, frame margins, available area and
 * the expected client size and scroll flag. The window tests build the form through
 * WindowHarness::Make, some under a FontScope that swaps the application font while it lives. The
 * scaled tests first build a harness at the default font in an inner scope and destroy it before
 * changing the font, then compare against it.
 */
#include <QApplication>
#include <QLabel>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include "AppTestSupport.h"

#include "app/CalendarPage.h"
#include "app/Form1.h"
#include "app/NotesArea.h"
#include "app/PageSwitch.h"
#include "app/ScreenFit.h"
#include "app/daycell/Day.h"
#include "notes/BalloonController.h"
#include "notes/NoteStore.h"

using noctiva::app::FittedWindow;
using noctiva::app::FitToScreen;

namespace {

// The window as drawn, without a frame: 772 by 690 pixels (528 and the
// report's lines under the Moon: its rise and set, the void-of-course Moon,
// then its distance and the day's eclipses).
const QSize kDrawn(772, 690);

// The labels whose text does not fit them, by name and text.
QStringList ClippedLabels(const QWidget* form) {
    QStringList clipped;
    for (const QLabel* label : form->findChildren<QLabel*>()) {
        // Word-wrapped labels are skipped because their size hint does not measure the width they
        // wrap to; labels in another top-level window are skipped as well.
        if (label->text().isEmpty() || label->wordWrap() || !label->isVisibleTo(form) ||
            label->window() != form) {
            continue;
        }
        const QSize need = label->sizeHint();
        // One pixel of slack absorbs rounding at scaled fonts: a 60-pixel label with a hint of 61
        // passes, while a hint of 62 is reported.
        if (need.width() > label->width() + 1 || need.height() > label->height() + 1) {
            clipped << QStringLiteral("%1 %2x%3 in %4x%5")
                           .arg(label->text())
                           .arg(need.width())
                           .arg(need.height())
                           .arg(label->width())
                           .arg(label->height());
        }
    }
    // Sorting makes two lists comparable as joined strings whatever order findChildren returns.
    clipped.sort();
    return clipped;
}

// Swaps the application font for the scope's lifetime. The saved font is taken in the member
// initializer, before the font changes, and the destructor restores it even when a QVERIFY returns
// early, so later tests start at the default font.
struct FontScope {
    QFont saved = QApplication::font();
    explicit FontScope(double points) {
        QFont f = saved;
        f.setPointSizeF(points);
        QApplication::setFont(f);
    }
    ~FontScope() { QApplication::setFont(saved); }
};

}  // namespace

class WindowScaleTest : public QObject {
    Q_OBJECT

  private slots:
    void fitToScreen_data() {
        QTest::addColumn<QSize>("content");
        QTest::addColumn<QMargins>("frame");
        QTest::addColumn<QRect>("available");
        QTest::addColumn<QSize>("client");
        QTest::addColumn<bool>("scrolls");
        const QMargins openbox(1, 1, 22, 5);  // left, top, right, bottom
        const QRect fullHd(0, 0, 1920, 1080);
        const QRect scale2(0, 0, 960, 540);
        // With a frame of 1+22 by 1+5, the drawn window fits 1920 by 1080, so the content size is
        // kept and nothing scrolls.
        QTest::newRow("fits") << kDrawn << openbox << fullHd << kDrawn << false;
        QTest::newRow("fits to the pixel")
            << QSize(958, 514) << QMargins(1, 20, 1, 6) << scale2 << QSize(958, 514) << false;
        QTest::newRow("too tall: narrower content gets a bar beside it")
            << kDrawn << QMargins(1, 20, 1, 6) << scale2 << QSize(772 + 14, 514) << true;
        QTest::newRow("too tall, and the bar makes it too wide")
            << QSize(950, 600) << QMargins() << scale2 << QSize(960, 540) << true;
        QTest::newRow("too wide only")
            << QSize(1000, 300) << QMargins() << scale2 << QSize(960, 314) << true;
        QTest::newRow("on a panel-shortened screen")
            << kDrawn << QMargins() << QRect(0, 32, 1024, 536) << QSize(772 + 14, 536) << true;
    }

    void fitToScreen() {
        QFETCH(QSize, content);
        QFETCH(QMargins, frame);
        QFETCH(QRect, available);
        // The last argument, 14, is the scroll bar extent that the expected client sizes add.
        const FittedWindow fitted = FitToScreen(content, frame, available, 14);
        QTEST(fitted.client, "client");
        QTEST(fitted.scrolls, "scrolls");
    }

    // At the font the layout was drawn for, the window is as it always was.
    void defaultFontKeepsTheWindow() {
        noctiva::testing::WindowHarness h;
        h.Make();
        QCOMPARE(h.form->size(), kDrawn);
        // At the design font, no scroll area is created at all.
        QVERIFY(!h.form->findChild<QScrollArea*>());
    }

    // A 14 point system font enlarges the window by 14/9; no text that fits
    // as drawn is cut off; the offscreen screen (800 by 600) is too small,
    // so the window fits it and scrolls, and the keyboard scrolls the
    // lowest control into view.
    void largeFontEnlargesAndFits() {
        QStringList clippedAsDrawn;
        {
            noctiva::testing::WindowHarness h;
            h.Make();
            // Both builds are compared with page 1 showing.
            noctiva::testing::Area<noctiva::app::PageSwitch>(h.form).SwitchPage(1);
            clippedAsDrawn = ClippedLabels(h.form.get());
        }
        // The font must be set before Make so that the form is built at 14 points.
        FontScope font(14);
        noctiva::testing::WindowHarness h;
        h.Make();
        auto* area = h.form->findChild<QScrollArea*>();
        QVERIFY(area);
        const QSize content = area->widget()->size();
        // 772 × 14 / 9 = 1200.9 rounds to 1201, and 690 × 14 / 9 = 1073.3 rounds to 1073.
        QCOMPARE(content, QSize(qRound(772 * 14 / 9.0), qRound(690 * 14 / 9.0)));
        const QRect available = h.form->screen()->availableGeometry();
        QVERIFY(available.contains(h.form->geometry()));

        auto& pages = noctiva::testing::Area<noctiva::app::PageSwitch>(h.form);
        pages.SwitchPage(1);
        // Scaling may not cut any label that the design size did not already cut.
        QCOMPARE(ClippedLabels(h.form.get()).join(u"; "), clippedAsDrawn.join(u"; "));

        h.form->show();
        h.form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(h.form.get()));
        // The lowest of the controls that the keyboard reaches.
        QWidget* inner = area->widget();
        QWidget* lowest = nullptr;
        int bottom = 0;
        // Keeps the tab-focusable visible child whose bottom edge lies lowest in the inner widget;
        // on a tie, the first one found stays.
        for (QWidget* w : inner->findChildren<QWidget*>()) {
            if ((w->focusPolicy() & Qt::TabFocus) && w->isVisibleTo(inner)) {
                const int b = w->mapTo(inner, QPoint(0, w->height())).y();
                if (b > bottom) {
                    bottom = b;
                    lowest = w;
                }
            }
        }
        QVERIFY(lowest);
        auto shown = [&] {
            return area->viewport()->rect().contains(
                QRect(lowest->mapTo(area->viewport(), QPoint()), lowest->size()));
        };
        // The control must start out of view; otherwise, the scroll check that follows would prove
        // nothing.
        QVERIFY2(!shown(), "the lowest control shows without scrolling");
        lowest->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(shown());
    }

    // The hover balloon keeps its place beside its cell, at the cell's
    // scale, wherever the window scrolls.
    void hoverBalloonFollowsTheScaledCell() {
        const int cell = 17;
        // The offset is the balloon's global position minus the cell's global top-left, so
        // scrolling that moves both leaves it unchanged.
        const auto offsetFromCell = [cell](const noctiva::testing::WindowHarness& h) {
            const auto& notes = noctiva::testing::Area<noctiva::app::NotesArea>(h.form);
            const auto& calendar = noctiva::testing::Area<noctiva::app::CalendarPage>(h.form);
            const QPoint at = notes.FromLayout(noctiva::notes::HoverBalloonPosition(
                notes.MainFrame(), notes.MainClient(), notes.CellPos(cell)));
            return at - calendar.cell(cell)->mapToGlobal(QPoint(0, 0));
        };
        QPoint asDrawn;
        {
            noctiva::testing::WindowHarness h;
            h.Make();
            h.form->show();
            asDrawn = offsetFromCell(h);
        }
        FontScope font(14);
        noctiva::testing::WindowHarness h;
        h.Make();
        h.form->show();
        auto* area = h.form->findChild<QScrollArea*>();
        QVERIFY(area);
        const QPoint scaled = offsetFromCell(h);
        // The scaled offset must be within 2 pixels of the design offset times 14/9; on failure,
        // the scaled offset is printed.
        QVERIFY2((scaled - asDrawn * (14 / 9.0)).manhattanLength() <= 2,
                 qPrintable(QStringLiteral("%1,%2").arg(scaled.x()).arg(scaled.y())));
        // Scrolling to the far corner in both directions must leave the offset exactly as it was.
        area->verticalScrollBar()->setValue(area->verticalScrollBar()->maximum());
        area->horizontalScrollBar()->setValue(area->horizontalScrollBar()->maximum());
        QCOMPARE(offsetFromCell(h), scaled);
    }

    // A balloon points at the content: a scroll closes it.
    void aScrollClosesTheBalloon() {
        FontScope font(14);
        noctiva::testing::WindowHarness h;
        noctiva::notes::NoteStore store(h.store);
        // The note is written before Make, dated h.now, and the test expects the balloon to be
        // showing once the form is shown.
        QVERIFY(store.WriteNote(h.now, QStringLiteral("Позвонить маме")));
        h.Make();
        h.form->show();
        auto& balloon = noctiva::testing::Area<noctiva::app::NotesArea>(h.form).balloon();
        QVERIFY(balloon.BalloonVisible());
        auto* area = h.form->findChild<QScrollArea*>();
        QVERIFY(area);
        // Any scroll of the content must hide the balloon.
        area->verticalScrollBar()->setValue(40);
        QVERIFY(!balloon.BalloonVisible());
    }
};

QTEST_MAIN(WindowScaleTest)
#include "WindowScaleTest.moc"
