// Saves a picture of the whole X screen to a PNG file and prints how many
// distinct colours it holds (a blank screen has one), then the colour
// (#rrggbb) of each point asked for, one a line:
// grab_screen OUT.png [X Y]...
// Exit status 0 when saved, 1 when it could not be, 2 on a usage error.

#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <cstdio>
#include <cstdlib>
#include <unordered_set>

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    if (argc < 2 || argc % 2 != 0) {
        std::fprintf(stderr, "usage: grab_screen OUT.png [X Y]...\n");
        return 2;
    }
    QScreen* screen = QGuiApplication::primaryScreen();
    if (screen == nullptr) {
        std::fprintf(stderr, "grab_screen: no screen\n");
        return 1;
    }
    const QPixmap shot = screen->grabWindow(0);
    if (shot.isNull() || !shot.save(QString::fromLocal8Bit(argv[1]))) {
        std::fprintf(stderr, "grab_screen: could not save %s\n", argv[1]);
        return 1;
    }
    const QImage image = shot.toImage().convertToFormat(QImage::Format_RGB32);
    std::unordered_set<QRgb> colours;
    for (int y = 0; y < image.height(); y += 2) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); x += 2) {
            colours.insert(line[x]);
        }
    }
    std::printf("%zu\n", colours.size());
    for (int i = 2; i + 1 < argc; i += 2) {
        const QPoint p(std::atoi(argv[i]), std::atoi(argv[i + 1]));
        const QColor c = image.rect().contains(p) ? QColor(image.pixel(p)) : QColor();
        std::printf("%s\n", c.isValid() ? qPrintable(c.name()) : "none");
    }
    return 0;
}
