// The options menu in the window: the options object it follows, autostart
// with the user's session, the colour schemes and the compatibility mode.

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <cerrno>
#include <optional>

#include "../platform/RunAsNobody.h"
#include "../support/BreezeDark.h"
#include "AppTestSupport.h"
#include "app/DayReportController.h"
#include "app/Form1.h"
#include "app/Navigation.h"
#include "app/PageSwitch.h"
#include "app/SkyOptions.h"
#include "descriptions/PageText.h"
#include "platform/Contrast.h"
#include "platform/SafeFile.h"
#include "platform/SettingsStore.h"
#include "shell/AlertTimer.h"
#include "shell/NotificationCenter.h"
#include "shell/TrayArea.h"
#include "shell/WindowTray.h"
#include "theme/SchemeChoice.h"
#include "theme/SchemePainter.h"

#include <unistd.h>

using namespace noctiva;

namespace {

// A disk with no room left for a new file.
class FullDisk : public platform::FileLayer {
  public:
    // Every write fails with ENOSPC, so any save made through this layer fails the way it would on
    // a full disk, while the other FileLayer operations keep their inherited behaviour.
    ssize_t Write(int, const char*, size_t) override {
        errno = ENOSPC;
        return -1;
    }
};

// A window whose autostart folder is $XDG_CONFIG_HOME/autostart in a
// temporary folder, with its warnings collected instead of shown.
struct Harness : testing::WindowHarness {
    // Stands in as the config home for this harness and is deleted with it, taking any autostart
    // entry written during the test along with it.
    QTemporaryDir config;
    // Each message the window would have shown as a warning, in order, so tests can check that one
    // failure gives exactly one message.
    QStringList warnings;
    // Read by the window through the AppContext callback, so setting it before Start decides
    // whether the tray icon can be used.
    bool trayHere = true;  // whether the desktop has a notification area

    // The variable must be set before Start builds the window, so that the window places its
    // autostart folder inside the temporary folder.
    Harness() { qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit()); }
    // Cleared so that a later harness in the same run does not see a folder that has already been
    // deleted.
    ~Harness() { qunsetenv("XDG_CONFIG_HOME"); }
    // Each call builds a new Form1 in place of any earlier one, so a second Start on the same
    // harness plays a next run against the same store and config folder.
    void Start() {
        // The lambdas capture this, so the window always reads the current now and trayHere, and
        // changing either after Start is seen at the next call.
        form = std::make_unique<app::Form1>(app::AppContext{
            store, testing::kMoscow, [this] { return now; }, [this] { return trayHere; }});
        // Questions are answered "no", and warnings are collected rather than shown. This is set
        // before Load, so any warning raised while loading is collected too.
        testing::Area<app::Dialogs>(form).AnswerWith([](const QString&) { return false; },
                                                     [this](const QString& m) { warnings << m; });
        form->Load();
    }
    QString Entry() const { return config.filePath(QStringLiteral("autostart/noctiva.desktop")); }
    QAction* Autostart() const { return MenuItem(QStringLiteral("Автозагрузка")); }
    QAction* ToTray() const { return MenuItem(QStringLiteral("Сворачиваться в значок")); }
    QAction* Item(const char* caption) const { return MenuItem(QString::fromUtf8(caption)); }
    // The widgets that take a scheme colour in the given role.
    QList<QWidget*> InRole(theme::SchemeRole role) const {
        QList<QWidget*> found;
        QList<QWidget*> all = form->findChildren<QWidget*>();
        // findChildren does not return the window itself, so it is added at the front so that a
        // role set on the form is found as well.
        all.prepend(form.get());
        for (QWidget* w : all) {
            // Widgets without the property give an invalid variant and are skipped, so only
            // widgets that were given a role are compared.
            const QVariant v = w->property("noctivaSchemeRole");
            if (v.isValid() && v.toInt() == static_cast<int>(role)) {
                found << w;
            }
        }
        return found;
    }
    QString Get(const QString& key) const {
        // The "<missing>" default tells an absent key apart from any stored value, including
        // "False".
        return store.GetSetting(platform::kMainSection, key, QStringLiteral("<missing>"));
    }
};

}  // namespace

class OptionsWiringTest : public QObject {
    Q_OBJECT

