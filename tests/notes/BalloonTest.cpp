#include <QApplication>
#include <QDialog>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QTextLayout>
#include <QTimer>

#include <cmath>

#include "notes/Balloon.h"
#include "notes/BalloonController.h"
#include "platform/Fonts.h"

using namespace noctiva::notes;

namespace {

QRect screenArea() {
    return QGuiApplication::primaryScreen()->availableGeometry();
}

QString longNote(int size) {
    QString text;
    for (int i = 0; text.size() < size; ++i) {
        text += QStringLiteral("Строка %1 длинной заметки о Луне.\r\n").arg(i);
    }
    text.truncate(size);
    return text;
}

// Words of varied length, no line breaks.
QString prose(int size) {
    const QString words = QStringLiteral(
        "Растущая Луна благоприятна для начала дел, посадок и знакомств; убывающая "
        "подходит для завершения начатого и уборки. ");
    QString text = words.repeated(size / words.size() + 1);
    text.truncate(size);
    return text;
}

int lineHeight() {
    return static_cast<int>(std::ceil(QFontMetricsF(noctiva::platform::UiFont(8.25)).height()));
}

bool isWhite(QRgb p) {
    return (p & 0xFFFFFF) == 0xFFFFFF;
}

}  // namespace

class BalloonTest : public QObject {
    Q_OBJECT

    // A main window with the option on and one note everywhere.
    struct Host : BalloonHost {
        explicit Host(QWidget& w) : main(w) {}
        bool NotesOptionOn() const override { return true; }
        QString ReadNote(DateSerial) const override { return QStringLiteral("Полнолуние"); }
        QRect MainFrame() const override { return main.frameGeometry(); }
        QRect MainClient() const override { return main.geometry(); }
        bool InTray() const override { return false; }
        bool CellMarked(int) const override { return marked; }
        QString CellNote(int) const override { return QStringLiteral("x"); }
        QDate CellDate(int) const override { return QDate(2009, 12, 9); }
        QPoint CellPos(int) const override { return QPoint(0, 0); }
        QWidget& main;
        bool marked = true;
    };

  private slots:
    void pieces() {
        const BalloonPicture b = ComposeBalloon(QStringLiteral("Заметки на 9 декабря 2009"),
                                                QStringLiteral("Купить свечи"), 1000);
        QCOMPARE(b.picture.width(), kBalloonWidth);
        QCOMPARE(b.picture.height(), kTopHeight + b.textHeight + kBottomHeight);
        QVERIFY(b.textHeight > 5 && b.textHeight < 30);  // one line
        QVERIFY(!b.clipped);
        QCOMPARE(b.text, QStringLiteral("Купить свечи"));
        // White around the bubble, none inside: the top-left corner, the
        // middle of the text band, the bottom piece under the text.
        QVERIFY(isWhite(b.picture.pixel(0, 0)));
        QVERIFY(!isWhite(b.picture.pixel(100, kTopHeight + b.textHeight / 2)));
        QVERIFY(!isWhite(b.picture.pixel(100, kTopHeight + b.textHeight + 4)));
        QVERIFY(isWhite(b.picture.pixel(100, b.picture.height() - 1)));
        // The text band beside the text is plain bubble: no piece's outline
        // reaches into its neighbour.
        const QRgb fill = b.picture.pixel(5, kTopHeight);
        for (int y = kTopHeight; y < kTopHeight + b.textHeight; ++y) {
            QCOMPARE(b.picture.pixel(5, y), fill);
        }
    }

