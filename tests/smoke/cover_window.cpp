// Another program's window for the smoke tests: an ordinary top-level window
// filled with one colour, at a given place and size, until it is killed:
// cover_window X Y WIDTH HEIGHT #RRGGBB
// Prints "shown" once the window is on the screen. Exit status 2 on a usage
// error.

#include <QApplication>
#include <QColor>
#include <QPainter>
#include <QTimer>
#include <QWidget>
#include <cstdio>
#include <cstdlib>

namespace {

class Cover : public QWidget {
  public:
    explicit Cover(QColor colour) : colour_(colour) {}

  protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), colour_); }

  private:
    QColor colour_;
};

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const QColor colour = argc == 6 ? QColor(QString::fromLatin1(argv[5])) : QColor();
    if (!colour.isValid()) {
        std::fprintf(stderr, "usage: cover_window X Y WIDTH HEIGHT #RRGGBB\n");
        return 2;
    }
    Cover cover(colour);
    cover.setWindowTitle(QStringLiteral("cover_window"));
    cover.setGeometry(std::atoi(argv[1]), std::atoi(argv[2]), std::atoi(argv[3]),
                      std::atoi(argv[4]));
    cover.show();
    QTimer::singleShot(300, [] {
        std::printf("shown\n");
        std::fflush(stdout);
    });
    return QApplication::exec();
}
