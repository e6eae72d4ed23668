// The notifications ask the window through its interface: whether it is out
// of sight, the note of a date, and where "Открыть" brings it back.

#include <QTest>

#include <memory>
#include <vector>

#include "core/TimeBase.h"
#include "shell/AlertSchedule.h"
#include "shell/DesktopNotifier.h"
#include "shell/NotificationCenter.h"
#include "shell/TrayArea.h"

using namespace noctiva;

namespace {

// A window that only records what it is asked: hidden decides whether the day note is announced,
// asked collects each date the center read a note for, and opened each date it was sent to; asked
// is mutable because NoteOf is const.
struct FakeWindow : shell::NotificationHost {
    bool hidden = true;
    QString note = QStringLiteral("Купить свечи");
    mutable std::vector<QDate> asked;
    std::vector<QDate> opened;

    bool WindowHidden() const override { return hidden; }
    QString NoteOf(QDate date) const override {
        asked.push_back(date);
        return note;
    }
    void Open(QDate date) override { opened.push_back(date); }
};

// 13 December 2026, 21:00 in Moscow (UTC+3).
const core::DateSerial kNowUt = core::SerialFromCivil(2026, 12, 13, 18, 0);
// The local date of kNowUt: 18:00 UT plus the zone's 180 minutes is 21:00, still 13 December, so
// every expected date is this one.
const QDate kToday(2026, 12, 13);

// One notification center over a fake window whose visibility is fixed before the center is made,
// with day notes switched on and a clock frozen at kNowUt.
struct Rig {
    core::FixedZone zone = core::FixedZone::EastOfGreenwich(180);
    shell::TrayArea tray;
    FakeWindow* window = nullptr;
    std::unique_ptr<shell::NotificationCenter> center;

    explicit Rig(bool hidden) {
        auto fake = std::make_unique<FakeWindow>();
        fake->hidden = hidden;
        // The raw pointer is taken before the fake is moved into the center, which owns it from
        // then on; window stays usable only while center lives.
        window = fake.get();
        center = std::make_unique<shell::NotificationCenter>(
            tray, zone, [] { return kNowUt; }, std::move(fake));
        shell::AlertOptions options;
        options.dayNotes = true;
        // Only dayNotes is switched on in the options, and an empty Place is passed with them.
        center->SetOptions(options, core::Place{});
    }
};

}  // namespace

class NotificationCenterTest : public QObject {
    Q_OBJECT

  private slots:
    // A shown window is never asked for its note; a hidden one is asked for exactly one date even
    // though Started runs twice.
    void dayNoteOnlyWhileOutOfSight() {
        Rig shown(false);
        shown.center->Started();
        QVERIFY(shown.window->asked.empty());

        Rig hidden(true);
        hidden.center->Started();
        hidden.center->Started();  // announced once a day
        QCOMPARE(hidden.window->asked, std::vector<QDate>{kToday});
    }

    void openBringsTheWindowToTheAnnouncedDate() {
        Rig rig(true);
        rig.center->Started();
        // A request carrying the "note" id must open the date that was announced.
        emit rig.center->notifier().openRequested(QStringLiteral("note"));
        // A notification the program no longer knows opens today.
        emit rig.center->notifier().openRequested(QStringLiteral("moon"));
        // Both requests end up on kToday: the known id through the announced date, the unknown one
        // through the fallback.
        QCOMPARE(rig.window->opened, (std::vector<QDate>{kToday, kToday}));
    }
};

QTEST_MAIN(NotificationCenterTest)
#include "NotificationCenterTest.moc"
