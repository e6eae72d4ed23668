// The yardstick of the start-up measurement: the least a Qt Widgets program
// is, one QApplication and one QLabel, titled so that the launcher finds it.

#include <QApplication>
#include <QLabel>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QLabel label(QStringLiteral("Лунный календарь"));
    label.setWindowTitle(QStringLiteral("Bare Qt window"));
    label.resize(400, 300);
    label.show();
    return QApplication::exec();
}