    // At a higher pixel density the pieces and texts are drawn afresh, not
    // blown up: the same balloon in the same place, with detail finer than
    // a logical pixel.
    void renderedAtPixelDensity_data() {
        QTest::addColumn<qreal>("ratio");
        QTest::newRow("2") << 2.0;
        QTest::newRow("1.5") << 1.5;
    }
    void renderedAtPixelDensity() {
        QFETCH(qreal, ratio);
        const BalloonPicture b = ComposeBalloon(QStringLiteral("Заметки на 9 декабря 2009"),
                                                QStringLiteral("Купить свечи"), 1000);
        const QImage one = RenderBalloon(b);
        const QImage dense = RenderBalloon(b, ratio);
        QCOMPARE(dense.devicePixelRatio(), ratio);
        QCOMPARE(dense.width(), static_cast<int>(std::ceil(kBalloonWidth * ratio)));
        QCOMPARE(dense.height(), static_cast<int>(std::ceil(b.picture.height() * ratio)));
        // Brought back to one pixel a point, it is the balloon drawn at 1x.
        const QImage back =
            dense.scaled(one.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                .convertToFormat(QImage::Format_RGB32);
        qint64 difference = 0;
        for (int y = 0; y < one.height(); ++y) {
            for (int x = 0; x < one.width(); ++x) {
                difference += std::abs(qGray(one.pixel(x, y)) - qGray(back.pixel(x, y)));
            }
        }
        QVERIFY2(difference / (one.width() * one.height()) < 8,
                 qPrintable(QString::number(difference)));
        if (ratio == 2.0) {
            // The title's glyphs have edges inside 2x2 blocks, which a
            // picture drawn at 1x and doubled never has.
            int mixed = 0;
            for (int y = kTitleRect.top() * 2; y < kTitleRect.bottom() * 2; y += 2) {
                for (int x = kTitleRect.left() * 2; x < kTitleRect.right() * 2; x += 2) {
                    const QRgb p = dense.pixel(x, y);
                    mixed += p != dense.pixel(x + 1, y) || p != dense.pixel(x, y + 1) ||
                             p != dense.pixel(x + 1, y + 1);
                }
            }
            QVERIFY2(mixed > 50, qPrintable(QString::number(mixed)));
        }
    }

    // Drawn with alpha, the cut-away white is transparent and the rest keeps
    // its colour at the balloon's opacity.
    void cutOutWhite() {
        QImage image(3, 1, QImage::Format_RGB32);
        image.setDevicePixelRatio(2);
        image.setPixel(0, 0, qRgb(255, 255, 255));
        image.setPixel(1, 0, qRgb(254, 255, 255));
        image.setPixel(2, 0, qRgb(10, 20, 30));
        const QImage cut = CutOutWhite(image, 220).convertToFormat(QImage::Format_ARGB32);
        QCOMPARE(cut.devicePixelRatio(), 2.0);
        QCOMPARE(qAlpha(cut.pixel(0, 0)), 0);
        QCOMPARE(qAlpha(cut.pixel(1, 0)), 220);
        QCOMPARE(qAlpha(cut.pixel(2, 0)), 220);
        QVERIFY(std::abs(qRed(cut.pixel(2, 0)) - 10) <= 1);
        QVERIFY(std::abs(qBlue(cut.pixel(2, 0)) - 30) <= 1);
    }

    void longerNoteMakesItTaller() {
        const BalloonPicture one = ComposeBalloon(QStringLiteral("t"), QStringLiteral("a"), 1000);
        const BalloonPicture three =
            ComposeBalloon(QStringLiteral("t"), QStringLiteral("a\r\nb\r\nc"), 1000);
        const BalloonPicture wrapped = ComposeBalloon(
            QStringLiteral("t"),
            QStringLiteral("Слова, которые не помещаются в одну строку шириной в сто "
                           "девяносто пять точек, переносятся на следующие строки."),
            1000);
        const BalloonPicture longWord =
            ComposeBalloon(QStringLiteral("t"), QString(200, u'ж'), 1000);
        QCOMPARE(three.textHeight, 3 * one.textHeight);
        QVERIFY(wrapped.textHeight >= 3 * one.textHeight);
        QVERIFY(longWord.textHeight >= 3 * one.textHeight);  // broken inside the word
        QCOMPARE(three.text, QStringLiteral("a\u2028b\u2028c"));
    }

    // A note taller than the limit: cut after a whole word (inside a word
    // only when one word is wider than a line), "…", and the hint on a line
    // of its own; never taller than the limit, and the room is used.
    void cutNote_data() {
        QTest::addColumn<QString>("note");
        QTest::addColumn<int>("maxHeight");
        QTest::addColumn<bool>("cut");
        QTest::addColumn<bool>("atWord");  // the kept text ends where a word ends

        QTest::newRow("short note unchanged")
            << QStringLiteral("Купить свечи\r\nи спички") << 200 << false << false;
        QTest::newRow("three lines within the limit")
            << QStringLiteral("a\r\nb\r\nc") << 3 * lineHeight() << false << false;
        QTest::newRow("long Cyrillic prose") << prose(10000) << 200 << true << true;
        QTest::newRow("long Latin prose")
            << QStringLiteral("The Moon waxes and wanes. ").repeated(400) << 150 << true << true;
        QTest::newRow("many short lines") << longNote(10000) << 200 << true << true;
        QTest::newRow("one unbroken word") << QString(5000, u'ж') << 200 << true << false;
    }
    void cutNote() {
        QFETCH(QString, note);
        QFETCH(int, maxHeight);
        QFETCH(bool, cut);
        QFETCH(bool, atWord);
        const QFont font = noctiva::platform::UiFont(8.25);
        const NoteCut c = CutNote(note, font, kTextWidth, maxHeight);
        QCOMPARE(c.cut(), cut);
        QVERIFY(c.height <= maxHeight);
        QString stored = c.text;
        stored.replace(QChar::LineSeparator, QStringLiteral("\r\n"));
        if (!cut) {
            QCOMPARE(stored, note);
            QVERIFY(!c.text.contains(WholeNoteHint()));
            return;
        }
        QVERIFY(c.height > maxHeight - 3 * lineHeight());  // the room is used
        const QString ending =
            QString(QChar(0x2026)) + QChar(QChar::LineSeparator) + WholeNoteHint();
        QVERIFY2(c.text.endsWith(ending), qPrintable(c.text.right(80)));
        QCOMPARE(c.hintStart, c.text.size() - WholeNoteHint().size());
        const QString kept = stored.left(stored.size() - ending.size() - 1);  // "\r\n" for one
        QVERIFY(!kept.isEmpty());
        QVERIFY(note.startsWith(kept));
        const QChar next = note.at(kept.size());
        QCOMPARE(next.isSpace(), atWord);
        // Every line of the cut text lies within the width.
        QTextLayout layout(c.text, font);
        QTextOption wrap;
        wrap.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(wrap);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(kTextWidth);
            QVERIFY(line.naturalTextWidth() <= kTextWidth);
        }
        layout.endLayout();
    }

