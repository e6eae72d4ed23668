/*
 * Keeps the void-of-course list for the selected month and convention, and asks the worker for a
 * new one whenever the selection or the convention changes. Update records the month it asked for
 * in asked_ before the worker runs, so further changes within that month start no second job. The
 * result callback stores the list under its own key in known_, and LinesOf and known() answer only
 * when known_ matches the current month and convention.
 */
#include "app/MonthVoids.h"

#include "app/Selection.h"
#include "app/VoidWorker.h"

namespace noctiva::app {

namespace {

// From the 1st's 00:00 to the next month's, local time, in Universal Time.
std::pair<core::DateSerial, core::DateSerial> MonthUt(int year, int month,
                                                      const core::TimeConverter& conv) {
    // December rolls into January of the next year: 2026-12 spans local 2026-12-01 to 2027-01-01.
    const int nextYear = month == 12 ? year + 1 : year;
    const int nextMonth = month == 12 ? 1 : month + 1;
    return {conv.LocalToUT(core::SerialFromCivil(year, month, 1)),
            conv.LocalToUT(core::SerialFromCivil(nextYear, nextMonth, 1))};
}

}  // namespace

MonthVoids::MonthVoids(Selection& selection, VoidWorker& worker, const core::ZoneSource& zone,
                       QObject* parent)
    : QObject(parent), selection_(selection), worker_(worker), zone_(zone) {
    QObject::connect(&selection_, &Selection::changed, this, &MonthVoids::Update);
}

void MonthVoids::SetConvention(std::optional<core::VoidConvention> convention) {
    convention_ = convention;
    Update();
}

bool MonthVoids::known() const {
    const core::CivilTime c = core::CivilFromSerial(selection_.value());
    return known_ && known_->year == c.year && known_->month == c.month &&
           convention_ == known_->convention;
}

void MonthVoids::Update() {
    const core::DateSerial local = selection_.value();
    // Without a convention, or outside the supported range, the pending job is cancelled and
    // everything is forgotten, so the next valid Update asks again.
    if (!convention_ || !core::InSupportedRange(local)) {
        worker_.Cancel(VoidWorker::kMonth);
        asked_.reset();
        known_.reset();
        voids_.clear();
        return;
    }
    const core::CivilTime c = core::CivilFromSerial(local);
    const Key key{c.year, c.month, *convention_};
    if (asked_ == key) {
        return;  // known, or on its way
    }
    asked_ = key;
    const core::ZoneSource& zone = zone_;
    // The result callback files the voids under the key it was started with, not under asked_, so
    // a late answer is stored for its own month and then filtered out by the checks in known() and
    // LinesOf.
    worker_.Run(
        VoidWorker::kMonth,
        [key, &zone](const core::PlanetSky& sky) {
            const auto [from, to] = MonthUt(key.year, key.month, core::TimeConverter(zone));
            return core::VoidsOfCourse(sky, key.convention, from, to);
        },
        [this, key](const std::vector<core::VoidOfCourse>& voids) {
            known_ = key;
            voids_ = voids;
            emit ready();
        });
}

std::string MonthVoids::LinesOf(int year, int month, int day) const {
    if (!known_ || known_->year != year || known_->month != month ||
        known_->convention != convention_) {
        return {};
    }
    const core::TimeConverter conv(zone_);
    const core::DateSerial from = conv.LocalToUT(core::SerialFromCivil(year, month, day));
    const core::DateSerial to = conv.LocalToUT(core::SerialFromCivil(year, month, day + 1));
    std::string lines;
    for (const core::VoidOfCourse& v : voids_) {
        // A void that ends exactly at a day's local midnight counts only for the day before, and
        // one that begins then counts only for the new day.
        if (v.endUt > from && v.beginUt < to) {
            if (!lines.empty()) {
                lines += '\n';
            }
            lines += core::VoidLine(v, conv);
        }
    }
    return lines;
}

}  // namespace noctiva::app
