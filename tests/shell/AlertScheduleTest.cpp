// When alerts fall due and what they say, over a made-up list of events and
// instants given by the test; and the core's lists behind them.

#include <QTest>
#include <algorithm>
#include <cmath>

#include "core/TimeBase.h"
#include "shell/AlertSchedule.h"

using noctiva::core::DateSerial;
using noctiva::core::FixedZone;
using noctiva::core::SerialFromCivil;
using noctiva::core::TimeConverter;
using namespace noctiva::shell;

namespace {

constexpr double kMinute = 1.0 / 1440;
const DateSerial kT0 = SerialFromCivil(2026, 12, 13, 12, 0, 0);

// A fixed list of events; `jitter` moves every instant, as a list computed
// from another starting point may.
struct Events {
    std::vector<AlertEvent> list;
    double jitter = 0;
    AlertSchedule::Source source() {
        return [this](DateSerial from, DateSerial to) {
            std::vector<AlertEvent> out;
            for (AlertEvent e : list) {
                e.ut += jitter;
                if (e.ut >= from && e.ut < to) {
                    out.push_back(e);
                }
            }
            return out;
        };
    }
};

}  // namespace

class AlertScheduleTest : public QObject {
    Q_OBJECT
  private slots:
    // Due at the lead before the event, once; the day's start ignores the lead.
    void leadAndOnce() {
        Events ev{{{AlertKind::Sign, kT0 + 60 * kMinute, 5}, {AlertKind::DayStart, kT0 + 0.5, 0}}};
        AlertSchedule s(ev.source(), 15);
        s.Start(kT0);
        QCOMPARE(s.NextDue(kT0).value_or(0), kT0 + 45 * kMinute);
        QVERIFY(s.TakeDue(kT0 + 44 * kMinute).empty());
        const auto due = s.TakeDue(kT0 + 45 * kMinute);
        QCOMPARE(due.size(), size_t(1));
        QCOMPARE(due[0].event.value, 5);
        QVERIFY(s.TakeDue(kT0 + 46 * kMinute).empty());
        QCOMPARE(s.NextDue(kT0 + 46 * kMinute).value_or(0), kT0 + 0.5);
        QCOMPARE(s.TakeDue(kT0 + 0.5).size(), size_t(1));
        QVERIFY(!s.NextDue(kT0 + 0.5).has_value());
    }

    // Nothing from before the start; after a sleep only what is less than an
    // hour old; a clock set back or an event computed a little later again
    // announces nothing twice.
    void sleepsAndClockChanges_data() {
        QTest::addColumn<double>("wakeMinutes");  // after the event
        QTest::addColumn<int>("expected");
        QTest::newRow("on time") << 0.0 << 1;
        QTest::newRow("woke 50 min later") << 50.0 << 1;
        QTest::newRow("woke 2 h later") << 120.0 << 0;
    }
    void sleepsAndClockChanges() {
        QFETCH(double, wakeMinutes);
        QFETCH(int, expected);
        Events ev{
            {{AlertKind::FullMoon, kT0 - 5 * kMinute, 0}, {AlertKind::NewMoon, kT0 + 0.1, 0}}};
        AlertSchedule s(ev.source(), 0);
        s.Start(kT0);
        const DateSerial wake = kT0 + 0.1 + wakeMinutes * kMinute;
        const auto due = s.TakeDue(wake);
        QCOMPARE(int(due.size()), expected);
        if (expected > 0) {
            QCOMPARE(due[0].event.kind, AlertKind::NewMoon);
        }
        // The clock goes back an hour and comes forward again.
        QVERIFY(s.TakeDue(wake - 60 * kMinute).empty());
        ev.jitter = 0.4 / 86400;
        QVERIFY(s.TakeDue(wake + kMinute).empty());
    }

