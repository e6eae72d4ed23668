#include "app/DayReportController.h"

#include <exception>

#include "app/Form1.h"
#include "app/Selection.h"
#include "app/report/DayReportPanel.h"
#include "app/report/ShadowLabel.h"
#include "core/Pump.h"
#include "core/Report.h"
#include "core/Spans.h"

namespace noctiva::app {

namespace {

// Before the range of the pickers: no selected instant equals it.
const core::DateSerial kNothingReported = core::SerialFromCivil(1800, 1, 1);

}  // namespace

DayReportController::DayReportController(Selection& selection, DayReportPanel& panel,
                                         const core::ZoneSource& zone, std::function<bool()> ended,
                                         QObject* parent)
    : QObject(parent), selection_(selection), panel_(panel), zone_(zone), ended_(std::move(ended)) {
    // The lunar-day number answers the pointer with its tooltip (when it
    // began and when it ends) instead of letting it through to the Moon.
    if (ShadowLabel* day = panel_.shadowLabel(QStringLiteral("Label6"))) {
        day->setAttribute(Qt::WA_TransparentForMouseEvents, false);
    }
}

void DayReportController::calculate() {
    if (Busy || !selection_.gateOpen() || ended_()) {
        return;
    }
    SelDate = selection_.value();
    if (SelDate == PrevDate) {
        return;
    }
    PrevDate = SelDate;

    // A report that starts while this one waits in a yield is for a newer
    // instant; this one then stops, so the panel keeps the newer values.
    const int generation = ++generation_;
    auto stale = [this, generation] { return generation != generation_; };
    auto superseded = [&stale] {
        core::PumpEvents();
        return stale();
    };

    core::DayReport r;
    QString dayTip;
    QString signTip;
    try {
        r = core::ComputeDayReport(SelDate, zone_);
        const core::TimeConverter conv(zone_);
        dayTip = QString::fromStdString(core::LunarDaySpanText(core::LunarDaySpanOf(r.ut), conv));
        signTip = QString::fromStdString(core::SignSpanText(core::SignSpanOf(r.ut), conv));
    } catch (const std::exception&) {
        return;  // an instant the computations cannot take: the panel stays as it was
    }
    if (stale()) {
        return;  // the lunation search let a newer report run to its end
    }
    SelDateUT = r.ut;
    DayReportPanel& panel = panel_;

    panel.SetLunarDay(QString::number(r.lunarDay));
    if (ShadowLabel* day = panel.shadowLabel(QStringLiteral("Label6"))) {
        day->setToolTip(dayTip);
    }
    panel.ShowPhase(r.phaseAngle);
    if (superseded()) {
        return;
    }
    panel.SetVisibility(QString::fromStdString(r.visibilityText));
    if (ecliptic_) {
        panel.PlaceEclipticMarker(r.longitude);
    } else {
        panel.ShowSignPicture(r.sign);
    }
    if (superseded()) {
        return;
    }
    panel.SetPosition(QString::fromStdString(r.positionText));
    if (ShadowLabel* sign = panel.shadowLabel(QStringLiteral("Label10"))) {
        sign->setToolTip(signTip);
    }
    panel.SetSignGlyph(r.sign);
    panel.SetEvents(DateTimeText(r.prevNewMoon), DateTimeText(r.nextNewMoon),
                    DateTimeText(r.prevFullMoon), DateTimeText(r.nextFullMoon));
    panel.SetPhaseText(QString::fromStdString(r.phaseText));
    panel.SetRising(r.vn);
    panel.SetQuality(QString::fromStdString(r.qualityText));
    if (superseded()) {
        return;
    }
    emit reported(r);
    if (superseded()) {
        return;
    }
    TrayToolTip = QString::fromStdString(r.trayTip);
    ++completed_;
    emit finished(SelDate);
}

void DayReportController::invalidate() {
    PrevDate = kNothingReported;
}

void DayReportController::ShowEcliptic(bool on) {
    ecliptic_ = on;
    panel_.SetEclipticOn(on);
    invalidate();
    calculate();
}

}  // namespace noctiva::app
