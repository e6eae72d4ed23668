/*
 * Shows the void-of-course periods of the selected day. On each selection change, and when the
 * convention is set, it starts the day computation on the worker's day slot; when the result comes
 * back it puts one merged line and the tooltip into the panel, records the result and emits
 * `updated`. Without a convention or with an instant outside the supported range, it cancels the
 * job and clears the lines.
 */
#include "app/DayVoidsView.h"

#include <QStringList>

#include "app/Selection.h"
#include "app/VoidWorker.h"
#include "app/report/VoidOfCourseLines.h"

namespace noctiva::app {

// Every text after the first has its first prefix-length characters cut, so the output reads "Луна
// без курса: A, B"; no voids give an empty list.
QStringList VoidPanelLines(const core::DayVoids& voids, const core::TimeConverter& conv) {
    const QString prefix = QStringLiteral("Луна без курса: ");
    QString line;
    for (const core::VoidOfCourse& v : voids.voids) {
        const QString text = QString::fromStdString(core::VoidLine(v, conv));
        line += line.isEmpty() ? text : QStringLiteral(", ") + text.mid(prefix.size());
    }
    return line.isEmpty() ? QStringList() : QStringList{line};
}

DayVoidsView::DayVoidsView(Selection& selection, VoidWorker& worker, VoidOfCourseLines& lines,
                           const core::ZoneSource& zone, QObject* parent)
    : QObject(parent), selection_(selection), worker_(worker), lines_(lines), zone_(zone) {
    QObject::connect(&selection_, &Selection::changed, this, &DayVoidsView::Update);
}

void DayVoidsView::SetConvention(std::optional<core::VoidConvention> convention) {
    convention_ = convention;
    Update();
}

void DayVoidsView::Update() {
    const core::DateSerial local = selection_.value();
    if (!convention_ || !core::InSupportedRange(local)) {
        // The day job is cancelled and the panel cleared, and `updated` still fires with an empty
        // result.
        worker_.Cancel(VoidWorker::kDay);
        shown_ = {};
        lines_.Clear();
        emit updated(shown_);
        return;
    }
    const core::VoidConvention convention = *convention_;
    const core::ZoneSource& zone = zone_;
    worker_.Run(
        VoidWorker::kDay,
        [local, convention, &zone](const core::PlanetSky& sky) -> std::optional<core::DayVoids> {
            try {
                return core::ComputeDayVoids(local, core::TimeConverter(zone), {&sky, convention});
            } catch (const std::exception&) {
                // A failed computation gives nullopt, which clears the lines below.
                return std::nullopt;
            }
        },
        [this](const std::optional<core::DayVoids>& voids) {
            // A failure records an empty result, so `updated` never carries the voids of an
            // earlier day.
            shown_ = voids.value_or(core::DayVoids{});
            if (voids) {
                lines_.Show(VoidPanelLines(*voids, core::TimeConverter(zone_)),
                            QString::fromStdString(voids->tooltip));
            } else {
                lines_.Clear();
            }
            emit updated(shown_);
        });
}

}  // namespace noctiva::app
