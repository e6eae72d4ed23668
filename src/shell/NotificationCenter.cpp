/*
 * Routes announcements to the desktop or the tray. AlertTimer's due signal reaches OnDue, which
 * either announces the new day's note or shows the Moon event's summary with its date. Started
 * announces today's note at launch, and SetOptions hands the kinds, lead and place to the timer.
 * Show records, per kind, the date that "Открыть" brings back, then tries DesktopNotifier and
 * falls back to the tray's message. The notifier's openRequested looks that date up and passes it
 * to the host.
 */
#include "shell/NotificationCenter.h"

#include <QIcon>
#include <QLocale>

#include "core/TimeBase.h"
#include "shell/AlertTimer.h"
#include "shell/DesktopNotifier.h"
#include "shell/TrayArea.h"

namespace noctiva::shell {

namespace {

QString LongDate(QDate date) {
    // The day without a leading zero, the full month name in Russian and the four-digit year.
    return QLocale(QLocale::Russian).toString(date, QStringLiteral("d MMMM yyyy"));
}

QDate DateOf(DateSerial local) {
    // Only the calendar date of the local serial is kept; its time of day is dropped.
    const core::CivilTime c = core::CivilFromSerial(local);
    return QDate(c.year, c.month, c.day);
}

// The start of a note: its first kNoteStart characters, cut at a word.
QString NoteStart(const QString& note) {
    // simplified turns line breaks and runs of spaces into single spaces, so a note of several
    // lines is measured and shown as one.
    const QString text = note.simplified();
    if (text.size() <= NotificationCenter::kNoteStart) {
        return text;
    }
    QString start = text.left(NotificationCenter::kNoteStart);
    const qsizetype space = start.lastIndexOf(QLatin1Char(' '));
    // The cut moves back to the last space only when that space lies past character 80 of the 160.
    // A space at 150 gives 150 characters plus "…"; a space at 40 keeps all 160, cutting mid-word.
    if (space > NotificationCenter::kNoteStart / 2) {
        start.truncate(space);
    }
    return start + QStringLiteral("…");
}

}  // namespace

NotificationCenter::NotificationCenter(TrayArea& tray, const core::ZoneSource& zone,
                                       std::function<DateSerial()> nowUt,
                                       std::unique_ptr<NotificationHost> host, QObject* parent)
    : QObject(parent),
      tray_(tray),
      zone_(zone),
      nowUt_(std::move(nowUt)),
      host_(std::move(host)),
      notifier_(std::make_unique<DesktopNotifier>(
          QString::fromLatin1(kDesktopEntry), QStringLiteral("noctiva"),
          QIcon(QStringLiteral(":/pictures/app_icon.svg")).pixmap(64, 64).toImage())),
      timer_(std::make_unique<AlertTimer>(nowUt_, zone)) {
    QObject::connect(timer_.get(), &AlertTimer::due, this, &NotificationCenter::OnDue);
    QObject::connect(notifier_.get(), &DesktopNotifier::openRequested, this,
                     [this](const QString& key) {
                         // A kind with no stored date gives an invalid QDate, and the window then
                         // opens at today's local date.
                         const QDate date = openDates_.value(key);
                         host_->Open(date.isValid() ? date : LocalDate(nowUt_()));
                     });
}

NotificationCenter::~NotificationCenter() = default;

QDate NotificationCenter::LocalDate(DateSerial ut) const {
    return DateOf(core::UTToLocal(ut, zone_));
}

void NotificationCenter::SetOptions(const AlertOptions& options, const core::Place& place) {
    options_ = options;
    // The timer is reconfigured each time from the new options and place; options_ is kept for the
    // dayNotes check in AnnounceDayNote.
    timer_->Configure(CoreAlertSource(options_, place, zone_), options_.leadMinutes);
}

void NotificationCenter::Started() {
    AnnounceDayNote(LocalDate(nowUt_()));
}

void NotificationCenter::OnDue(const Alert& alert) {
    if (alert.event.kind == AlertKind::DayStart) {
        // Just past midnight: the day of the instant after it.
        AnnounceDayNote(LocalDate(alert.event.ut + 1.0 / 86400));
        return;
    }
    const core::TimeConverter conv(zone_);
    // All Moon events share the key "moon", so a newer one replaces one still showing; its body is
    // the event's local date.
    const QDate day = LocalDate(alert.event.ut);
    const QString summary = QString::fromStdString(AlertSummary(alert.event, conv));
    Show(QStringLiteral("moon"), summary, LongDate(day), day);
}

void NotificationCenter::AnnounceDayNote(QDate today) {
    // A note is announced at most once per local date. A visible window or an empty note returns
    // before noteAnnounced_ is set, so a later call that day can still announce it.
    if (!options_.dayNotes || today == noteAnnounced_ || !host_->WindowHidden()) {
        return;
    }
    const QString note = host_->NoteOf(today);
    if (note.isEmpty()) {
        return;
    }
    noteAnnounced_ = today;
    Show(QStringLiteral("note"), QStringLiteral("Заметки на ") + LongDate(today), NoteStart(note),
         today);
}

void NotificationCenter::Show(const QString& key, const QString& summary, const QString& body,
                              QDate openDate) {
    // One notification of each kind at a time: the newer replaces the one
    // that may still show.
    openDates_.insert(key, openDate);
    // The date is stored before the send, so "Открыть" on the newest notification of this kind
    // opens its date.
    if (notifier_->Notify(key, summary, body, true)) {
        return;
    }
    // Reached when no notification service is available; the tray gets the same summary and body.
    tray_.ShowMessage(summary, body);
}

}  // namespace noctiva::shell
