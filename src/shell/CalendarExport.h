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
#include <optional>
#include <vector>

#include "core/TimeBase.h"
#include "shell/calendar/IcsCalendar.h"

class QCheckBox;
class QDateEdit;
class QDialogButtonBox;
class QLabel;

namespace noctiva::shell {

// The range of local dates (from today for one year unless changed) and the
// four kinds as check boxes. "Сохранить…" is enabled while the range runs
// forward and at least one kind is checked.
class CalendarExportDialog : public QDialog {
    Q_OBJECT
  public:
    CalendarExportDialog(QDate today, QWidget* parent = nullptr);

    calendar::CalendarRequest request() const;
    // Sets the dialog to a request (for the caller and for tests).
    void setRequest(QDate from, QDate to, const calendar::CalendarKinds& kinds);

    QDateEdit* fromEdit() const { return from_; }
    QDateEdit* toEdit() const { return to_; }
    // 0 phases, 1 lunar days, 2 signs, 3 notes.
    QCheckBox* kindBox(int i) const { return kinds_[static_cast<size_t>(i)]; }
    QDialogButtonBox* buttons() const { return buttons_; }

  private:
    void check();

    QDateEdit* from_ = nullptr;
    QDateEdit* to_ = nullptr;
    std::array<QCheckBox*, 4> kinds_{};
    QLabel* problem_ = nullptr;  // why "Сохранить…" is off
    QDialogButtonBox* buttons_ = nullptr;
};

// Runs the export: the dialog, the file dialog, the work on a worker thread
// with a progress bar from 0.2 s on (the window keeps answering), and the
// file written through QSaveFile, so that a failed or stopped export leaves
// any file of that name as it was. The dialogs go through seams that tests
// answer.
class CalendarExporter : public QObject {
    Q_OBJECT
  public:
    // The range and kinds, or nothing when the user cancelled.
    using AskRequest = std::function<std::optional<calendar::CalendarRequest>(QDate today)>;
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

    // Says where a finished export went and offers to open its folder.
    using Tell = std::function<void(const QString& message, const QString& folder)>;

    void setAskRequest(AskRequest ask) { askRequest_ = std::move(ask); }
    void setTell(Tell tell) { tell_ = std::move(tell); }
    void setAskFile(AskFile ask) { askFile_ = std::move(ask); }
    // For tests of the progress bar that must not hang on the machine's speed.
    void setWriter(Writer writer) { writer_ = std::move(writer); }
    // How the lunar days are counted, and where (by age until set); the
    // exports from now on follow it.
    void setSky(calendar::CalendarSky sky) { sky_ = std::move(sky); }

    // The menu item: asks, then exports; a failure is told in Russian.
    void Run(QDate today);
    // Writes the calendar of the request to `path`. True once the file is
    // on disk; false with lastError() in Russian when it could not be
    // written, and false with an empty lastError() when the user stopped it.
    bool Export(const calendar::CalendarRequest& request, const QString& path);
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

  private:
    QWidget* window_;
    const core::ZoneSource& zone_;
    ReadNotes readNotes_;
    Warn warn_;
    AskRequest askRequest_;
    AskFile askFile_;
    Tell tell_;
    int lastEvents_ = 0;
    Writer writer_;  // calendar::WriteMoonCalendar with sky_ when empty
    calendar::CalendarSky sky_;
    QString lastError_;
};

}  // namespace noctiva::shell
