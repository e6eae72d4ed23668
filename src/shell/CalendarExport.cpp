/*
 * Exports lunar events to an iCalendar file. CalendarExportDialog gathers a date range and the
 * kinds of events, with check() keeping Save disabled while the choice is invalid.
 * CalendarExporter::Run asks for that choice, then for a file, then calls Begin, which computes
 * the text on a worker thread while a timer on the window's thread copies its progress into a
 * progress dialog. Finish, queued back onto the window's thread, writes the file, counts its
 * events and tells the user. One job runs at a time; Start skips both questions and tells no one,
 * and setAskRequest and setAskFile put synchronous askers in place of the dialogs.
 */
#include "shell/CalendarExport.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QDesktopServices>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QLabel>
#include <QMessageBox>
#include <QProgressDialog>
#include <QPushButton>
#include <QSaveFile>
#include <QThread>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>
#include <algorithm>
#include <atomic>
#include <exception>
#include <memory>

namespace noctiva::shell {

namespace {

// The range the date editors allow, and that today is clamped into.
const QDate kFirstDate(1900, 1, 1);
const QDate kLastDate(2100, 12, 31);

// The progress bar comes up when the export has run this long.
constexpr int kProgressAfterMs = 200;

core::DateSerial SerialOf(QDate d) {
    return core::SerialFromCivil(d.year(), d.month(), d.day());
}

QDate DateOf(core::DateSerial d) {
    const core::CivilTime c = core::CivilFromSerial(d);
    return {c.year, c.month, c.day};
}

QDateEdit* DateEdit(QDate value, QWidget* parent) {
    auto* edit = new QDateEdit(parent);
    edit->setDateRange(kFirstDate, kLastDate);
    edit->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    edit->setCalendarPopup(true);
    edit->setDate(value);
    return edit;
}

}  // namespace

CalendarExportDialog::CalendarExportDialog(QDate today, QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Экспорт в календарь"));
    auto* layout = new QVBoxLayout(this);
    auto* intro =
        new QLabel(QStringLiteral("Лунные события и заметки попадут в файл iCalendar (.ics),\n"
                                  "который принимают программы-календари."),
                   this);
    layout->addWidget(intro);
    auto* range = new QFormLayout;
    const QDate from = std::clamp(today, kFirstDate, kLastDate);
    from_ = DateEdit(from, this);
    // One year less a day: from the 10th of a month to the 9th of that month a year on, cut at
    // kLastDate.
    to_ = DateEdit(std::min(from.addYears(1).addDays(-1), kLastDate), this);
    range->addRow(QStringLiteral("С:"), from_);
    range->addRow(QStringLiteral("По:"), to_);
    layout->addLayout(range);
    // The captions' order is the order of kinds_ and of request(): phases, lunar days, signs,
    // notes.
    const char* captions[4] = {"Новолуния и полнолуния", "Начало каждого лунного дня",
                               "Вхождение Луны в знаки", "Заметки"};
    for (size_t i = 0; i < kinds_.size(); ++i) {
        kinds_[i] = new QCheckBox(QString::fromUtf8(captions[i]), this);
        kinds_[i]->setChecked(true);
        layout->addWidget(kinds_[i]);
        connect(kinds_[i], &QCheckBox::toggled, this, &CalendarExportDialog::check);
    }
    rises_ = new QCheckBox(QStringLiteral("Восход и заход Луны (в выбранном месте)"), this);
    layout->addWidget(rises_);
    connect(rises_, &QCheckBox::toggled, this, &CalendarExportDialog::check);
    problem_ = new QLabel(this);
    problem_->setStyleSheet(QStringLiteral("color: #b00000"));
    layout->addWidget(problem_);
    buttons_ = new QDialogButtonBox(this);
    buttons_->addButton(QStringLiteral("Сохранить…"), QDialogButtonBox::AcceptRole);
    buttons_->addButton(QStringLiteral("Отмена"), QDialogButtonBox::RejectRole);
    layout->addWidget(buttons_);
    connect(buttons_, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons_, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(from_, &QDateEdit::dateChanged, this, &CalendarExportDialog::check);
    connect(to_, &QDateEdit::dateChanged, this, &CalendarExportDialog::check);
    check();
}

calendar::CalendarRequest CalendarExportDialog::request() const {
    calendar::CalendarRequest r;
    r.fromDate = SerialOf(from_->date());
    r.toDate = SerialOf(to_->date());
    // Moonrises are not part of the request: choice() adds them beside it.
    r.kinds = {kinds_[0]->isChecked(), kinds_[1]->isChecked(), kinds_[2]->isChecked(),
               kinds_[3]->isChecked()};
    return r;
}

ExportChoice CalendarExportDialog::choice() const {
    return {request(), rises_->isChecked()};
}

void CalendarExportDialog::setRequest(QDate from, QDate to, const calendar::CalendarKinds& kinds) {
    from_->setDate(from);
    to_->setDate(to);
    // Same order as the captions; rises_ is left as it was.
    const bool on[4] = {kinds.phases, kinds.lunarDays, kinds.signs, kinds.notes};
    for (size_t i = 0; i < kinds_.size(); ++i) {
        kinds_[i]->setChecked(on[i]);
    }
    check();
}

void CalendarExportDialog::check() {
    QString problem;
    // A reversed range is reported before an empty choice of events.
    if (to_->date() < from_->date()) {
        problem = QStringLiteral("Дата «по» раньше даты «с».");
    } else if (!request().kinds.any() && !rises_->isChecked()) {
        problem = QStringLiteral("Отметьте хотя бы одно из событий.");
    }
    problem_->setText(problem);
    problem_->setVisible(!problem.isEmpty());
    // Only the accept button is disabled; Cancel always works.
    for (QAbstractButton* b : buttons_->buttons()) {
        if (buttons_->buttonRole(b) == QDialogButtonBox::AcceptRole) {
            b->setEnabled(problem.isEmpty());
        }
    }
}

// One export on its way: what the worker thread computes, and the progress
// bar the window shows meanwhile.
struct CalendarExporter::Job {
    QString path;
    bool tellUser = false;  // started from the menu: the user hears how it ended
    std::atomic<bool> stop{false};
    // From 0 to 1000, matching the progress dialog's range.
    std::atomic<int> done{0};  // per mille
    // Written by the worker, read once it has finished.
    std::optional<std::string> text;
    QString error;
    std::unique_ptr<QThread> worker;
    std::unique_ptr<QProgressDialog> progress;
    QTimer tick;
    bool shown = false;
};

CalendarExporter::CalendarExporter(QWidget* window, const core::ZoneSource& zone,
                                   ReadNotes readNotes, Warn warn, QObject* parent)
    : QObject(parent),
      window_(window),
      zone_(zone),
      readNotes_(std::move(readNotes)),
      warn_(std::move(warn)) {
    // The default askers open window-modal dialogs that delete themselves on close; the answer
    // comes from finished, nothing when cancelled or an empty path when no file is chosen.
    askRequest_ = [this](QDate today, RequestAnswer answer) {
        auto* dialog = new CalendarExportDialog(today, window_);
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        connect(dialog, &QDialog::finished, this, [dialog, answer = std::move(answer)](int result) {
            answer(result == QDialog::Accepted ? std::optional(dialog->choice()) : std::nullopt);
        });
        dialog->open();
    };
    askFile_ = [this](const QString& suggested, FileAnswer answer) {
        auto* dialog = new QFileDialog(window_, QStringLiteral("Экспорт в календарь"), suggested,
                                       QStringLiteral("Календарь iCalendar (*.ics)"));
        dialog->setAcceptMode(QFileDialog::AcceptSave);
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        connect(dialog, &QDialog::finished, this, [dialog, answer = std::move(answer)](int result) {
            const QStringList files = dialog->selectedFiles();
            answer(result == QDialog::Accepted && !files.isEmpty() ? files.first() : QString());
        });
        dialog->open();
    };
}

CalendarExporter::~CalendarExporter() {
    if (job_) {
        // The worker is told to stop and awaited, so it never writes into a Job already freed.
        job_->stop = true;
        job_->worker->wait();
    }
}

void CalendarExporter::setAskRequest(AskRequest ask) {
    // A synchronous asker answers at once, inside Run.
    askRequest_ = [ask = std::move(ask)](QDate today, RequestAnswer answer) { answer(ask(today)); };
}

void CalendarExporter::setAskFile(AskFile ask) {
    askFile_ = [ask = std::move(ask)](const QString& suggested, FileAnswer answer) {
        answer(ask(suggested));
    };
}

QString CalendarExporter::SuggestedPath(const calendar::CalendarRequest& request) {
    // In the home folder, named by the range in ISO form.
    return QDir::home().filePath(QStringLiteral("Лунный календарь %1 — %2.ics")
                                     .arg(DateOf(request.fromDate).toString(Qt::ISODate),
                                          DateOf(request.toDate).toString(Qt::ISODate)));
}

void CalendarExporter::Run(QDate today) {
    if (job_) {
        return;  // one export at a time; its progress bar is showing
    }
    // Each answer comes later through its callback; cancelling either question ends the export
    // quietly.
    askRequest_(today, [this](std::optional<ExportChoice> choice) {
        if (!choice) {
            return;
        }
        askFile_(SuggestedPath(choice->request), [this, choice = *choice](const QString& path) {
            if (!path.isEmpty()) {
                Begin(choice, path, true);
            }
        });
    });
}

QString CalendarExporter::DoneText(const QString& path, int events) {
    // Russian plural: 1 and 21 give событие, 3 and 24 give события, 5, 12 and 111 give событий,
    // since endings 11–14 always take the last form.
    const int last2 = events % 100;
    const int last = events % 10;
    const char* word = "событий";
    if (last2 < 11 || last2 > 14) {
        if (last == 1) {
            word = "событие";
        } else if (last >= 2 && last <= 4) {
            word = "события";
        }
    }
    return QStringLiteral("Календарь сохранён в файл «%1»: %2 %3.")
        .arg(QDir::toNativeSeparators(path), QString::number(events), QString::fromUtf8(word));
}

bool CalendarExporter::Start(const ExportChoice& choice, const QString& path) {
    return Begin(choice, path, false);
}

bool CalendarExporter::Begin(const ExportChoice& choice, const QString& path, bool tellUser) {
    if (job_) {
        return false;
    }
    const calendar::CalendarRequest& request = choice.request;
    // The writer gets a copy of sky_ with rises as the user chose.
    calendar::CalendarSky sky = sky_;
    sky.rises = choice.rises;
    lastError_.clear();
    lastEvents_ = 0;
    // The notes are read here, on the window's thread, like every other read
    // of the settings store.
    std::vector<calendar::CalendarNote> notes =
        request.kinds.notes && readNotes_ ? readNotes_() : std::vector<calendar::CalendarNote>{};

    job_ = std::make_unique<Job>();
    Job* job = job_.get();
    job->path = path;
    job->tellUser = tellUser;
    // The worker keeps its own copies; the job outlives it (Finish and the
    // destructor wait for it).
    job->worker.reset(QThread::create(
        [job, request, notes = std::move(notes), sky, writer = writer_, &zone = zone_] {
            try {
                const calendar::CalendarProgress told = [job](double share) {
                    // A share of 0.42 is stored as 420; the return value tells the writer whether
                    // to go on.
                    job->done = static_cast<int>(share * 1000);
                    return !job->stop.load();
                };
                // A writer set by the caller takes the place of WriteMoonCalendar and is not given
                // the sky.
                job->text = writer ? writer(request, zone, notes, told)
                                   : calendar::WriteMoonCalendar(request, zone, notes, told, sky);
            } catch (const std::exception& e) {
                job->error = QString::fromUtf8(e.what());
            }
        }));

    job->progress = std::make_unique<QProgressDialog>(
        QStringLiteral("Экспорт в календарь…"), QStringLiteral("Остановить"), 0, 1000, window_);
    QProgressDialog& progress = *job->progress;
    progress.setWindowTitle(QStringLiteral("Экспорт в календарь"));
    progress.setWindowModality(Qt::WindowModal);
    // The dialog only appears once the export has run kProgressAfterMs.
    progress.setMinimumDuration(kProgressAfterMs);
    // Neither closes nor resets at 1000, so it stays up with its label changed while Finish writes
    // the file.
    progress.setAutoClose(false);
    progress.setAutoReset(false);
    progress.setValue(0);
    job->tick.setInterval(50);
    // Polled every 50 ms from the window's thread; progressShown is emitted once, the first time
    // the dialog is seen visible.
    connect(&job->tick, &QTimer::timeout, this, [this, job] {
        job->progress->setValue(job->done.load());
        if (job->progress->isVisible() && !job->shown) {
            job->shown = true;
            emit progressShown();
        }
    });
    // Cancel only raises the flag; the dialog stays until Finish closes it.
    connect(&progress, &QProgressDialog::canceled, this, [job] { job->stop = true; });
    // Queued: the worker says it finished from its own thread.
    connect(job->worker.get(), &QThread::finished, this, &CalendarExporter::Finish,
            Qt::QueuedConnection);
    job->worker->start();
    job->tick.start();
    return true;
}

void CalendarExporter::Finish() {
    if (!job_) {
        return;
    }
    // The thread has already finished; waiting makes sure it is done with the Job before it is
    // read.
    job_->worker->wait();
    job_->tick.stop();
    // job_ is emptied before writing and telling, so a new export can start meanwhile; the Job and
    // its thread are destroyed when this call returns.
    const std::unique_ptr<Job> job = std::move(job_);
    const bool written = WriteFile(*job);
    // Closed only after WriteFile, which shows "Запись файла…" while it writes.
    job->progress->close();
    if (job->tellUser) {
        if (written) {
            TellDone(job->path);
        } else if (!lastError_.isEmpty() && warn_) {
            warn_(lastError_);
        }
    }
    emit exportFinished(written);
}

bool CalendarExporter::WriteFile(const Job& job) {
    // Both in one call: a "%2" in the file's name stays as it is.
    const auto failed = [&job](const QString& reason) {
        return QStringLiteral("Не удалось записать календарь в файл «%1»: %2")
            .arg(QDir::toNativeSeparators(job.path), reason);
    };
    // With lastError_ left empty, Finish warns of nothing. Text that was finished despite the stop
    // is still written.
    if (job.stop.load() && !job.text) {
        return false;  // stopped by the user: nothing written, nothing to tell
    }
    if (!job.text) {
        lastError_ = failed(job.error.isEmpty() ? QStringLiteral("ошибка расчёта") : job.error);
        return false;
    }
    const std::string& text = *job.text;
    job.progress->setLabelText(QStringLiteral("Запись файла…"));
    QSaveFile file(job.path);
    if (!file.open(QIODevice::WriteOnly)) {
        lastError_ = failed(file.errorString());
        return false;
    }
    // A short write or a failed commit leaves any earlier file of that name as it was.
    if (file.write(text.data(), static_cast<qint64>(text.size())) !=
            static_cast<qint64>(text.size()) ||
        !file.commit()) {
        lastError_ = failed(file.errorString());
        file.cancelWriting();
        return false;
    }
    // lastEvents_ is the count of BEGIN:VEVENT lines in the text, searching on from one past each
    // hit.
    for (size_t at = text.find("BEGIN:VEVENT"); at != std::string::npos;
         at = text.find("BEGIN:VEVENT", at + 1)) {
        ++lastEvents_;
    }
    return true;
}

void CalendarExporter::TellDone(const QString& path) {
    const QString folder = QFileInfo(path).absolutePath();
    const QString message = DoneText(path, lastEvents_);
    // A tell_ hook, when set, takes the message and the folder in place of the message box.
    if (tell_) {
        tell_(message, folder);
        return;
    }
    auto* box = new QMessageBox(QMessageBox::Information, QStringLiteral("Экспорт в календарь"),
                                message, QMessageBox::Ok, window_);
    box->setAttribute(Qt::WA_DeleteOnClose);
    QPushButton* open = box->addButton(QStringLiteral("Открыть папку"), QMessageBox::ActionRole);
    // The "Открыть папку" button opens the folder holding the file; the box still closes after any
    // click.
    connect(box, &QMessageBox::buttonClicked, box, [open, folder](QAbstractButton* clicked) {
        if (clicked == open) {
            QDesktopServices::openUrl(QUrl::fromLocalFile(folder));
        }
    });
    box->open();
}

}  // namespace noctiva::shell