    void aLongNoteGivesABalloonWithTheHint() {
        const QString note = longNote(100000);
        const BalloonPicture b = ComposeBalloon(QStringLiteral("t"), note, 300);
        QVERIFY(b.clipped);
        QVERIFY(b.picture.height() + kCanvasOffset <= 300);
        QVERIFY(b.text.endsWith(WholeNoteHint()));
        QCOMPARE(b.hintStart, b.text.size() - WholeNoteHint().size());
        // Still the whole balloon: the bottom piece is drawn under the text.
        QVERIFY(!isWhite(b.picture.pixel(100, kTopHeight + b.textHeight + 4)));
        QVERIFY(!ComposeBalloon(QStringLiteral("t"), QStringLiteral("a"), 300).clipped);
        QCOMPARE(ComposeBalloon(QStringLiteral("t"), QStringLiteral("a"), 300).hintStart, -1);
    }

    void heightLimit_data() {
        QTest::addColumn<QRect>("area");
        QTest::addColumn<QPoint>("topLeft");
        QTest::addColumn<int>("limit");
        QTest::newRow("a third of the area") << QRect(0, 0, 1024, 768) << QPoint(40, 100) << 256;
        QTest::newRow("area below a panel") << QRect(0, 30, 1024, 738) << QPoint(40, 30) << 246;
        QTest::newRow("less room below the place")
            << QRect(0, 0, 1024, 768) << QPoint(40, 600) << 168;
        QTest::newRow("never below the smallest")
            << QRect(0, 0, 1024, 768) << QPoint(40, 740) << kSmallestBalloonLimit;
        QTest::newRow("a small screen")
            << QRect(0, 0, 640, 300) << QPoint(0, 0) << kSmallestBalloonLimit;
    }
    void heightLimit() {
        QFETCH(QRect, area);
        QFETCH(QPoint, topLeft);
        QFETCH(int, limit);
        QCOMPARE(BalloonHeightLimit(area, topLeft), limit);
    }

