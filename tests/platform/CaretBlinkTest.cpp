// The caret blinks after a key press or a click and comes to rest after a
// while; a desktop without blinking keeps none.

#include <QApplication>
#include <QLineEdit>
#include <QStyleHints>
#include <QTest>

#include "platform/CaretBlink.h"

using noctiva::platform::CaretBlink;

class CaretBlinkTest : public QObject {
    Q_OBJECT

  private slots:
    void init() { QGuiApplication::styleHints()->setCursorFlashTime(1000); }

    void restsAfterAWhileAndWakesOnInput() {
        QLineEdit field;
        field.show();
        field.setFocus();
        QVERIFY(QTest::qWaitForWindowExposed(&field));
        auto* caret = new CaretBlink(qApp, 200);
        QVERIFY(caret->blinking());
        QTRY_VERIFY_WITH_TIMEOUT(!caret->blinking(), 2000);
        // A key brings the desktop's blinking back, and it rests again.
        QTest::keyClick(&field, Qt::Key_A);
        QCOMPARE(QGuiApplication::styleHints()->cursorFlashTime(), 1000);
        QCOMPARE(field.text(), QStringLiteral("a"));
        QTRY_VERIFY_WITH_TIMEOUT(!caret->blinking(), 2000);
        QTest::mouseClick(&field, Qt::LeftButton);
        QVERIFY(caret->blinking());
        delete caret;
    }

    void aDesktopWithoutBlinkingKeepsNone() {
        QGuiApplication::styleHints()->setCursorFlashTime(0);
        QLineEdit field;
        CaretBlink caret(qApp, 50);
        QTest::keyClick(&field, Qt::Key_A);
        QCOMPARE(QGuiApplication::styleHints()->cursorFlashTime(), 0);
    }
};

QTEST_MAIN(CaretBlinkTest)
#include "CaretBlinkTest.moc"
