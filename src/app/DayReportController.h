#pragma once
// The day report: fills the left panel for the selected instant, once for
// every change of the selection.

#include <QObject>
#include <QString>

#include "core/Apsides.h"
#include "core/Spans.h"
#include "core/TimeBase.h"

namespace noctiva::core {
struct DayReport;
}

namespace noctiva::app {

class DayReportPanel;
class Selection;

// The summary the tray icon's tooltip gives for a local instant: the report's
// lines, then the day's moonrise, transit and moonset, CR LF between them.
// Throws std::exception for an instant the computations cannot take.
QString TraySummary(core::DateSerial local, const core::ZoneSource& zone,
                    const core::LunarDayRule& rule);

class DayReportController : public QObject {
    Q_OBJECT
  public:
    DayReportController(Selection& selection, DayReportPanel& panel, const core::ZoneSource& zone,
                        QObject* parent = nullptr);

    // Reports the selected instant; when the computations fail for it, the
    // panel shows no values rather than those of the instant before.
    void calculate();
    // The ecliptic display on or off; reports again.
    void ShowEcliptic(bool on);
    // The place of the Moon's rise and set, and how lunar days are counted
    // (by age, at the system zone's city, until set); reports again.
    void SetSky(core::LunarDayRule rule);
    // What counts as a supermoon (off until set); reports again when it
    // changes.
    void SetSupermoonRule(core::SupermoonRule rule);

    DayReportPanel& panel() const { return panel_; }
    // Summary of the last report, for the tray icon.
    QString trayToolTip() const { return TrayToolTip; }
    // How many reports ran to their end (for tests).
    int completedReports() const { return completed_; }

  signals:
    // The report's values are on the panel; the description page follows them.
    void reported(const core::DayReport& report);
    // A report ran to its end for this instant (the note balloon follows it).
    void finished(core::DateSerial local);

  private:
    // Empties the panel's values (a report that could not be computed).
    void ShowNoValues();

    Selection& selection_;
    DayReportPanel& panel_;
    const core::ZoneSource& zone_;
    bool ecliptic_ = false;
    core::LunarDayRule rule_;
    core::SupermoonRule supermoon_ = core::SupermoonRule::Off;
    QString TrayToolTip;
    int completed_ = 0;
};

}  // namespace noctiva::app