  private slots:
    void autostartMarkMirrorsTheEntry() {
        // The same check runs once without the entry and once with it, each time on a new harness.
        for (const bool present : {false, true}) {
            Harness h;
            // The settings say the opposite: the file decides.
            QVERIFY(
                h.store.SaveSetting(platform::kMainSection, QStringLiteral("AutoStartUp"),
                                    present ? QStringLiteral("False") : QStringLiteral("True")));
            if (present) {
                // The autostart folder does not exist in a fresh config home, so it is created
                // before the entry is written.
                QVERIFY(QDir().mkpath(QFileInfo(h.Entry()).path()));
                QFile f(h.Entry());
                QVERIFY(f.open(QIODevice::WriteOnly));
                // The entry is written before Start, so Load finds it. The mark must then match
                // the file's presence, whatever AutoStartUp holds.
                f.write("[Desktop Entry]\nType=Application\nName=Noctiva\nExec=noctiva\n");
            }
            h.Start();
            QCOMPARE(h.Autostart()->isChecked(), present);
        }
    }

    void autostartAddsAndRemovesTheEntry() {
        Harness h;
        h.Start();
        // The fresh config home has no entry, so the mark starts off.
        QVERIFY(!h.Autostart()->isChecked());
        h.Autostart()->trigger();
        QVERIFY(h.Autostart()->isChecked());
        QFile f(h.Entry());
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray entry = f.readAll();
        // The Exec line must name the running executable, the test binary here. encodeName turns
        // the path into the local 8-bit bytes that the file holds.
        QVERIFY2(
            entry.contains("Exec=" + QFile::encodeName(QCoreApplication::applicationFilePath())),
            entry.constData());
        // The second trigger reverses the first: the mark goes off and the entry is deleted.
        h.Autostart()->trigger();
        QVERIFY(!h.Autostart()->isChecked());
        QVERIFY(!QFile::exists(h.Entry()));
        // Neither adding nor removing the entry may raise a warning.
        QVERIFY(h.warnings.isEmpty());
    }

    void autostartRefusedIsSaidAndTheMarkStays() {
        Harness h;
        // A file where the autostart folder should be: even root cannot write there.
        QFile blocker(h.config.filePath(QStringLiteral("autostart")));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        h.Start();
        h.Autostart()->trigger();
        // The entry could not be written, so the mark stays off rather than showing a state that
        // is not true.
        QVERIFY(!h.Autostart()->isChecked());
        QCOMPARE(h.warnings.size(), 1);
        QVERIFY2(h.warnings[0].startsWith(QStringLiteral("Автозагрузка не изменена")) &&
                     h.warnings[0].contains(QStringLiteral("папку автозагрузки")),
                 qPrintable(h.warnings[0]));
    }

