/*
 * Drives BalloonController through short scripts of user and window events, then checks its state
 * text, whether a balloon is visible, whether a hover balloon is counted as shown, and which note
 * the window shows. World stands in for the main window: it answers the controller's host queries
 * from plain maps and owns both the controller and the FakeView handed to it. The controller only
 * ever talks to FakeView, which records places, composes and closes. Events that come from the
 * balloon window itself (clicks, Escape, a dialog coming up) reach the controller through
 * FakeView::Report. The position and title helpers are checked separately with worked numbers.
 */
#include <QTest>

#include <map>
#include <memory>
#include <stdexcept>

#include "notes/BalloonController.h"
#include "notes/NoteStore.h"

using namespace noctiva::notes;
using noctiva::core::SerialFromCivil;

namespace {

// Records what the controller does to the balloon window.
struct FakeView : BalloonView {
    // Counted apart from composes so a test can tell moving the window from redrawing it.
    void Place(QPoint p) override {
        exists = true;
        at = p;
        ++places;
    }
    void Compose(const QString& t, const QString& n) override {
        exists = true;
        title = t;
        note = n;
        ++composes;
    }
    void Show() override { exists = visible = true; }
    // Title and note survive a close, so a test must read them only while visible is true.
    void Close() override {
        exists = visible = false;
        ++closes;
    }
    bool IsVisible() const override { return visible; }
    // Whom the window's events reach: the controller listens from its start.
    BalloonEvents& Report() const {
        // Throwing rather than returning a dangling reference makes a step like "click" fail
        // loudly if the controller has not registered as listener.
        if (!events()) {
            throw std::logic_error("nobody listens to the balloon");
        }
        return *events();
    }

    bool exists = false;
    bool visible = false;
    QPoint at;
    QString title;
    QString note;
    int places = 0;
    int composes = 0;
    int closes = 0;
};

// The client is inset 4 pixels on each side (776 - 768 = 8) and 30 at the top, which the positions
// test reads as a 4-pixel border plus a 26-pixel caption.
const QRect kFrame(100, 200, 776, 560);
const QRect kClient(104, 230, 768, 528);

// A main window: notes by date, the marked cells 0..41 of December 2009
// (cell 1 is the 1st), the option and the notification area.
struct World : BalloonHost {
    World() {
        // The raw pointer must be taken before the move empties fake. It stays valid because the
        // controller owns the view, and World keeps the controller alive for its whole lifetime.
        auto fake = std::make_unique<FakeView>();
        view = fake.get();
        controller = std::make_unique<BalloonController>(*this, std::move(fake));
        // The "zam" step asks for 18:30 on the 9th and expects this text, so NoteKey must drop the
        // time of day and produce this day string.
        notes[QStringLiteral("09.12.2009")] = QStringLiteral("заметка девятого");
        // Only cells 5, 6 and 20 are marked, because CellMarked is derived from CellNote. That
        // makes 7 the unmarked cell the scripts cross to re-arm hover balloons.
        cellNotes[5] = QStringLiteral("пятая клетка");
        cellNotes[6] = QStringLiteral("шестая клетка");
        cellNotes[20] = QStringLiteral("двадцатая клетка");
    }

    // One step of a script: "zam" (the 9th, which has a note), "zam-empty"
    // (the 10th, which has none), "hover:i", "click", "escape", "select",
    // "category", "nobalon", "dialog" (a modal dialog came up).
    void step(const QString& s) {
        if (s == u"zam") {
            controller->ShowNote(SerialFromCivil(2009, 12, 9, 18, 30));
        } else if (s == u"zam-empty") {
            controller->ShowNote(SerialFromCivil(2009, 12, 10));
        } else if (s.startsWith(u"hover:")) {
            // mid(6) strips "hover:". toInt gives -1 for "hover:-1" and 42 for "hover:42", both
            // used as out-of-range indices.
            controller->HoverCell(s.mid(6).toInt());
        } else if (s == u"click") {
            view->Report().BalloonClicked();
        } else if (s == u"escape") {
            view->Report().BalloonEscape();
        } else if (s == u"select") {
            controller->SelectionChanged();
        } else if (s == u"category") {
            controller->CategoryChanged();
        } else if (s == u"nobalon") {
            controller->Dismiss();
        } else if (s == u"dialog") {
            view->Report().DialogShown();
        } else {
            // QFAIL only returns from step. The caller's loop keeps going, but the test is already
            // marked failed.
            QFAIL(qPrintable(QStringLiteral("unknown step ") + s));
        }
    }

