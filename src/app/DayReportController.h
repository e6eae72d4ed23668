#pragma once
// The day report: fills the left panel for the selected instant, step by
// step, letting pending events run between the steps.

#include <QObject>
#include <QString>
#include <functional>

#include "core/TimeBase.h"

namespace noctiva::core {
struct DayReport;
}

namespace noctiva::app {

class DayReportPanel;
class Selection;

class DayReportController : public QObject {
    Q_OBJECT
  public:
    // `ended` tells whether the window has exited: no report runs after that.
    DayReportController(Selection& selection, DayReportPanel& panel, const core::ZoneSource& zone,
                        std::function<bool()> ended, QObject* parent = nullptr);

    // Reports the selected instant, unless the gate is closed, the search is
    // moving the pickers, or that instant was reported last.
    void calculate();
    // Makes the next `calculate` report although the selected instant is the
    // one reported last.
    void invalidate();
    // The ecliptic display on or off; reports again.
    void ShowEcliptic(bool on);
    // True while the date search moves the pickers: no report meanwhile.
    void setBusy(bool busy) { Busy = busy; }

    DayReportPanel& panel() const { return panel_; }
    // The selected instant as the last report took it, and in Universal Time.
    core::DateSerial selDate() const { return SelDate; }
    core::DateSerial selDateUT() const { return SelDateUT; }
    // Summary of the last report, for the tray icon.
    QString trayToolTip() const { return TrayToolTip; }
    // How many reports ran to their end (for tests).
    int completedReports() const { return completed_; }

  signals:
    // The report's values are on the panel; the description page follows them.
    void reported(const core::DayReport& report);
    // A report ran to its end for this instant (the note balloon follows it).
    void finished(core::DateSerial selDate);

  private:
    Selection& selection_;
    DayReportPanel& panel_;
    const core::ZoneSource& zone_;
    std::function<bool()> ended_;
    bool ecliptic_ = false;
    bool Busy = false;
    core::DateSerial SelDate = 0;
    core::DateSerial PrevDate = 0;  // the instant reported last
    core::DateSerial SelDateUT = 0;
    QString TrayToolTip;
    int generation_ = 0;
    int completed_ = 0;
};

}  // namespace noctiva::app
