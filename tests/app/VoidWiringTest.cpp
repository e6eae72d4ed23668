// The void-of-course Moon in the window: the options menu's three items
// choose the convention, save it and bring it back on the next start; the
// day report's lines and tooltip are those that noctiva-moon computes for
// the same day (a void across midnight, two voids on one day, the
// convention switch changing them); a cell's tooltip gives the day's voids;
// "не показывать" leaves nothing.

#include <QCoreApplication>
#include <QTest>

#include "AppTestSupport.h"
#include "app/DayChangesTips.h"
#include "app/DayVoidsView.h"
#include "app/VoidWorker.h"
#include "app/daycell/Day.h"
#include "app/report/DayReportPanel.h"
#include "app/report/VoidOfCourseLines.h"
#include "core/Report.h"
#include "ephemeris/LibnovaSky.h"

using namespace noctiva;
using testing::At;

namespace {

const QString kModern = QStringLiteral("Луна без курса: современная (Солнце – Плутон)");
const QString kClassical = QStringLiteral("Луна без курса: классическая (Солнце – Сатурн)");
const QString kOff = QStringLiteral("Луна без курса: не показывать");

// Lets the worker finish and its results reach the window.
void Settle(const testing::WindowHarness& h) {
    testing::Area<app::VoidWorker>(h.form).WaitForDone();
    QCoreApplication::sendPostedEvents();
}

void SelectAndSettle(const testing::WindowHarness& h, core::DateSerial local) {
    testing::Area<app::Selection>(h.form).Select(local);
    Settle(h);
}

app::VoidOfCourseLines& Lines(const testing::WindowHarness& h) {
    return *h.Panel().voidOfCourse();
}

// What the command line computes for the day of a local instant.
core::DayVoids ToolVoids(core::DateSerial local, core::VoidConvention convention) {
    const ephemeris::LibnovaSky sky;
    return core::ComputeDayVoids(local, core::TimeConverter(testing::kMoscow), {&sky, convention});
}

QString Setting(const testing::WindowHarness& h) {
    return h.store.GetSetting(platform::kMainSection, QStringLiteral("VoidOfCourse"), QString());
}

}  // namespace

class VoidWiringTest : public QObject {
    Q_OBJECT

  private slots:
    void theMenuChoosesSavesAndRestoresTheConvention() {
        testing::WindowHarness h;
        h.Make();
        QAction* modern = h.MenuItem(kModern);
        QAction* classical = h.MenuItem(kClassical);
        QAction* off = h.MenuItem(kOff);
        QVERIFY(modern && classical && off);
        // Nothing saved: modern.
        QVERIFY(modern->isChecked());

        const core::DateSerial day = At(2025, 3, 12, 12);
        SelectAndSettle(h, day);
        const core::DayVoids m = ToolVoids(day, core::VoidConvention::Modern);
        QCOMPARE(Lines(h).toolTip(), QString::fromStdString(m.tooltip));

        h.Trigger(app::Command::VoidClassical);
        Settle(h);
        QVERIFY(classical->isChecked() && !modern->isChecked());
        QCOMPARE(Setting(h), QStringLiteral("classical"));
        const core::DayVoids c = ToolVoids(day, core::VoidConvention::Classical);
        QCOMPARE(Lines(h).toolTip(), QString::fromStdString(c.tooltip));

        h.Trigger(app::Command::VoidOff);
        Settle(h);
        QCOMPARE(Setting(h), QStringLiteral("off"));
        QVERIFY(Lines(h).text().isEmpty());
        QVERIFY(Lines(h).toolTip().isEmpty());

        // The next start reads the choice back.
        h.Make();
        Settle(h);
        QVERIFY(h.MenuItem(kOff)->isChecked());
        QVERIFY(!h.MenuItem(kModern)->isChecked());
        QVERIFY(Lines(h).text().isEmpty());
    }

    // The day's lines are the command line's, under either convention; a
    // day holding two voids gives their two lines, their aspects being in
    // the tooltip.
    void theReportShowsTheToolsVoids_data() {
        QTest::addColumn<double>("local");
        QTest::addColumn<int>("convention");
        QTest::addColumn<QStringList>("lines");
        const int modern = static_cast<int>(core::VoidConvention::Modern);
        const int classical = static_cast<int>(core::VoidConvention::Classical);
        QTest::newRow("across midnight")
            << At(2025, 3, 12, 12) << modern
            << QStringList{QStringLiteral("Луна без курса: с 11.03 23:16 до 12.03 10:55")};
        // Classically the last aspect is Jupiter's, the morning before.
        QTest::newRow("classical")
            << At(2025, 3, 12, 12) << classical
            << QStringList{QStringLiteral("Луна без курса: с 11.03 02:46 до 12.03 10:55")};
        QTest::newRow("two voids")
            << At(2025, 6, 23, 12) << modern
            << QStringList{QStringLiteral(
                   "Луна без курса: с 04:50 до 05:57, с 23.06 11:26 до 25.06 06:44")};
        QTest::newRow("none") << At(2025, 3, 4, 12) << modern << QStringList();
    }
    void theReportShowsTheToolsVoids() {
        QFETCH(double, local);
        QFETCH(int, convention);
        QFETCH(QStringList, lines);
        testing::WindowHarness h;
        h.Make();
        const auto c = static_cast<core::VoidConvention>(convention);
        h.Trigger(c == core::VoidConvention::Classical ? app::Command::VoidClassical
                                                       : app::Command::VoidModern);
        SelectAndSettle(h, local);
        const core::DayVoids tool = ToolVoids(local, c);
        const QString text = Lines(h).text();
        const QStringList shown = text.isEmpty() ? QStringList() : text.split(QLatin1Char('\n'));
        QCOMPARE(shown, lines);
        QCOMPARE(shown, app::VoidPanelLines(tool, core::TimeConverter(testing::kMoscow)));
        QCOMPARE(Lines(h).toolTip(), QString::fromStdString(tool.tooltip));
        // Wrapped, one void's line stays whole within the panel (two voids'
        // may need the tooltip).
        if (tool.voids.size() < 2) {
            QVERIFY(Lines(h).fits());
        }
    }

    // A cell's tooltip ends with the day's voids once the month is known.
    void aCellSaysItsDaysVoids() {
        testing::WindowHarness h;
        h.Make();
        SelectAndSettle(h, At(2025, 3, 12, 12));
        auto& tips = testing::Area<app::DayChangesTips>(h.form);
        auto& calendar = testing::Area<app::CalendarPage>(h.form);
        int cell = -1;
        for (int i = 0; i < app::CalendarPage::kCells; ++i) {
            if (calendar.cell(i)->GetDay() == 12) {
                cell = i;
            }
        }
        QVERIFY(cell >= 0);
        QVERIFY2(tips.textOf(cell).endsWith(
                     QStringLiteral("\nЛуна без курса: с 11.03 23:16 до 12.03 10:55")),
                 qPrintable(tips.textOf(cell)));
        h.Trigger(app::Command::VoidOff);
        Settle(h);
        QVERIFY(!tips.textOf(cell).contains(QStringLiteral("без курса")));
    }
};

QTEST_MAIN(VoidWiringTest)
#include "VoidWiringTest.moc"