    void autostartRemovalRefusedKeepsTheMark() {
        // The root user ignores the folder's permissions, so root could still remove the entry.
        // The test function's name is handed to RunAsNobody instead. An empty result skips the
        // test; otherwise the status must be 0.
        if (::geteuid() == 0) {
            const std::optional<int> status =
                testing::RunAsNobody(QStringLiteral("autostartRemovalRefusedKeepsTheMark"));
            if (!status) {
                QSKIP("cannot run as an unprivileged user here");
            }
            QCOMPARE(*status, 0);
            return;
        }
        Harness h;
        h.Start();
        h.Autostart()->trigger();
        QVERIFY(h.Autostart()->isChecked());
        const QString folder = QFileInfo(h.Entry()).path();
        // Only read and execute are kept on the folder. Without write permission the entry inside
        // it cannot be deleted.
        QVERIFY(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner));
        // Write permission is given back on every way out, including a failed check, so
        // QTemporaryDir can still remove the folder.
        auto restore = qScopeGuard([&] {
            QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        });
        h.Autostart()->trigger();
        // The removal failed, so the mark stays on and the entry is still there.
        QVERIFY(h.Autostart()->isChecked());
        QVERIFY(QFile::exists(h.Entry()));
        QCOMPARE(h.warnings.size(), 1);
        QVERIFY2(h.warnings[0].contains(QStringLiteral("Не удалось удалить")),
                 qPrintable(h.warnings[0]));
    }

    void closingWithTheOptionHidesInTheTray() {
        Harness h;
        h.Start();
        h.form->show();
        h.ToTray()->trigger();
        // close() returns false when the close event is ignored. Here the window hides in the tray
        // instead of closing.
        QVERIFY(!h.form->close());  // the close is cancelled
        QVERIFY(h.form->isHidden());
        QVERIFY(testing::Area<shell::TrayArea>(h.form).Visible());
        QVERIFY(!h.form->hasExited());
        // Turning the option on writes nothing at once; the key appears only when the program
        // exits, as the end of this test shows.
        QCOMPARE(h.Get(QStringLiteral("ToTray")), QStringLiteral("<missing>"));  // nothing written

        // Pointing at the icon: the summary of the present moment, and
        // nothing else (the selection stays, the window stays hidden).
        auto& icon = testing::Area<shell::TrayArea>(h.form);
        const QString before = icon.ToolTip();
        // The icon already has a summary for the starting moment, so the comparison below can show
        // that it changed.
        QVERIFY(!before.isEmpty());
        const core::DateSerial selected = h.Selected();
        // The clock is moved forward, so a summary made for the new moment has to differ from the
        // one made at start.
        h.now = testing::At(2010, 3, 1, 12, 0, 0);
        emit icon.MouseMove();
        QCOMPARE(h.Selected(), selected);
        // The expected text is built from the same moment, time zone and sky rule the window uses,
        // trimmed the way the tooltip is.
        QCOMPARE(icon.ToolTip(), app::TraySummary(h.now, testing::kMoscow,
                                                  testing::Area<app::SkyOptions>(h.form).rule())
                                     .trimmed());
        QVERIFY(icon.ToolTip() != before);
        QVERIFY(h.form->isHidden());

        // "Выход": the settings written, the icon gone, the program told to end.
        QSignalSpy ended(h.form.get(), &app::Form1::ended);
        testing::Area<shell::WindowTray>(h.form).exitItem()->trigger();
        QVERIFY(h.form->hasExited());
        QCOMPARE(ended.size(), 1);
        QVERIFY(!testing::Area<shell::TrayArea>(h.form).Visible());
        // ToTray and InTray are both written as "True" only on exit, whereas before exit ToTray
        // was still missing.
        QCOMPARE(h.Get(QStringLiteral("ToTray")), QStringLiteral("True"));
        QCOMPARE(h.Get(QStringLiteral("InTray")), QStringLiteral("True"));
    }

    // "Уведомления": the kinds and the lead time, kept in the settings.
    void notificationsSubmenu() {
        Harness h;
        h.Start();
        QAction* notes = h.Item("Заметки дня");
        // A new user's settings have notes of the day switched on.
        QVERIFY(notes != nullptr && notes->isChecked());  // on for a new user
        for (const char* caption :
             {"Новолуние и полнолуние", "Начало лунного дня", "Вход Луны в знак", "Восход Луны"}) {
            // Every other kind starts off, and QVERIFY2 names the caption that failed.
            QVERIFY2(h.Item(caption) != nullptr && !h.Item(caption)->isChecked(), caption);
        }
        // The lead time starts at the moment of the event itself.
        QVERIFY(h.Item("В момент события")->isChecked());
        h.Item("Вход Луны в знак")->trigger();
        h.Item("За час")->trigger();
        // This trigger switches notes off; each of these three changes is saved at once.
        notes->trigger();
        QCOMPARE(h.Get(QStringLiteral("NotifySigns")), QStringLiteral("True"));
        QCOMPARE(h.Get(QStringLiteral("NotifyNotes")), QStringLiteral("False"));
        // "За час" is stored as 60 minutes.
        QCOMPARE(h.Get(QStringLiteral("NotifyLeadMinutes")), QStringLiteral("60"));
        // The timer now waits for the next entry into a sign, an hour ahead.
        QVERIFY(testing::Area<shell::NotificationCenter>(h.form).timer().nextDue().has_value());

        // A second harness with its own store: a value saved before Start must come up already
        // checked.
        Harness again;
        QVERIFY(again.store.SaveSetting(platform::kMainSection, QStringLiteral("NotifySigns"),
                                        QStringLiteral("True")));
        again.Start();
        QVERIFY(again.Item("Вход Луны в знак")->isChecked());
    }

    // On a full disk the choice holds for this run and the user is told it
    // was not kept.
    void notificationChoiceOnAFullDiskSaysSo() {
        Harness h;
        h.Start();
        FullDisk disk;
        // The layer is swapped after Start, so only the save caused by the trigger below meets the
        // full disk.
        h.store.setFileLayer(&disk);
        h.Item("Вход Луны в знак")->trigger();
        // The normal file layer is put back before the store is read again.
        h.store.setFileLayer(nullptr);
        QCOMPARE(h.warnings.size(), 1);
        QVERIFY2(h.warnings[0].startsWith(
                     QStringLiteral("Настройки не сохранены: недостаточно места на диске")),
                 qPrintable(h.warnings[0]));
        // In memory the choice holds: the item stays checked and the timer is armed, though
        // nothing was stored.
        QVERIFY(h.Item("Вход Луны в знак")->isChecked());
        QCOMPARE(h.Get(QStringLiteral("NotifySigns")), QStringLiteral("<missing>"));
        QVERIFY(testing::Area<shell::NotificationCenter>(h.form).timer().nextDue().has_value());
    }

    void leftButtonRestoresAtThePresentMoment() {
        Harness h;
        h.Start();
        h.form->show();
        // The selection is moved far from the present, so the restore has to select the present
        // rather than keep this date.
        testing::Area<app::Navigation>(h.form).GotoDate(testing::At(2001, 5, 5, 5, 5, 0));
        testing::Area<shell::WindowTray>(h.form).ToTray();
        QVERIFY(h.form->isHidden());
        // The clock is moved again: the restored selection must equal this new moment, not the
        // moment at start.
        h.now = testing::At(2011, 1, 2, 3, 4, 5);
        // In this test the argument 1 is the left button. The window reappears and the icon goes
        // away.
        emit testing::Area<shell::TrayArea>(h.form).MouseDown(1);
        QVERIFY(h.form->isVisible());
        QVERIFY(!testing::Area<shell::TrayArea>(h.form).Visible());
        QCOMPARE(h.Selected(), h.now);
    }

    void startsInTheTrayOrMinimisedWithoutOne() {
        for (const bool trayHere : {true, false}) {
            Harness h;
            h.trayHere = trayHere;
            // ToTray is stored as true, as if chosen in an earlier run.
            QVERIFY(h.store.SaveSetting(platform::kMainSection, QStringLiteral("ToTray"),
                                        QStringLiteral("True")));
            h.Start();
            QCOMPARE(testing::Area<shell::TrayArea>(h.form).Visible(), trayHere);
            // With a tray the window starts hidden in it; without one it starts visible and
            // minimised. In both cases the option stays checked.
            QCOMPARE(h.form->isVisible(), !trayHere);
            QCOMPARE(h.form->isMinimized(), !trayHere);
            QVERIFY(h.ToTray()->isChecked());
        }
    }

    void closingWithoutNotificationAreaMinimises() {
        Harness h;
        h.trayHere = false;
        h.Start();
        h.form->show();
        h.ToTray()->trigger();
        // Without a notification area, the item's tooltip points the user to the taskbar instead.
        QVERIFY(h.ToTray()->toolTip().contains(QStringLiteral("панель задач")));
        // The close is still cancelled, but the window is minimised rather than hidden.
        QVERIFY(!h.form->close());
        QVERIFY(h.form->isVisible());
        QVERIFY(h.form->isMinimized());
        QVERIFY(!h.form->hasExited());
    }

    // Each on/off option: its item sets the options object, the item's check
    // mark follows the object, and the object, not the mark, is what the
    // settings file gets under the option's key.
    void eachOptionFollowsItsObjectAndKeepsItsKey() {
        struct Case {
            const char* caption;
            // A pointer to a member of OptionValues lets one loop read and set each of the four
            // on/off fields.
            bool app::OptionValues::*field;
            const char* key;
        };
        const Case cases[] = {
            {"Показывать заметки", &app::OptionValues::zam, "Zam"},
            {"Показывать Луну на эклиптике", &app::OptionValues::ecliptic, "Ecliptic"},
            {"Сворачиваться в значок", &app::OptionValues::toTray, "ToTray"},
            {"Режим совместимости Wine", &app::OptionValues::wineMode, "WineMode"},
        };
        for (const Case& c : cases) {
            // Each case starts with a new harness, so the options of one case cannot leak into the
            // next.
            Harness h;
            h.Start();
            auto& options = testing::Area<app::WindowOptions>(h.form);
            QAction* item = h.Item(c.caption);
            // The field's value at start, read through the member pointer; every later check
            // compares against it.
            const bool initial = options.values().*c.field;
            QCOMPARE(item->isChecked(), initial);
            item->trigger();
            // Triggering the item changes the options object, not just the item's mark.
            QCOMPARE(options.values().*c.field, !initial);
            // Setting the value from the object's side must move the item's mark back.
            options.Set(c.field, initial);
            QCOMPARE(item->isChecked(), initial);
            // setChecked does not emit triggered, so the options object keeps its initial value.
            item->setChecked(!initial);  // a mark alone changes nothing
            // SaveSettings writes the object's value, so the key holds initial even though the
            // mark now shows the opposite.
            QVERIFY(h.form->SaveSettings());
            QCOMPARE(h.Get(QString::fromLatin1(c.key)),
                     initial ? QStringLiteral("True") : QStringLiteral("False"));
        }
    }

    // The font size: the item sets the option, the description page follows,
    // and the next run starts with it checked.
    void fontSizeFollowsItsObject() {
        Harness h;
        h.Start();
        auto& options = testing::Area<app::WindowOptions>(h.form);
        h.Item("Крупный")->trigger();
        // The "Крупный" item sets font size 3.
        QCOMPARE(options.values().fontSize, 3);
        // The description page takes the point size that FontSizeOf gives for that size.
        QCOMPARE(testing::Area<app::ReportPage>(h.form).fontSize().FontPt,
                 descriptions::FontSizeOf(3).FontPt);
        // Setting size 0 from the object side must move the check mark from "Крупный" to "Мелкий".
        options.Set(&app::OptionValues::fontSize, 0);
        QVERIFY(h.Item("Мелкий")->isChecked() && !h.Item("Крупный")->isChecked());
        QVERIFY(h.form->SaveSettings());
        QCOMPARE(h.Get(QStringLiteral("FontSize")), QStringLiteral("0"));
        // The window is built again over the same store, as a next run, and must start with size 0
        // checked.
        h.Make();
        QVERIFY(h.Item("Мелкий")->isChecked());
        QCOMPARE(testing::Area<app::WindowOptions>(h.form).values().fontSize, 0);
    }

    void schemeChoicePersists() {
        Harness h;
        h.Start();
        // A new user starts with the system scheme.
        QVERIFY(h.Item("Системная")->isChecked());
        h.Item("Голубая")->trigger();
        QVERIFY(h.Item("Голубая")->isChecked());
        QVERIFY(!h.Item("Системная")->isChecked());
        // The base value read here is the one stored later as ColorValue.
        QCOMPARE(testing::Area<theme::SchemeChoice>(h.form).base(), 14521600);
        // The panels: light shade inside, dark shade for the border.
        for (QWidget* w : h.InRole(theme::SchemeRole::Panel)) {
            QVERIFY2(w->styleSheet().contains(QStringLiteral("#afdef4")) &&
                         w->styleSheet().contains(QStringLiteral("#0070a6")),
                     qPrintable(w->styleSheet()));
        }
        // Without this the loop above could pass with no panels at all. The expected count is at
        // least six.
        QVERIFY(h.InRole(theme::SchemeRole::Panel).size() >=
                6);  // Shape1, 2, 7 and the hover frames
        for (QWidget* w : h.InRole(theme::SchemeRole::PaleArea)) {
            QCOMPARE(w->palette().color(QPalette::Window), QColor(64, 176, 230));
        }
        // ExitMe writes the settings and returns true on success.
        QVERIFY(h.form->ExitMe());
        // The preset is stored as its index, and CustomColor is "False" because a preset was
        // chosen.
        QCOMPARE(h.Get(QStringLiteral("Color")), QStringLiteral("1"));
        QCOMPARE(h.Get(QStringLiteral("CustomColor")), QStringLiteral("False"));
        QCOMPARE(h.Get(QStringLiteral("ColorValue")), QStringLiteral("14521600"));

        // Start builds a new window over the same store, which plays the next run.
        h.Start();  // the next run
        QVERIFY(h.Item("Голубая")->isChecked());
        QCOMPARE(testing::Area<theme::SchemeChoice>(h.form).base(), 14521600);
        for (QWidget* w : h.InRole(theme::SchemeRole::Page)) {
            QCOMPARE(w->palette().color(QPalette::Window), QColor(175, 222, 244));
        }
    }

    // On a dark desktop the Moon's rise, transit and set below the report
    // take the text colour of the frame they lie on, as every other text does.
    void reportSkyLinesReadOnADarkDesktop() {
        // The current palette is kept so it can be put back, so that the dark palette does not
        // carry over into later tests in this run.
        const QPalette light = QApplication::palette();
        // The dark palette is set before the window is built, so the window starts on a dark
        // desktop.
        QApplication::setPalette(testing::BreezeDarkPalette());
        Harness h;
        h.Start();
        for (const char* scheme : {"Системная", "Голубая"}) {
            h.Item(scheme)->trigger();
            // The page colour is taken from the first widget in the Page role, the background the
            // lines are read against.
            const QColor page =
                h.InRole(theme::SchemeRole::Page).value(0)->palette().color(QPalette::Window);
            const QList<QLabel*> lines =
                h.form->findChildren<QLabel*>(QRegularExpression(QStringLiteral("^MoonSky\\d$")));
            QCOMPARE(lines.size(), 3);
            for (const QLabel* line : lines) {
                const QColor text = line->palette().color(QPalette::WindowText);
                // Each line's text colour must reach the readable contrast ratio against the page,
                // and the failure message names the scheme and both colours.
                QVERIFY2(platform::ContrastRatio(text, page) >= platform::kReadableContrast,
                         qPrintable(QStringLiteral("%1: %2 on %3")
                                        .arg(QString::fromUtf8(scheme), text.name(), page.name())));
            }
        }
        QApplication::setPalette(light);
    }

    void tabsKeepTheShownPageInFrontAfterASchemeChange() {
        Harness h;
        h.Start();
        // Page 1 is brought to the front before the scheme changes, so the tab colours must keep
        // it in front.
        testing::Area<app::PageSwitch>(h.form).SwitchPage(1);
        h.Item("Зеленая")->trigger();
        // The calendar's tab in the pages' colour, the other in the paler one.
        const QString light = QColor(175, 215, 175).name();
        const QString pale = QColor(64, 160, 64).name();
        QVERIFY2(testing::Area<app::PageSwitch>(h.form).tabShape(1)->styleSheet().contains(light),
                 qPrintable(testing::Area<app::PageSwitch>(h.form).tabShape(1)->styleSheet()));
        QVERIFY2(testing::Area<app::PageSwitch>(h.form).tabShape(0)->styleSheet().contains(pale),
                 qPrintable(testing::Area<app::PageSwitch>(h.form).tabShape(0)->styleSheet()));
    }

    void ownColourPersistsAndCancelChangesNothing() {
        Harness h;
        // "Красная" chosen in an earlier run.
        QVERIFY(h.store.SaveSetting(platform::kMainSection, QStringLiteral("Color"),
                                    QStringLiteral("3")));
        h.Start();
        QVERIFY(h.Item("Красная")->isChecked());
        // An empty optional is how the stubbed dialog reports a cancel.
        std::optional<QColor> answer;  // cancelled
        QColor offered;
        // This replaces the colour dialog. It records the colour offered and returns answer by
        // reference, so setting answer later changes the reply to the next call.
        testing::Area<theme::SchemeChoice>(h.form).AnswerWith([&](const QColor& initial) {
            offered = initial;
            return answer;
        });
        h.Item("Другая")->trigger();
        // The dialog is offered the current scheme's colour as its starting value.
        QCOMPARE(offered, QColor(255, 0, 0));
        QVERIFY(h.Item("Красная")->isChecked());
        QVERIFY(!h.Item("Другая")->isChecked());
        // After the cancel, the base is the one the red scheme had before.
        QCOMPARE(testing::Area<theme::SchemeChoice>(h.form).base(), 192);

        answer = QColor(10, 20, 30);
        h.Item("Другая")->trigger();
        QVERIFY(h.Item("Другая")->isChecked());
        QVERIFY(!h.Item("Красная")->isChecked());
        QVERIFY(h.form->ExitMe());
        QCOMPARE(h.Get(QStringLiteral("CustomColor")), QStringLiteral("True"));
        // ColorValue packs red + green*256 + blue*65536; for (10, 20, 30) that is 10 + 5120 +
        // 1966080 = 1971210.
        QCOMPARE(h.Get(QStringLiteral("ColorValue")), QString::number(10 + 20 * 256 + 30 * 65536));
        // The preset index is left as it was, so choosing a custom colour does not overwrite it.
        QCOMPARE(h.Get(QStringLiteral("Color")), QStringLiteral("3"));  // as it was

        h.Start();
        QVERIFY(h.Item("Другая")->isChecked());
        // The value -1 means no preset is checked, because the custom colour is in use.
        QCOMPARE(testing::Area<theme::SchemeChoice>(h.form).checkedScheme(), -1);
        for (QWidget* w : h.InRole(theme::SchemeRole::PaleArea)) {
            QCOMPARE(w->palette().color(QPalette::Window),
                     theme::Lightcolor(QColor(10, 20, 30), 1, 255));
        }
    }

    void gradientAndCompatibilityMode() {
        Harness h;
        h.Start();
        h.Item("Темно-серая")->trigger();
        // The expected gradient rows for the grey base, compared against the window's texture and
        // the strips.
        const std::vector<QColor> rows = theme::DrawGrad(QColor(128, 128, 128));
        // The window's top band: the gradient stretched over 37 pixels, top
        // row lightest; one column of the window's height, repeated across it.
        QImage face = h.form->palette().brush(QPalette::Window).texture().toImage();
        // The texture is one window high, so the plain colour below the band also comes from it.
        QCOMPARE(face.height(), h.form->height());
        QCOMPARE(QColor(face.pixel(0, 0)), rows.front());
        QCOMPARE(QColor(face.pixel(face.width() - 1, theme::kTopBandPixels - 1)), rows.back());
        // The first row below the band is already the plain base colour.
        QCOMPARE(QColor(face.pixel(0, theme::kTopBandPixels)), QColor(128, 128, 128));
        const QList<QWidget*> strips = h.InRole(theme::SchemeRole::HeaderStrip);
        QCOMPARE(strips.size(), 4);  // the month, the category, the tasks and the search headers
        // The window is shown first because strips in layouts have no final size until then, so
        // grabbing earlier would measure the wrong height.
        h.form->show();              // the strips in layouts take their sizes
        for (QWidget* w : strips) {
            // The widget's rendering must run from the first gradient row at the top to the last
            // row at the bottom.
            const QImage strip = w->grab().toImage();
            QCOMPARE(QColor(strip.pixel(0, 0)), rows.front());
            QCOMPARE(QColor(strip.pixel(0, strip.height() - 1)), rows.back());
        }

        h.Item("Режим совместимости Wine")->trigger();
        // With the mode on, every strip and the window itself get a solid brush of the base
        // colour.
        for (QWidget* w : strips + QList<QWidget*>{h.form.get()}) {
            const QBrush b = w->palette().brush(QPalette::Window);
            QCOMPARE(b.style(), Qt::SolidPattern);
            QCOMPARE(b.color(), QColor(128, 128, 128));
        }
        // While it is on, another scheme stays plain too.
        h.Item("Зеленая")->trigger();
        QCOMPARE(h.form->palette().brush(QPalette::Window).style(), Qt::SolidPattern);
        // The solid colour is the green scheme's base.
        QCOMPARE(h.form->palette().brush(QPalette::Window).color(), QColor(0, 128, 0));
        // Off again: green stays plain, no text colour reading on its
        // gradient's lighter rows; a scheme whose text reads there has it at once.
        h.Item("Режим совместимости Wine")->trigger();
        // Turning the mode off leaves green plain, because no text colour reads on its lighter
        // gradient rows.
        QCOMPARE(h.form->palette().brush(QPalette::Window).style(), Qt::SolidPattern);
        h.Item("Голубая")->trigger();
        // The blue scheme gets its gradient texture at once.
        QCOMPARE(h.form->palette().brush(QPalette::Window).style(), Qt::TexturePattern);
        QVERIFY(h.form->ExitMe());
        // The mode was switched on and then off, so exit stores "False".
        QCOMPARE(h.Get(QStringLiteral("WineMode")), QStringLiteral("False"));
    }
};

// QTEST_MAIN creates the application object and runs each private slot as one test.
QTEST_MAIN(OptionsWiringTest)
#include "OptionsWiringTest.moc"