    // The balloon of a 10 KB note keeps its tail where it was placed: at most
    // a third of the screen high, not pushed up.
    void windowOfAVeryLongNoteKeepsItsPlace() {
        QWidget owner;
        QPointer<Balon> balon = new Balon(&owner);
        const QPoint at = screenArea().topLeft() + QPoint(40, 300);
        balon->Place(at);
        balon->Compose(QStringLiteral("Заметки на 9 декабря 2009"), prose(10000));
        balon->show();
        QVERIFY(balon->picture().clipped);
        QVERIFY(balon->height() <= screenArea().height() / 3);
        QCOMPARE(balon->pos(), at);
        balon->close();
    }

    void windowIsShapedTranslucentAndUndecorated() {
        QWidget owner;
        Balon* balon = new Balon(&owner);
        balon->Compose(QStringLiteral("Заметки"), QStringLiteral("Текст заметки"));
        const Qt::WindowFlags flags = balon->windowFlags();
        QVERIFY(flags.testFlag(Qt::FramelessWindowHint));
        QCOMPARE(flags & Qt::WindowType_Mask, Qt::Tool);
        // Above its owner only: other programs' windows may cover it.
        QVERIFY(!flags.testFlag(Qt::WindowStaysOnTopHint));
        QCOMPARE(balon->parentWidget(), &owner);
        QCOMPARE(balon->windowOpacity(), 220 / 255.0);
        QCOMPARE(balon->mask(), RegionFromImage(balon->picture().picture));
        QCOMPARE(balon->size(), balon->picture().picture.size() + QSize(1, 1));
        QVERIFY(!balon->mask().contains(QPoint(1, 1)));  // outside the bubble
        QVERIFY(balon->mask().contains(QPoint(100, kTopHeight + 2)));
        delete balon;
    }

    // The window shows the balloon drawn at its own pixel density: at 1 the
    // very pixels of RenderBalloon, at 2 (notes.balloon_hidpi) the picture
    // drawn afresh at 2x, not the 1x one enlarged.
    void windowDrawsAtItsPixelDensity() {
        QWidget owner;
        Balon* balon = new Balon(&owner);
        balon->Compose(QStringLiteral("Заметки на 9 декабря 2009"), QStringLiteral("Купить свечи"));
        const qreal ratio = balon->devicePixelRatioF();
        const QImage shot = balon->grab().toImage().convertToFormat(QImage::Format_RGB32);
        QCOMPARE(shot.devicePixelRatio(), ratio);
        const QImage expected =
            RenderBalloon(balon->picture(), ratio).convertToFormat(QImage::Format_RGB32);
        const int offset = qRound(kCanvasOffset * ratio);
        int compared = 0;
        for (int y = 0; y < expected.height(); ++y) {
            for (int x = 0; x < expected.width(); ++x) {
                const QPoint logical(static_cast<int>((x + offset) / ratio),
                                     static_cast<int>((y + offset) / ratio));
                if (!balon->mask().contains(logical)) {
                    continue;
                }
                ++compared;
                if (shot.pixel(x + offset, y + offset) != expected.pixel(x, y)) {
                    QFAIL(qPrintable(QStringLiteral("pixel %1,%2 differs").arg(x).arg(y)));
                }
            }
        }
        QVERIFY(compared > expected.width() * expected.height() / 2);
        delete balon;
    }

    void placedOnTheScreen() {
        QWidget owner;
        Balon* balon = new Balon(&owner);
        balon->Compose(QStringLiteral("Заметки"), QStringLiteral("Текст заметки"));
        balon->Place(screenArea().bottomRight() - QPoint(10, 10));
        QVERIFY(screenArea().contains(balon->geometry()));
        balon->Place(screenArea().topLeft() + QPoint(30, 40));
        QCOMPARE(balon->pos(), screenArea().topLeft() + QPoint(30, 40));
        delete balon;
    }

