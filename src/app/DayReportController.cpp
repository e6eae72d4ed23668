/*
 * Computes the day report for the selected instant and writes it onto the left panel, and builds
 * the tray summary from the same computations. `calculate` computes every value into locals inside
 * one try block before it writes anything, so a failure empties the panel through `ShowNoValues`
 * instead of leaving a mix of old and new values. Each setter stores its rule or flag and reports
 * again. `reported` and `finished` are emitted only after the panel holds the new values.
 */
#include "app/DayReportController.h"

#include <QStringList>
#include <exception>

#include "app/DatePickers.h"
#include "app/Selection.h"
#include "app/report/DayReportPanel.h"
#include "app/report/ShadowLabel.h"
#include "app/report/SkyFactsLines.h"
#include "core/DaySky.h"
#include "core/MoonSky.h"
#include "core/Report.h"
#include "core/Spans.h"

namespace noctiva::app {

namespace {

std::string TrayLines(const core::DayReport& r, const core::MoonDay& day,
                      const core::TimeConverter& conv) {
    // The tray text uses CR LF, so the Moon's lines are joined with "\r\n" as well.
    return r.trayTip + "\r\n" + core::MoonDayLines(day, conv, "\r\n");
}

// The distance line, then the day's apsis, eclipse and supermoon lines.
QStringList SkyFactLines(const core::DaySky& sky) {
    // The distance line always comes first, even when the day has no events.
    QStringList lines{QString::fromStdString(sky.distanceText)};
    for (const std::string& line : sky.EventLines()) {
        lines << QString::fromStdString(line);
    }
    return lines;
}

// The rise and set are those of the calendar date of the local instant.
core::MoonDay MoonDayOf(core::DateSerial local, const core::LunarDayRule& rule,
                        const core::TimeConverter& conv) {
    const core::CivilTime c = core::CivilFromSerial(local);
    return core::MoonDayAt(rule.place, c.year, c.month, c.day, conv);
}

}  // namespace

// Uses the same computations as `calculate` but catches nothing, so a failure reaches the caller.
QString TraySummary(core::DateSerial local, const core::ZoneSource& zone,
                    const core::LunarDayRule& rule) {
    const core::DayReport r = core::ComputeDayReport(local, zone, rule);
    const core::TimeConverter conv(zone);
    return QString::fromStdString(TrayLines(r, MoonDayOf(local, rule, conv), conv));
}

DayReportController::DayReportController(Selection& selection, DayReportPanel& panel,
                                         const core::ZoneSource& zone, QObject* parent)
    : QObject(parent), selection_(selection), panel_(panel), zone_(zone) {
    rule_.place = core::DefaultPlace();
    // The lunar-day number answers the pointer with its tooltip (when it
    // began and when it ends) instead of letting it through to the Moon.
    if (ShadowLabel* day = panel_.shadowLabel(QStringLiteral("Label6"))) {
        day->setAttribute(Qt::WA_TransparentForMouseEvents, false);
    }
}

void DayReportController::calculate() {
    if (!core::InSupportedRange(selection_.value())) {
        return;  // nothing selected yet
    }
    // The instant is the selection's: the report keeps no copy of it.
    const core::DateSerial local = selection_.value();
    core::DayReport r;
    QString dayTip;
    QString signTip;
    std::string sky;      // one line each
    std::string trayTip;  // the summary's lines, CR LF between them
    QStringList facts;    // distance, apsis, eclipses
    // Every computation runs before any panel write: a throw in any of them leaves the panel as it
    // was until `ShowNoValues` empties it.
    try {
        r = core::ComputeDayReport(local, zone_, rule_);
        const core::TimeConverter conv(zone_);
        dayTip =
            QString::fromStdString(core::LunarDaySpanText(core::LunarDaySpanOf(r.ut, rule_), conv));
        signTip = QString::fromStdString(core::SignSpanText(core::SignSpanOf(r.ut), conv));
        const core::MoonDay day = MoonDayOf(local, rule_, conv);
        sky = core::MoonDayLines(day, conv);
        trayTip = TrayLines(r, day, conv);
        facts = SkyFactLines(core::ComputeDaySky(rule_.place, local, conv, supermoon_));
    } catch (const std::exception&) {
        ShowNoValues();
        return;
    }
    DayReportPanel& panel = panel_;

    panel.SetLunarDay(QString::number(r.lunarDay));
    // A panel without this label simply gets no tooltip.
    if (ShadowLabel* day = panel.shadowLabel(QStringLiteral("Label6"))) {
        day->setToolTip(dayTip);
    }
    panel.ShowPhase(r.phaseAngle);
    panel.SetVisibility(QString::fromStdString(r.visibilityText));
    // With the ecliptic on, the marker is placed at the longitude instead of the sign picture
    // being shown.
    if (ecliptic_) {
        panel.PlaceEclipticMarker(r.longitude);
    } else {
        panel.ShowSignPicture(r.sign);
    }
    panel.SetPosition(QString::fromStdString(r.positionText));
    if (ShadowLabel* sign = panel.shadowLabel(QStringLiteral("Label10"))) {
        sign->setToolTip(signTip);
    }
    panel.SetSignGlyph(r.sign);
    // The texts and their serials go in the same order: previous and next new moon, then previous
    // and next full moon.
    panel.SetEvents({DateTimeText(r.prevNewMoon), DateTimeText(r.nextNewMoon),
                     DateTimeText(r.prevFullMoon), DateTimeText(r.nextFullMoon)},
                    {r.prevNewMoon, r.nextNewMoon, r.prevFullMoon, r.nextFullMoon});
    panel.SetPhaseText(QString::fromStdString(r.phaseText));
    panel.SetRising(r.vn);
    panel.SetQuality(QString::fromStdString(r.qualityText));
    panel.SetMoonSky(QString::fromStdString(sky));
    panel.skyFacts()->SetLines(facts);
    // `reported` is emitted before `TrayToolTip` is replaced, so a receiver reading `trayToolTip`
    // at that point sees the previous summary.
    emit reported(r);
    TrayToolTip = QString::fromStdString(trayTip);
    // Counts only runs that reach here; the early return and failures are not counted.
    ++completed_;
    emit finished(local);
}

void DayReportController::ShowNoValues() {
    // An instant the computations cannot take: no value of the instant
    // reported before stays beside the new date.
    TrayToolTip.clear();
    // Values are cleared field by field, mirroring the writes in `calculate`.
    panel_.SetLunarDay(QString());
    panel_.SetVisibility(QString());
    panel_.SetPosition(QString());
    panel_.SetSignGlyph(0);
    panel_.SetEvents(QString(), QString(), QString(), QString());
    panel_.SetPhaseText(QString());
    panel_.SetRising(0);
    panel_.SetQuality(QString());
    panel_.SetMoonSky(QString());
    panel_.skyFacts()->SetLines({});
    for (const char* name : {"Label6", "Label10"}) {
        if (ShadowLabel* label = panel_.shadowLabel(QString::fromLatin1(name))) {
            label->setToolTip(QString());
        }
    }
}

void DayReportController::SetSky(core::LunarDayRule rule) {
    rule_ = std::move(rule);
    calculate();
}

void DayReportController::SetSupermoonRule(core::SupermoonRule rule) {
    // Only this setter skips an unchanged value; `SetSky` and `ShowEcliptic` always report again.
    if (rule != supermoon_) {
        supermoon_ = rule;
        calculate();
    }
}

void DayReportController::ShowEcliptic(bool on) {
    ecliptic_ = on;
    panel_.SetEclipticOn(on);
    calculate();
}

}  // namespace noctiva::app
