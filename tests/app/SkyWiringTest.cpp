// The place and the lunar-day rule in the window: the place dialog refuses
// what it cannot take and saves nothing then, a saved place and rule come
// back on the next start, the menu's rule changes the report's lunar day,
// and the report says so on a day without a moonrise; every rise of a date
// is shown.

#include <QApplication>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QTest>

#include "../support/AccessibleNames.h"
#include "AppTestSupport.h"
#include "app/DayChangesTips.h"
#include "app/PlaceDialog.h"
#include "app/SkyOptions.h"
#include "app/report/DayReportPanel.h"
#include "app/report/ShadowLabel.h"
#include "core/MoonSky.h"
#include "platform/SettingsStore.h"

using namespace noctiva;
using testing::At;

namespace {

const QString kSection = platform::kMainSection;

// Moscow as the settings keep a chosen place.
void SaveMoscow(platform::SettingsStore& store) {
    QVERIFY(
        store.SaveSettings(kSection, {{QStringLiteral("Place"), QStringLiteral("Москва")},
                                      {QStringLiteral("Latitude"), QStringLiteral("55.7558")},
                                      {QStringLiteral("Longitude"), QStringLiteral("37.6173")}}));
}

// A dialog that saves through the options of `store`.
struct DialogHarness {
    QTemporaryDir dir;
    platform::SettingsStore store{dir.filePath("settings.ini")};
    app::SkyOptions sky{store};
    app::PlaceDialog dialog{sky.place(), [this](const core::Place& p) { return sky.SetPlace(p); },
                            [this] { return store.lastError(); }};
    bool Saved() const {
        return !store.GetSetting(kSection, QStringLiteral("Latitude"), QString()).isEmpty();
    }
};

}  // namespace

class SkyWiringTest : public QObject {
    Q_OBJECT

  private slots:
    void theDialogRefusesWhatItCannotTake_data() {
        QTest::addColumn<QString>("latitude");
        QTest::addColumn<QString>("longitude");
        QTest::addColumn<QString>("said");  // the field the message names
        QTest::newRow("north of the pole") << "90.5"
                                           << "37"
                                           << "Широта";
        QTest::newRow("south of the pole") << "-91"
                                           << "37"
                                           << "Широта";
        QTest::newRow("east of 180") << "55"
                                     << "180.01"
                                     << "Долгота";
        QTest::newRow("west of -180") << "55"
                                      << "-181"
                                      << "Долгота";
        QTest::newRow("text") << "Москва"
                              << "37"
                              << "Широта";
        QTest::newRow("empty") << "55"
                               << ""
                               << "Долгота";
        QTest::newRow("exponent") << "5e1"
                                  << "37"
                                  << "Широта";
        QTest::newRow("two numbers") << "55 37"
                                     << "37"
                                     << "Широта";
        QTest::newRow("not a number") << "nan"
                                      << "inf"
                                      << "Широта";
    }
    void theDialogRefusesWhatItCannotTake() {
        QFETCH(QString, latitude);
        QFETCH(QString, longitude);
        QFETCH(QString, said);
        DialogHarness h;
        h.dialog.latitudeEdit()->setText(latitude);
        h.dialog.longitudeEdit()->setText(longitude);
        h.dialog.accept();
        QCOMPARE(h.dialog.result(), int(QDialog::Rejected));
        QVERIFY(!h.dialog.problemLabel()->isHidden());
        QVERIFY(h.dialog.problemLabel()->text().startsWith(said));
        QVERIFY(!h.Saved());
        QCOMPARE(h.store.Keys(kSection), QStringList());
    }

    void aPlaceIsSavedAndComesBack() {
        DialogHarness h;
        // From the list, by a part of its Russian name in any case.
        QVERIFY(h.dialog.ChooseCity(QStringLiteral("мурман")));
        h.dialog.accept();
        QCOMPARE(h.dialog.result(), int(QDialog::Accepted));
        {
            app::SkyOptions again(h.store);
            again.Load();
            QCOMPARE(QString::fromStdString(again.place().name), QStringLiteral("Мурманск"));
            QCOMPARE(again.place().latitude, h.sky.place().latitude);
            QVERIFY(std::abs(again.place().latitude - 68.97) < 0.05);
        }
        // Typed by hand, with a decimal comma: no city's name.
        app::PlaceDialog typed(
            h.sky.place(), [&h](const core::Place& p) { return h.sky.SetPlace(p); },
            [&h] { return h.store.lastError(); });
        typed.latitudeEdit()->setText(QStringLiteral("-33,8688"));
        typed.longitudeEdit()->setText(QStringLiteral("151.2093"));
        typed.accept();
        QCOMPARE(typed.result(), int(QDialog::Accepted));
        app::SkyOptions again(h.store);
        again.Load();
        QCOMPARE(again.place().name, std::string());
        QCOMPARE(again.place().latitude, -33.8688);
        QCOMPARE(again.place().longitude, 151.2093);
    }