    bool NotesOptionOn() const override { return option; }
    QString ReadNote(DateSerial dt) const override {
        const auto it = notes.find(NoteKey(dt));
        return it == notes.end() ? QString() : it->second;
    }
    QRect MainFrame() const override { return kFrame; }
    QRect MainClient() const override { return kClient; }
    bool InTray() const override { return inTray; }
    bool CellMarked(int i) const override { return !CellNote(i).isEmpty(); }
    QString CellNote(int i) const override {
        const auto it = cellNotes.find(i);
        return it == cellNotes.end() ? QString() : it->second;
    }
    // Cell 1 is 1 December, so cell 5 is the 5th. Cell 0 falls on 30 November and cell 41 on 10
    // January 2010.
    QDate CellDate(int i) const override { return QDate(2009, 12, 1).addDays(i - 1); }
    // Seven columns 90 apart and rows 70 apart: cell 5 sits at (458, 40), cell 6 at (548, 40) and
    // cell 7 wraps to (8, 110).
    QPoint CellPos(int i) const override { return QPoint(8 + (i % 7) * 90, 40 + (i / 7) * 70); }

    bool option = true;
    bool inTray = false;
    std::map<QString, QString> notes;
    std::map<int, QString> cellNotes;
    FakeView* view = nullptr;
    std::unique_ptr<BalloonController> controller;
};

}  // namespace

class ControllerTest : public QObject {
    Q_OBJECT

  private slots:
    // Every transition of the balloon state, and what is then on the screen.
    void transitions_data() {
        QTest::addColumn<QString>("script");
        QTest::addColumn<QString>("state");
        QTest::addColumn<bool>("visible");
        // Tracked separately from visibility: after a click or Escape on a hover balloon this
        // stays true while nothing is on screen, which is what keeps the next marked cell from
        // showing one.
        QTest::addColumn<bool>("hoverShown");
        QTest::addColumn<QString>("showing");  // the note on the balloon, "" when hidden

        const QString nine = QStringLiteral("заметка девятого");
        const QString five = QStringLiteral("пятая клетка");
        // An empty script runs no steps, so this row checks the controller's initial state.
        QTest::newRow("start") << ""
                               << "start" << false << false << "";
        QTest::newRow("note shown") << "select zam"
                                    << "note showing" << true << false << nine;
        QTest::newRow("no note: nothing shown, state kept")
            << "select zam-empty"
            << "selection changed" << false << false << "";
        QTest::newRow("no note closes the note balloon")
            << "select zam select zam-empty"
            << "selection changed" << false << false << "";
        QTest::newRow("note showing blocks hover") << "select zam hover:5"
                                                   << "note showing" << true << false << nine;
        QTest::newRow("click closes, hover works again") << "select zam click hover:5"
                                                         << "hovered 5" << true << true << five;
        QTest::newRow("escape closes, state kept: hover stays blocked")
            << "select zam escape hover:5"
            << "note showing" << false << false << "";
        QTest::newRow("after escape a new selection unblocks hover")
            << "select zam escape select hover:5"
            << "hovered 5" << true << true << five;
        QTest::newRow("category holds note balloons back") << "select zam category zam"
                                                           << "held back" << false << false << "";
        QTest::newRow("selection change releases the hold")
            << "category zam select zam"
            << "note showing" << true << false << nine;
        QTest::newRow("hover releases the hold") << "category hover:7 zam"
                                                 << "note showing" << true << false << nine;
        QTest::newRow("click on a hover balloon releases the hold")
            << "category hover:5 click zam"
            << "note showing" << true << true << nine;
        QTest::newRow("hover over a marked cell") << "select hover:5"
                                                  << "hovered 5" << true << true << five;
        QTest::newRow("hover over an unmarked cell closes") << "select hover:5 hover:7"
                                                            << "hovered 7" << false << false << "";
        QTest::newRow("marked to marked keeps the text") << "select hover:5 hover:6"
                                                         << "hovered 6" << true << true << five;
        QTest::newRow("via an unmarked cell the next marked shows its own")
            << "select hover:5 hover:7 hover:6"
            << "hovered 6" << true << true << QStringLiteral("шестая клетка");
        // Clicking a hover balloon closes it, and moving straight to another marked cell must not
        // reopen it.
        QTest::newRow("closed hover balloon comes back only after an unmarked cell")
            << "select hover:5 click hover:6"
            << "hovered 6" << false << true << "";
        QTest::newRow("... and then after an unmarked cell")
            << "select hover:5 click hover:6 hover:7 hover:20"
            << "hovered 20" << true << true << QStringLiteral("двадцатая клетка");
        QTest::newRow("escape on a hover balloon keeps the state")
            << "select hover:5 escape"
            << "hovered 5" << false << true << "";
        QTest::newRow("nobalon closes, state kept") << "select zam nobalon"
                                                    << "note showing" << false << false << "";
        QTest::newRow("a dialog closes the hover balloon, state kept")
            << "select hover:5 dialog"
            << "hovered 5" << false << true << "";
        QTest::newRow("a dialog closes the note balloon, state kept")
            << "select zam dialog hover:5"
            << "note showing" << false << false << "";
        QTest::newRow("a note replaces the hover balloon")
            << "select hover:5 zam"
            << "note showing" << true << true << nine;
        // Valid cells run 0..41, so both 42 and -1 must leave the state from "select" untouched.
        QTest::newRow("cell index out of range is ignored")
            << "select hover:42 hover:-1"
            << "selection changed" << false << false << "";
    }
    void transitions() {
        QFETCH(QString, script);
        QFETCH(QString, state);
        QFETCH(bool, visible);
        QFETCH(bool, hoverShown);
        QFETCH(QString, showing);
        World w;
        // SkipEmptyParts turns the empty "start" script into zero steps instead of one empty step,
        // which step would reject.
        for (const QString& s : script.split(u' ', Qt::SkipEmptyParts)) {
            w.step(s);
        }
        QCOMPARE(BalloonStateText(w.controller->state()), state);
        QCOMPARE(w.controller->BalloonVisible(), visible);
        QCOMPARE(w.controller->HoverBalloonShown(), hoverShown);
        // Compared only while visible, because FakeView keeps the last note after Close.
        QCOMPARE(w.view->visible ? w.view->note : QString(), showing);
    }

