// Eclipses, perigee, apogee and supermoons in the window: the report's
// lines under the Moon's rise and set, the grid's marks (an eclipse not
// seen at the place apart from one seen) with their tooltip lines, the
// list "Затмения…" that goes to the chosen eclipse, and the supermoon rule
// kept in the settings.

#include <QApplication>
#include <QLabel>
#include <QTest>
#include <QTreeWidget>

#include "AppTestSupport.h"
#include "app/DayChangesTips.h"
#include "app/EclipseListDialog.h"
#include "app/SkyMarks.h"
#include "app/report/DayReportPanel.h"
#include "app/report/SkyFactsLines.h"
#include "platform/SettingsStore.h"

using namespace noctiva;
using testing::At;

namespace {

const QString kSection = platform::kMainSection;

// A window at Moscow (the place and the zone), on `now`.
void MakeAtMoscow(testing::WindowHarness& h, const QString& supermoon = QString()) {
    std::vector<std::pair<QString, std::optional<QString>>> values = {
        {QStringLiteral("Place"), QStringLiteral("Москва")},
        {QStringLiteral("Latitude"), QStringLiteral("55.7558")},
        {QStringLiteral("Longitude"), QStringLiteral("37.6173")}};
    if (!supermoon.isEmpty()) {
        values.push_back({QStringLiteral("Supermoon"), supermoon});
    }
    QVERIFY(h.store.SaveSettings(kSection, values));
    h.Make();
}

void Go(const testing::WindowHarness& h, core::DateSerial local) {
    testing::Area<app::Navigation>(h.form).GotoDate(local);
}

// The cell that shows day `day` of the month on the grid.
int CellOf(const testing::WindowHarness& h, int day) {
    auto& calendar = testing::Area<app::CalendarPage>(h.form);
    return calendar.firstDayCell() + day - 1;
}

}  // namespace

class EclipsesWiringTest : public QObject {
    Q_OBJECT

  private slots:
    // The lines under the rise and set: the distance always, then what the
    // day holds; a day without an eclipse has no eclipse line.
    void theReportShowsTheDaysSky() {
        testing::WindowHarness h;
        MakeAtMoscow(h);
        Go(h, At(2026, 8, 28, 12, 0));
        const QStringList lines = h.Panel().skyFacts()->lines();
        QCOMPARE(lines.size(), 2);
        QVERIFY2(lines[0].contains(QStringLiteral(" км, видимый диаметр 0.")),
                 qPrintable(lines[0]));
        QCOMPARE(lines[1], QStringLiteral("Частное лунное затмение: 04:22–10:04, наибольшая фаза "
                                          "07:13 (0.93); видно до 05:28"));
        // Every line is shown, whole or cut with its tooltip holding it.
        int shown = 0;
        for (const QLabel* row : h.Panel().skyFacts()->rows()) {
            if (!row->isHidden()) {
                QVERIFY(lines.contains(row->accessibleName()));
                ++shown;
            }
        }
        QCOMPARE(shown, 2);

        Go(h, At(2026, 8, 10, 9, 0));
        QCOMPARE(h.Panel().skyFacts()->lines().value(1),
                 QStringLiteral("Перигей: 14:17, 363\u00a0285 км"));
        Go(h, At(2026, 8, 13, 9, 0));
        QCOMPARE(h.Panel().skyFacts()->lines().size(), 1);
    }

