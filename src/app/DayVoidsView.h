#pragma once
// The void-of-course Moon of the selected day in the day report, under the
// convention chosen: computed on the worker (core::ComputeDayVoids, as
// noctiva-moon's report computes it), then shown below the Moon's rise and
// set. While it is being computed the lines of the day before stay; a day
// that cannot be computed, or the void not shown, leaves the lines empty.

#include <QObject>
#include <QStringList>
#include <optional>

#include "core/Report.h"
#include "core/TimeBase.h"
#include "core/VoidOfCourse.h"

namespace noctiva::app {

class Selection;
class VoidOfCourseLines;
class VoidWorker;

// The panel's line of a day's voids, wrapped there into its two rows:
// "Луна без курса: с 03:12 до 05:31", a second void of the day after a
// comma ("…, с 23.06 11:26 до 25.06 06:44"); the last aspects are in the
// tooltip. No line for a day without one.
QStringList VoidPanelLines(const core::DayVoids& voids, const core::TimeConverter& conv);

class DayVoidsView : public QObject {
    Q_OBJECT
  public:
    DayVoidsView(Selection& selection, VoidWorker& worker, VoidOfCourseLines& lines,
                 const core::ZoneSource& zone, QObject* parent = nullptr);

    // Nothing hides the void; shows it again for the selected instant.
    void SetConvention(std::optional<core::VoidConvention> convention);
    // Computes the void for the selected instant.
    void Update();
    // The voids of the last day shown (for the tray summary and tests).
    const core::DayVoids& shown() const { return shown_; }

  signals:
    // The lines of the selected instant are on the panel.
    void updated(const core::DayVoids& voids);

  private:
    Selection& selection_;
    VoidWorker& worker_;
    VoidOfCourseLines& lines_;
    const core::ZoneSource& zone_;
    std::optional<core::VoidConvention> convention_;
    core::DayVoids shown_;
};

}  // namespace noctiva::app
