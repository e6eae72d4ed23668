#pragma once
// "Экспорт в календарь…" of the options menu: the Moon's new and full moons,
// lunar days, signs and the user's notes for a range of dates, written as an
// iCalendar file that calendar programs import. The file is the one the
// command line's `noctiva-moon ics` writes for the same range and kinds.

#include <QDate>
#include <QDialog>
#include <QObject>
#include <QString>
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "core/TimeBase.h"
#include "shell/calendar/IcsCalendar.h"

class QCheckBox;
class QDateEdit;
class QDialogButtonBox;
class QLabel;

namespace noctiva::shell {

// What the user asked to export: the range and kinds, and whether the
// moonrises and moonsets at the chosen place go in too.
struct ExportChoice {
    // From a request alone: without the rises, as before they could be chosen.
    ExportChoice(calendar::CalendarRequest r,
                 bool withRises = false)  // NOLINT(google-explicit-constructor)
        : request(r), rises(withRises) {}
    calendar::CalendarRequest request;
    bool rises;
};

// The range of local dates (from today for one year unless changed), the
// four kinds as check boxes, and a fifth for the moonrises and moonsets
// (off unless ticked). "Сохранить…" is enabled while the range runs forward
// and at least one of the five is checked.
class CalendarExportDialog : public QDialog {
    Q_OBJECT
  public:
    CalendarExportDialog(QDate today, QWidget* parent = nullptr);

    calendar::CalendarRequest request() const;
    ExportChoice choice() const;
    // Sets the dialog to a request (for the caller and for tests).
    void setRequest(QDate from, QDate to, const calendar::CalendarKinds& kinds);

    QDateEdit* fromEdit() const { return from_; }
    QDateEdit* toEdit() const { return to_; }
    // 0 phases, 1 lunar days, 2 signs, 3 notes.
    QCheckBox* kindBox(int i) const { return kinds_[static_cast<size_t>(i)]; }
    QCheckBox* risesBox() const { return rises_; }
    QDialogButtonBox* buttons() const { return buttons_; }

  private:
    void check();

    QDateEdit* from_ = nullptr;
    QDateEdit* to_ = nullptr;
    std::array<QCheckBox*, 4> kinds_{};
    QCheckBox* rises_ = nullptr;
    QLabel* problem_ = nullptr;  // why "Сохранить…" is off
    QDialogButtonBox* buttons_ = nullptr;
};

// Runs the export: the dialog, the file dialog, the work on a worker thread
// with a progress bar from 0.2 s on, and the file written through QSaveFile,
// so that a failed or stopped export leaves any file of that name as it was.
// Every step answers through a signal or a callback: the window's event loop
// runs on, and nothing waits in a loop of its own. The dialogs go through
// seams that tests answer.
class CalendarExporter : public QObject {
    Q_OBJECT
  public:
    // The range, kinds and rises, or nothing when the user cancelled.
    using AskRequest = std::function<std::optional<ExportChoice>(QDate today)>;
    // The file to write (suggested name given), "" when cancelled.
    using AskFile = std::function<QString(const QString& suggested)>;
    using Warn = std::function<void(const QString& message)>;
    using ReadNotes = std::function<std::vector<calendar::CalendarNote>()>;
    // What writes the calendar text: calendar::WriteCalendar.
    using Writer = std::function<std::optional<std::string>(
        const calendar::CalendarRequest&, const core::ZoneSource&,
        const std::vector<calendar::CalendarNote>&, const calendar::CalendarProgress&)>;

    CalendarExporter(QWidget* window, const core::ZoneSource& zone, ReadNotes readNotes, Warn warn,
                     QObject* parent = nullptr);
    // A running export is stopped, and its file left as it was.
    ~CalendarExporter() override;

    // Says where a finished export went and offers to open its folder.
    using Tell = std::function<void(const QString& message, const QString& folder)>;

    // Answers in place of the dialogs, at once (for tests).
    void setAskRequest(AskRequest ask);
    void setAskFile(AskFile ask);
    void setTell(Tell tell) { tell_ = std::move(tell); }
    // For tests of the progress bar that must not hang on the machine's speed.
    void setWriter(Writer writer) { writer_ = std::move(writer); }
    // How the lunar days are counted, and where (by age until set); the
    // exports from now on follow it. Whether the rises go in is each
    // export's own choice.
    void setSky(calendar::CalendarSky sky) { sky_ = std::move(sky); }

    // The menu item: asks, then exports; says where the file went, or tells
    // a failure in Russian.
    void Run(QDate today);
    // Starts writing the calendar of the choice to `path`; exportFinished
    // follows. False, and nothing started, while another export runs.
    bool Start(const ExportChoice& choice, const QString& path);
    bool running() const { return job_ != nullptr; }
    // After exportFinished(false): why, in Russian; empty when the user
    // stopped it.
    QString lastError() const { return lastError_; }
    // The events the last written file holds.
    int lastEventCount() const { return lastEvents_; }

    // "Лунный календарь 2026-12-12 — 2027-12-11.ics" in the home folder.
    static QString SuggestedPath(const calendar::CalendarRequest& request);

    // "Календарь сохранён в файл «…»: 12 событий."
    static QString DoneText(const QString& path, int events);

  signals:
    // The progress bar of a running export came up (for tests).
    void progressShown();
    // An export ended: true once the file is on disk.
    void exportFinished(bool written);

  private:
    struct Job;
    using RequestAnswer = std::function<void(std::optional<ExportChoice>)>;
    using FileAnswer = std::function<void(const QString& path)>;

    bool Begin(const ExportChoice& choice, const QString& path, bool tellUser);
    void Finish();
    bool WriteFile(const Job& job);
    void TellDone(const QString& path);

    QWidget* window_;
    const core::ZoneSource& zone_;
    ReadNotes readNotes_;
    Warn warn_;
    std::function<void(QDate today, RequestAnswer answer)> askRequest_;
    std::function<void(const QString& suggested, FileAnswer answer)> askFile_;
    Tell tell_;
    int lastEvents_ = 0;
    Writer writer_;  // calendar::WriteMoonCalendar with sky_ when empty
    calendar::CalendarSky sky_;
    QString lastError_;
    std::unique_ptr<Job> job_;  // the export running, if any
};

}  // namespace noctiva::shell