    void summaries_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("Leo") << int(AlertKind::Sign) << 5
                             << QStringLiteral("Луна входит во Льва в 14:23");
        QTest::newRow("Virgo") << int(AlertKind::Sign) << 6
                               << QStringLiteral("Луна входит в Деву в 14:23");
        QTest::newRow("new moon") << int(AlertKind::NewMoon) << 0
                                  << QStringLiteral("Новолуние в 14:23");
        QTest::newRow("full moon")
            << int(AlertKind::FullMoon) << 0 << QStringLiteral("Полнолуние в 14:23");
        QTest::newRow("lunar day") << int(AlertKind::LunarDay) << 6
                                   << QStringLiteral("6-й лунный день начинается в 14:23");
        QTest::newRow("moonrise") << int(AlertKind::Moonrise) << 0
                                  << QStringLiteral("Восход Луны в 14:23");
        QTest::newRow("lunar eclipse")
            << int(AlertKind::Eclipse)
            << EclipseAlertValue(false, noctiva::core::EclipseKind::Partial)
            << QStringLiteral("Частное лунное затмение видно с 14:23");
        QTest::newRow("solar eclipse")
            << int(AlertKind::Eclipse) << EclipseAlertValue(true, noctiva::core::EclipseKind::Total)
            << QStringLiteral("Полное солнечное затмение видно с 14:23");
        QTest::newRow("perigee") << int(AlertKind::Apsis) << 363285
                                 << QStringLiteral("Перигей в 14:23, 363\u00a0285 км");
        QTest::newRow("apogee") << int(AlertKind::Apsis) << -405412
                                << QStringLiteral("Апогей в 14:23, 405\u00a0412 км");
    }
    void summaries() {
        QFETCH(int, kind);
        QFETCH(int, value);
        QFETCH(QString, text);
        // 11:23:20 UT is 14:23 three hours east of Greenwich.
        const FixedZone zone = FixedZone::EastOfGreenwich(180);
        const TimeConverter conv(zone);
        const AlertEvent e{AlertKind(kind), SerialFromCivil(2026, 12, 13, 11, 23, 20), value};
        QCOMPARE(QString::fromStdString(AlertSummary(e, conv)), text);
    }

    // The core's lists: signs and lunar days every few days, in the window
    // asked for; the local days start at the zone's midnight.
    void coreSource() {
        const FixedZone zone = FixedZone::EastOfGreenwich(180);
        AlertOptions o;
        o.phases = true;
        o.lunarDays = true;
        o.signs = true;
        o.moonrises = true;
        o.dayNotes = true;
        const auto source = CoreAlertSource(o, {"Москва", 55.75, 37.62}, zone);
        const auto events = source(kT0, kT0 + 30);
        int count[6] = {};
        for (const AlertEvent& e : events) {
            QVERIFY(e.ut >= kT0 && e.ut < kT0 + 30);
            ++count[int(e.kind)];
            if (e.kind == AlertKind::DayStart) {
                const double local = e.ut + 3.0 / 24;
                QVERIFY(std::abs(local - std::round(local)) < 1e-9);
            }
        }
        QCOMPARE(count[int(AlertKind::NewMoon)] + count[int(AlertKind::FullMoon)], 2);
        QVERIFY(count[int(AlertKind::LunarDay)] >= 29);
        QVERIFY(count[int(AlertKind::Sign)] >= 12);
        QVERIFY(count[int(AlertKind::Moonrise)] >= 27);
        QCOMPARE(count[int(AlertKind::DayStart)], 30);
    }

    // Only the eclipses seen at the place, as the part seen begins (the
    // solar one of 12 August 2026 from 17:04 UT, the lunar one of the 28th
    // from its beginning at 01:22 UT); both apsides of the month.
    void eclipsesSeenHereAndApsides() {
        const FixedZone zone = FixedZone::EastOfGreenwich(180);
        AlertOptions o;
        o.phases = false;
        o.dayNotes = false;
        o.eclipses = true;
        o.apsides = true;
        const auto source = CoreAlertSource(o, {"Москва", 55.7558, 37.6173}, zone);
        std::vector<AlertEvent> eclipses;
        int apsides = 0;
        for (const AlertEvent& e :
             source(SerialFromCivil(2026, 8, 1, 0, 0, 0), SerialFromCivil(2026, 9, 1, 0, 0, 0))) {
            if (e.kind == AlertKind::Eclipse) {
                eclipses.push_back(e);
            } else {
                QCOMPARE(int(e.kind), int(AlertKind::Apsis));
                ++apsides;
            }
        }
        QCOMPARE(apsides, 2);
        QCOMPARE(eclipses.size(), size_t(2));
        std::sort(eclipses.begin(), eclipses.end(),
                  [](const AlertEvent& a, const AlertEvent& b) { return a.ut < b.ut; });
        QVERIFY(std::abs(eclipses[0].ut - SerialFromCivil(2026, 8, 12, 17, 4, 0)) < 1.0 / 1440);
        QCOMPARE(eclipses[0].value, EclipseAlertValue(true, noctiva::core::EclipseKind::Total));
        QVERIFY(std::abs(eclipses[1].ut - SerialFromCivil(2026, 8, 28, 1, 22, 0)) < 1.0 / 1440);
        // March's eclipses are not seen in Moscow: nothing to announce.
        o.apsides = false;
        QVERIFY(CoreAlertSource(o, {"Москва", 55.7558, 37.6173}, zone)(
                    SerialFromCivil(2026, 2, 10, 0, 0, 0), SerialFromCivil(2026, 3, 10, 0, 0, 0))
                    .empty());
    }
};

QTEST_APPLESS_MAIN(AlertScheduleTest)
#include "AlertScheduleTest.moc"
