// Pictures of the main window as a first start shows it, at a fixed clock
// (9 December 2009 18:30:15, Moscow time) and with an empty settings file but
// for one note: PREFIX-0.png the description page, PREFIX-1.png the calendar
// page. Two builds give the same pictures when the window looks the same:
// window_picture PREFIX [SCHEME [dark]] (on the offscreen platform or under
// Xvfb), SCHEME the index of a colour scheme, "dark" a dark desktop palette.

#include <QApplication>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>
#include <cstdio>
#include <cstring>

#include "../support/BreezeDark.h"
#include "app/Form1.h"
#include "platform/SettingsStore.h"

using namespace noctiva;

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc < 2 || argc > 4) {
        std::fprintf(stderr, "usage: window_picture PREFIX [SCHEME [dark]]\n");
        return 2;
    }
    if (argc == 4 && std::strcmp(argv[3], "dark") == 0) {
        app.setPalette(testing::BreezeDarkPalette(app.palette()));
    }
    QTemporaryDir dir;
    platform::SettingsStore store(dir.filePath("settings.ini"));
    if (argc >= 3) {
        (void)store.SaveSetting(platform::kMainSection, "Color", QString::fromLocal8Bit(argv[2]));
    }
    (void)store.SaveSetting(platform::kNotesSection, "15.12.2009", "note");
    const core::FixedZone zone = core::FixedZone::EastOfGreenwich(180);
    const double now = core::SerialFromCivil(2009, 12, 9, 18, 30, 15);
    app::Form1 form({store, zone, [now] { return now; }});
    form.Load();
    form.show();
    QTest::qWait(300);
    form.grab().save(QString::fromLocal8Bit(argv[1]) + "-0.png");
    // The calendar tab: the second tab's hit area.
    QPoint at;
    for (QWidget* w : form.findChildren<QWidget*>()) {
        for (QLabel* l : w->findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly)) {
            if (l->text() == QStringLiteral("Календарь")) {
                at = w->mapTo(&form, w->rect().center());
            }
        }
    }
    QTest::mouseClick(form.windowHandle(), Qt::LeftButton, {}, at);
    QTest::qWait(300);
    form.grab().save(QString::fromLocal8Bit(argv[1]) + "-1.png");
    return 0;
}