    // Marks on the days of their local dates, seen and not seen apart; a
    // month shown again is not computed again.
    void theGridMarksTheDays() {
        testing::WindowHarness h;
        MakeAtMoscow(h);
        auto& marks = testing::Area<app::SkyMarks>(h.form);
        Go(h, At(2026, 8, 1, 12, 0));
        QCOMPARE(marks.markOf(CellOf(h, 12)), QStringLiteral("eclipse"));
        QCOMPARE(marks.markOf(CellOf(h, 28)), QStringLiteral("eclipse"));
        QCOMPARE(marks.markOf(CellOf(h, 10)), QStringLiteral("perigee"));
        QCOMPARE(marks.markOf(CellOf(h, 13)), QString());
        // The day's facts in the cell's tooltip, after the Moon's rise and set.
        auto& tips = testing::Area<app::DayChangesTips>(h.form);
        QVERIFY(tips.textOf(CellOf(h, 12)).endsWith(QStringLiteral("видно до 20:13")));
        QVERIFY(!tips.textOf(CellOf(h, 13)).contains(QStringLiteral("затмение")));

        Go(h, At(2026, 3, 1, 12, 0));
        QCOMPARE(marks.markOf(CellOf(h, 3)), QStringLiteral("eclipse-unseen"));
        const int computed = marks.computedMonths();
        Go(h, At(2026, 3, 20, 12, 0));  // the same month
        QCOMPARE(marks.markOf(CellOf(h, 3)), QStringLiteral("eclipse-unseen"));
        QCOMPARE(marks.computedMonths(), computed);
        // Cells without a day carry no mark.
        QCOMPARE(marks.markOf(41), QString());
    }

    // The list starts at today, at the place; Enter goes to the chosen
    // eclipse's greatest phase.
    void theListGoesToTheChosenEclipse() {
        testing::WindowHarness h;
        h.now = At(2026, 1, 10, 9, 0);
        MakeAtMoscow(h);
        h.Trigger(app::Command::Eclipses);
        auto* dialog = h.form->findChild<app::EclipseListDialog*>();
        QVERIFY(dialog != nullptr);
        QTreeWidget* list = dialog->list();
        QVERIFY(list->topLevelItemCount() >= 20);  // two to five a year
        QCOMPARE(list->topLevelItem(0)->text(0), QStringLiteral("17.02.2026"));
        QCOMPARE(list->topLevelItem(0)->text(2), QStringLiteral("не видно"));
        QCOMPARE(list->topLevelItem(2)->text(0), QStringLiteral("12.08.2026"));
        QCOMPARE(list->topLevelItem(2)->text(2), QStringLiteral("видно"));
        list->setCurrentItem(list->topLevelItem(2));
        QTest::keyClick(list, Qt::Key_Return);
        QCOMPARE(testing::Text(h.Selected()), QStringLiteral("12.08.2026 20:46:00"));
        QVERIFY(h.form->findChild<app::EclipseListDialog*>() == nullptr || !dialog->isVisible());
    }

    // The rule is kept under "Supermoon" and marks the full moon of
    // 14 November 2016, two hours after perigee.
    void theSupermoonRuleIsKept() {
        testing::WindowHarness h;
        MakeAtMoscow(h);
        QVERIFY(h.Action(app::Command::SupermoonOff)->isChecked());
        Go(h, At(2016, 11, 14, 12, 0));
        auto& marks = testing::Area<app::SkyMarks>(h.form);
        QCOMPARE(marks.markOf(CellOf(h, 14)), QStringLiteral("perigee"));
        QVERIFY(!h.Panel().skyFacts()->lines().join('\n').contains(QStringLiteral("Суперлуние")));

        h.Trigger(app::Command::SupermoonUnder360000);
        QCOMPARE(h.store.GetSetting(kSection, QStringLiteral("Supermoon"), QString()),
                 QStringLiteral("360000"));
        QCOMPARE(marks.markOf(CellOf(h, 14)), QStringLiteral("perigee+supermoon"));
        QVERIFY(
            h.Panel().skyFacts()->lines().contains(QStringLiteral("Суперлуние: полнолуние 16:53")));

        // The next start takes it back.
        h.Make();
        QVERIFY(h.Action(app::Command::SupermoonUnder360000)->isChecked());
        QVERIFY(h.MenuItem(QStringLiteral("Фаза ближе 360 000 км")) != nullptr);
    }
};

QTEST_MAIN(EclipsesWiringTest)
#include "EclipsesWiringTest.moc"