    void noteBalloonContentAndPlace() {
        World w;
        w.step(QStringLiteral("zam"));
        QCOMPARE(w.view->title, QStringLiteral("Заметки на 9 декабря 2009"));
        QCOMPARE(w.view->note, QStringLiteral("заметка девятого"));
        // The note balloon's place depends only on the main window's frame and client rectangles,
        // not on any cell.
        QCOMPARE(w.view->at, NoteBalloonPosition(kFrame, kClient));
    }

    void hoverBalloonContentAndPlace() {
        World w;
        w.step(QStringLiteral("hover:5"));
        QCOMPARE(w.view->title, QStringLiteral("5 декабря 2009 - заметки"));
        QCOMPARE(w.view->at, HoverBalloonPosition(kFrame, kClient, QPoint(8 + 5 * 90, 40)));
        // Following the pointer moves the window without composing it again.
        w.step(QStringLiteral("hover:6"));
        // Two hovers over marked cells give one compose: the second only calls Place, keeping the
        // fifth cell's text, as the "marked to marked" row also expects.
        QCOMPARE(w.view->composes, 1);
        QCOMPARE(w.view->at, HoverBalloonPosition(kFrame, kClient, QPoint(8 + 6 * 90, 40)));
    }

    void positions() {
        // Frame borders of 4 pixels and a caption of 26: client corner (104, 230).
        QCOMPARE(NoteBalloonPosition(kFrame, kClient), QPoint(131, 265));  // +26⅔, +33⅓
        QCOMPARE(HoverBalloonPosition(kFrame, kClient, QPoint(10, 20)), QPoint(298, 391));
        // Fractions are rounded: half a border pixel and 26⅔ make 27⅙.
        QCOMPARE(NoteBalloonPosition(QRect(0, 0, 101, 100), QRect(0, 0, 100, 100)), QPoint(27, 33));
    }

    void optionOffShowsNoNoteBalloonButHover() {
        World w;
        w.option = false;
        w.step(QStringLiteral("select"));
        w.step(QStringLiteral("zam"));
        // With the option off, ShowNote neither composes nor changes the state left by "select".
        QCOMPARE(w.view->composes, 0);
        QCOMPARE(BalloonStateText(w.controller->state()), QStringLiteral("selection changed"));
        w.step(QStringLiteral("hover:5"));
        QVERIFY(w.controller->BalloonVisible());
    }

    void noteWaitsWhileTheWindowIsInTheTray() {
        World w;
        // While the window is in the tray, ShowNote composes nothing.
        w.inTray = true;
        w.step(QStringLiteral("zam"));
        QCOMPARE(w.view->composes, 0);
        QVERIFY(!w.controller->BalloonVisible());
        w.inTray = false;
        // A second ShowNote after leaving the tray is what brings the balloon up. This test does
        // not check whether the first call was remembered.
        w.step(QStringLiteral("zam"));
        QVERIFY(w.controller->BalloonVisible());
    }

    void titles() {
        QCOMPARE(NoteBalloonTitle(QDate(2010, 3, 1)), QStringLiteral("Заметки на 1 марта 2010"));
        QCOMPARE(HoverBalloonTitle(QDate(2009, 5, 31)), QStringLiteral("31 мая 2009 - заметки"));
    }
};

// No QApplication widgets are needed, because FakeView replaces the real window and the helpers
// under test compute plain geometry and text.
QTEST_GUILESS_MAIN(ControllerTest)
#include "ControllerTest.moc"