    void clickAndEscape() {
        QWidget owner;
        Balon balon(&owner);
        balon.setAttribute(Qt::WA_DeleteOnClose, false);
        balon.Compose(QStringLiteral("Заметки"), QStringLiteral("Текст заметки"));
        balon.show();
        QSignalSpy clicked(&balon, &Balon::clicked);
        QSignalSpy escaped(&balon, &Balon::escapePressed);
        QTest::mouseClick(&balon, Qt::LeftButton, {}, QPoint(100, kTopHeight + 3));
        QTest::keyClick(&balon, Qt::Key_Escape);
        QTest::keyClick(&balon, Qt::Key_A);
        QCOMPARE(clicked.count(), 1);
        QCOMPARE(escaped.count(), 1);
    }

    // A modal dialog of the program (a question, the note editor) closes the
    // balloon as it comes up; the balloon never takes the keyboard.
    void aDialogClosesTheBalloon() {
        QWidget main;
        main.setGeometry(100, 100, 700, 500);
        auto* field = new QLineEdit(&main);
        main.show();
        QApplication::setActiveWindow(&main);
        field->setFocus();
        Host host(main);
        BalloonController controller(host, MakeBalonView(&main));
        controller.HoverCell(3);
        QVERIFY(controller.BalloonVisible());
        QCOMPARE(QApplication::focusWidget(), field);
        QCOMPARE(QApplication::activeWindow(), &main);

        for (const bool editorLike : {false, true}) {
            controller.HoverCell(4);  // a balloon comes up again only after an unmarked cell
            host.marked = false;
            controller.HoverCell(5);
            host.marked = true;
            controller.HoverCell(6);
            QVERIFY(controller.BalloonVisible());
            bool shownWithDialog = true;
            QTimer::singleShot(0, [&] {
                shownWithDialog = controller.BalloonVisible();
                QApplication::activeModalWidget()->close();
            });
            if (editorLike) {
                QDialog dialog(&main);
                dialog.setModal(true);
                dialog.exec();
            } else {
                QMessageBox::question(&main, QStringLiteral("Noctiva"), QStringLiteral("Удалить?"));
            }
            QVERIFY(!shownWithDialog);
            // Closed as other commands close it: the state stays.
            QCOMPARE(BalloonStateText(controller.state()), QStringLiteral("hovered 6"));
        }
    }

    // The balloon moves with its owner: when the window manager frames the
    // main window after the start-up balloon was placed, its tail still
    // points where it belongs.
    void followsItsOwner() {
        QWidget owner;
        owner.setGeometry(100, 100, 700, 500);
        owner.show();
        Balon balon(&owner);
        balon.setAttribute(Qt::WA_DeleteOnClose, false);
        balon.Place(QPoint(130, 140));
        balon.Compose(QStringLiteral("Заметки"), QStringLiteral("Текст заметки"));
        balon.ShowAboveOwner();
        owner.move(owner.pos() + QPoint(1, 20));
        QTRY_COMPARE(balon.pos(), QPoint(131, 160));
    }

    // The real window under the controller: a click closes and destroys it.
    void controllerWithTheRealWindow() {
        QWidget main;
        main.setGeometry(100, 100, 700, 500);
        main.show();
        Host host(main);
        BalloonController controller(host, MakeBalonView(&main));
        controller.ShowNote(40156.5);
        QVERIFY(controller.BalloonVisible());
        auto* balon = main.findChild<Balon*>();
        QVERIFY(balon);
        QCOMPARE(balon->picture().title, QStringLiteral("Заметки на 9 декабря 2009"));
        QPointer<Balon> watched = balon;
        QTest::mouseClick(balon, Qt::LeftButton, {}, QPoint(100, kTopHeight + 3));
        QCOMPARE(BalloonStateText(controller.state()), QStringLiteral("selection changed"));
        QVERIFY(!controller.BalloonVisible());
        QTRY_VERIFY(watched.isNull());
    }
};

QTEST_MAIN(BalloonTest)
#include "BalloonTest.moc"