    // The keyboard passing through the list chooses no city: the place in
    // force stays in the fields, and a latitude typed next keeps its
    // longitude. The city in force shows chosen when the dialog opens.
    void passingThroughTheCityListChangesNothing_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("longitude");
        QTest::addColumn<QString>("chosen");  // the list's chosen city at opening
        QTest::newRow("a city of the list") << "Мурманск"
                                            << "33.0827"
                                            << "Мурманск";
        QTest::newRow("typed by hand") << ""
                                       << "33.1"
                                       << "";
    }
    void passingThroughTheCityListChangesNothing() {
        QFETCH(QString, name);
        QFETCH(QString, longitude);
        QFETCH(QString, chosen);
        QTemporaryDir dir;
        platform::SettingsStore store{dir.filePath("settings.ini")};
        QVERIFY(
            store.SaveSettings(kSection, {{QStringLiteral("Place"), name},
                                          {QStringLiteral("Latitude"), QStringLiteral("68.9585")},
                                          {QStringLiteral("Longitude"), longitude}}));
        app::SkyOptions sky{store};
        sky.Load();
        app::PlaceDialog dialog{sky.place(),
                                [&sky](const core::Place& p) { return sky.SetPlace(p); },
                                [&store] { return store.lastError(); }};
        dialog.show();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        const auto selected = [&dialog] {
            const QModelIndexList rows = dialog.cityList()->selectionModel()->selectedIndexes();
            return rows.isEmpty() ? QString() : rows.first().data().toString();
        };
        QCOMPARE(selected(), chosen);

        dialog.filterEdit()->setFocus();
        QTest::keyClick(dialog.filterEdit(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), dialog.cityList());
        QCOMPARE(selected(), chosen);
        QCOMPARE(dialog.latitudeEdit()->text(), QStringLiteral("68.9585"));
        QCOMPARE(dialog.longitudeEdit()->text(), longitude.leftJustified(7, u'0'));

        dialog.latitudeEdit()->setText(QStringLiteral("69.5"));
        dialog.accept();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(store.GetSetting(kSection, QStringLiteral("Latitude"), QString()).toDouble(),
                 69.5);
        QCOMPARE(store.GetSetting(kSection, QStringLiteral("Longitude"), QString()).toDouble(),
                 longitude.toDouble());
        QCOMPARE(store.GetSetting(kSection, QStringLiteral("Place"), QString()), QString());
    }

    // A city is chosen from the keyboard by moving to it in the list, and a
    // click on the chosen city puts its coordinates back; a screen reader
    // names every field.
    void aCityIsChosenByKeyOrClick() {
        DialogHarness h;
        QCOMPARE(testing::UnnamedTextFields(&h.dialog), QStringList());
        h.dialog.show();
        QVERIFY(QTest::qWaitForWindowActive(&h.dialog));
        // Комсомольск-на-Амуре, Мурманск, Муром.
        h.dialog.filterEdit()->setText(QStringLiteral("мур"));
        h.dialog.filterEdit()->setFocus();
        QTest::keyClick(h.dialog.filterEdit(), Qt::Key_Tab);
        QTest::keyClick(h.dialog.cityList(), Qt::Key_End);
        QTest::keyClick(h.dialog.cityList(), Qt::Key_Up);
        QCOMPARE(h.dialog.latitudeEdit()->text(), QStringLiteral("68.9585"));
        QCOMPARE(h.dialog.longitudeEdit()->text(), QStringLiteral("33.0827"));
        h.dialog.latitudeEdit()->setText(QStringLiteral("70"));
        QListView* list = h.dialog.cityList();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier,
                          list->visualRect(list->currentIndex()).center());
        QCOMPARE(h.dialog.latitudeEdit()->text(), QStringLiteral("68.9585"));
        h.dialog.accept();
        QCOMPARE(h.sky.place().name, std::string("Мурманск"));
    }

    void badSavedValuesGiveTheDefaultPlace_data() {
        QTest::addColumn<QString>("latitude");
        QTest::addColumn<QString>("longitude");
        QTest::addColumn<QString>("rule");
        QTest::newRow("beyond the pole") << "95"
                                         << "37"
                                         << "от восхода";
        QTest::newRow("beyond 180") << "55"
                                    << "200"
                                    << "moonrise";
        QTest::newRow("text") << "север"
                              << "37"
                              << "";
        QTest::newRow("latitude only") << "55"
                                       << ""
                                       << "1";
    }
    void badSavedValuesGiveTheDefaultPlace() {
        QFETCH(QString, latitude);
        QFETCH(QString, longitude);
        QFETCH(QString, rule);
        QTemporaryDir dir;
        platform::SettingsStore store(dir.filePath("settings.ini"));
        QVERIFY(store.SaveSettings(kSection, {{QStringLiteral("Place"), QStringLiteral("Где-то")},
                                              {QStringLiteral("Latitude"), latitude},
                                              {QStringLiteral("Longitude"), longitude},
                                              {QStringLiteral("LunarDayRule"), rule}}));
        app::SkyOptions sky(store);
        sky.Load();
        const core::Place def = core::DefaultPlace();
        QCOMPARE(sky.place().name, def.name);
        QCOMPARE(sky.place().latitude, def.latitude);
        QCOMPARE(sky.place().longitude, def.longitude);
        QCOMPARE(sky.ruleKind(), core::LunarDayRuleKind::Age);
    }

    // On 20 December 2009 at 12:00 in Moscow the 4th lunar day by age runs
    // from 15:03 of the 19th; from moonrise, the 5th began with the rise at
    // 11:03 of the 20th.
    void theMenusRuleSwitchesTheReportsLunarDay() {
        testing::WindowHarness h;
        SaveMoscow(h.store);
        h.now = At(2009, 12, 20, 12, 0);
        h.Make();
        app::DayReportPanel& panel = h.Panel();
        QCOMPARE(panel.lunarDayText(), QStringLiteral("4"));
        QAction* byAge = h.MenuItem(QStringLiteral("Лунный день: от возраста Луны"));
        QAction* byRise = h.MenuItem(QStringLiteral("Лунный день: от восхода Луны"));
        QVERIFY(byAge && byRise);
        QVERIFY(byAge->isChecked() && !byRise->isChecked());

        byRise->trigger();
        QCOMPARE(panel.lunarDayText(), QStringLiteral("5"));
        QVERIFY(panel.shadowLabel(QStringLiteral("Label6"))
                    ->toolTip()
                    .startsWith(QStringLiteral("5-й лунный день: с 20.12.2009 11:0")));
        QCOMPARE(h.store.GetSetting(kSection, QStringLiteral("LunarDayRule"), QString()),
                 QStringLiteral("от восхода Луны"));

        // The next start keeps the rule.
        h.Make();
        QCOMPARE(h.Panel().lunarDayText(), QStringLiteral("5"));
        QVERIFY(h.MenuItem(QStringLiteral("Лунный день: от восхода Луны"))->isChecked());

        h.MenuItem(QStringLiteral("Лунный день: от возраста Луны"))->trigger();
        QCOMPARE(h.Panel().lunarDayText(), QStringLiteral("4"));
    }

    // In Moscow the Moon rises at 22:39 on 7 December 2009 and next at
    // 00:07 on the 9th.
    void theReportSaysWhenTheMoonDoesNotRise() {
        testing::WindowHarness h;
        SaveMoscow(h.store);
        h.now = At(2009, 12, 8, 12, 0);
        h.Make();
        const QString sky = h.Panel().moonSkyText();
        QCOMPARE(sky, QStringLiteral("Луна не восходит\nКульминация: 05:42 (40.1°)\n"
                                     "Заход Луны: 12:23"));
        QVERIFY(testing::Area<app::DayReportController>(h.form).trayToolTip().endsWith(
            QString(sky).replace("\n", "\r\n")));
    }

    // Murmansk, in Moscow time: on 26 June 2027 the Moon rises at 00:04 and
    // again at 23:45, and on the 3rd it stays up all day. The report, the
    // tray's summary and the cell's tooltip show both rises and say which
    // state; counted from moonrise, the tooltip lists both lunar days the
    // rises begin.
    void everyRiseOfADateIsShown() {
        testing::WindowHarness h;
        QVERIFY(h.store.SaveSettings(
            kSection, {{QStringLiteral("Place"), QStringLiteral("Мурманск")},
                       {QStringLiteral("Latitude"), QStringLiteral("68.9585")},
                       {QStringLiteral("Longitude"), QStringLiteral("33.0827")},
                       {QStringLiteral("LunarDayRule"), QStringLiteral("от восхода Луны")}}));
        h.now = At(2027, 6, 26, 12, 0);
        h.Make();
        const QString twoRises = QStringLiteral(
            "Восход Луны: 00:04, 23:45\nКульминация: 05:57 (20.1°)\nЗаход Луны: 12:21");
        QCOMPARE(h.Panel().moonSkyText(), twoRises);
        QVERIFY(testing::Area<app::DayReportController>(h.form).trayToolTip().endsWith(
            QString(twoRises).replace("\n", "\r\n")));

        const int first = testing::Area<app::CalendarPage>(h.form).firstDayCell();
        const app::DayChangesTips& tips = testing::Area<app::DayChangesTips>(h.form);
        const QString tip = tips.textOf(first + 25);
        QVERIFY2(tip.endsWith(QLatin1Char('\n') + twoRises), qPrintable(tip));
        QCOMPARE(tip.count(QStringLiteral("-й лунный день")), 2);
        QVERIFY2(tip.contains(QStringLiteral("\n23:45 — 14-й лунный день\n")), qPrintable(tip));

        const QString allUp =
            QStringLiteral("Луна весь день над горизонтом\nКульминация: 11:16 (43.6°)");
        QVERIFY2(tips.textOf(first + 2).endsWith(allUp), qPrintable(tips.textOf(first + 2)));
        h.now = At(2027, 6, 3, 12, 0);
        h.Make();
        QCOMPARE(h.Panel().moonSkyText(), allUp);
    }
};

QTEST_MAIN(SkyWiringTest)
#include "SkyWiringTest.moc"
