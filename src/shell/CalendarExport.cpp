#include "shell/CalendarExport.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QDesktopServices>
#include <QDialogButtonBox>
#include <QDir>
#include <QEventLoop>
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
    to_ = DateEdit(std::min(from.addYears(1).addDays(-1), kLastDate), this);
    range->addRow(QStringLiteral("С:"), from_);
    range->addRow(QStringLiteral("По:"), to_);
    layout->addLayout(range);
    const char* captions[4] = {"Новолуния и полнолуния", "Начало каждого лунного дня",
                               "Вхождение Луны в знаки", "Заметки"};
    for (size_t i = 0; i < kinds_.size(); ++i) {
        kinds_[i] = new QCheckBox(QString::fromUtf8(captions[i]), this);
        kinds_[i]->setChecked(true);
        layout->addWidget(kinds_[i]);
        connect(kinds_[i], &QCheckBox::toggled, this, &CalendarExportDialog::check);
    }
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
    r.kinds = {kinds_[0]->isChecked(), kinds_[1]->isChecked(), kinds_[2]->isChecked(),
               kinds_[3]->isChecked()};
    return r;
}

void CalendarExportDialog::setRequest(QDate from, QDate to, const calendar::CalendarKinds& kinds) {
    from_->setDate(from);
    to_->setDate(to);
    const bool on[4] = {kinds.phases, kinds.lunarDays, kinds.signs, kinds.notes};
    for (size_t i = 0; i < kinds_.size(); ++i) {
        kinds_[i]->setChecked(on[i]);
    }
    check();
}

void CalendarExportDialog::check() {
    QString problem;
    if (to_->date() < from_->date()) {
        problem = QStringLiteral("Дата «по» раньше даты «с».");
    } else if (!request().kinds.any()) {
        problem = QStringLiteral("Отметьте хотя бы одно из событий.");
    }
    problem_->setText(problem);
    problem_->setVisible(!problem.isEmpty());
    for (QAbstractButton* b : buttons_->buttons()) {
        if (buttons_->buttonRole(b) == QDialogButtonBox::AcceptRole) {
            b->setEnabled(problem.isEmpty());
        }
    }
}

CalendarExporter::CalendarExporter(QWidget* window, const core::ZoneSource& zone,
                                   ReadNotes readNotes, Warn warn, QObject* parent)
    : QObject(parent),
      window_(window),
      zone_(zone),
      readNotes_(std::move(readNotes)),
      warn_(std::move(warn)) {
    askRequest_ = [this](QDate today) -> std::optional<calendar::CalendarRequest> {
        CalendarExportDialog dialog(today, window_);
        if (dialog.exec() != QDialog::Accepted) {
            return std::nullopt;
        }
        return dialog.request();
    };
    askFile_ = [this](const QString& suggested) {
        return QFileDialog::getSaveFileName(window_, QStringLiteral("Экспорт в календарь"),
                                            suggested,
                                            QStringLiteral("Календарь iCalendar (*.ics)"));
    };
}

QString CalendarExporter::SuggestedPath(const calendar::CalendarRequest& request) {
    return QDir::home().filePath(QStringLiteral("Лунный календарь %1 — %2.ics")
                                     .arg(DateOf(request.fromDate).toString(Qt::ISODate),
                                          DateOf(request.toDate).toString(Qt::ISODate)));
}

void CalendarExporter::Run(QDate today) {
    const std::optional<calendar::CalendarRequest> request = askRequest_(today);
    if (!request) {
        return;
    }
    const QString path = askFile_(SuggestedPath(*request));
    if (path.isEmpty()) {
        return;
    }
    if (Export(*request, path)) {
        const QString folder = QFileInfo(path).absolutePath();
        const QString message = DoneText(path, lastEvents_);
        if (tell_) {
            tell_(message, folder);
            return;
        }
        QMessageBox box(QMessageBox::Information, QStringLiteral("Экспорт в календарь"), message,
                        QMessageBox::Ok, window_);
        QPushButton* open = box.addButton(QStringLiteral("Открыть папку"), QMessageBox::ActionRole);
        box.exec();
        if (box.clickedButton() == open) {
            QDesktopServices::openUrl(QUrl::fromLocalFile(folder));
        }
    } else if (!lastError_.isEmpty() && warn_) {
        warn_(lastError_);
    }
}

QString CalendarExporter::DoneText(const QString& path, int events) {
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

bool CalendarExporter::Export(const calendar::CalendarRequest& request, const QString& path) {
    lastError_.clear();
    lastEvents_ = 0;
    // Both in one call: a "%2" in the file's name stays as it is.
    const auto failed = [&path](const QString& reason) {
        return QStringLiteral("Не удалось записать календарь в файл «%1»: %2")
            .arg(QDir::toNativeSeparators(path), reason);
    };
    // The notes are read here, on the window's thread, like every other read
    // of the settings store.
    const std::vector<calendar::CalendarNote> notes =
        request.kinds.notes && readNotes_ ? readNotes_() : std::vector<calendar::CalendarNote>{};

    const calendar::CalendarSky sky = sky_;
    std::atomic<bool> stop{false};
    std::atomic<int> done{0};  // per mille
    std::optional<std::string> text;
    QString error;
    const std::unique_ptr<QThread> worker(QThread::create([&] {
        try {
            const calendar::CalendarProgress told = [&](double share) {
                done = static_cast<int>(share * 1000);
                return !stop.load();
            };
            text = writer_ ? writer_(request, zone_, notes, told)
                           : calendar::WriteMoonCalendar(request, zone_, notes, told, sky);
        } catch (const std::exception& e) {
            error = QString::fromUtf8(e.what());
        }
    }));

    QProgressDialog progress(QStringLiteral("Экспорт в календарь…"), QStringLiteral("Остановить"),
                             0, 1000, window_);
    progress.setWindowTitle(QStringLiteral("Экспорт в календарь"));
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(kProgressAfterMs);
    progress.setAutoClose(false);
    progress.setAutoReset(false);
    progress.setValue(0);
    QTimer tick;
    tick.setInterval(50);
    bool shown = false;
    connect(&tick, &QTimer::timeout, &progress, [&] {
        progress.setValue(done.load());
        if (progress.isVisible() && !shown) {
            shown = true;
            emit progressShown();
        }
    });
    connect(&progress, &QProgressDialog::canceled, &progress, [&] { stop = true; });
    QEventLoop loop;
    connect(worker.get(), &QThread::finished, &loop, &QEventLoop::quit);
    worker->start();
    tick.start();
    loop.exec();
    worker->wait();
    tick.stop();

    if (stop.load() && !text) {
        return false;  // stopped by the user: nothing written, nothing to tell
    }
    if (!text) {
        lastError_ = failed(error.isEmpty() ? QStringLiteral("ошибка расчёта") : error);
        return false;
    }
    progress.setLabelText(QStringLiteral("Запись файла…"));
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        lastError_ = failed(file.errorString());
        return false;
    }
    if (file.write(text->data(), static_cast<qint64>(text->size())) !=
            static_cast<qint64>(text->size()) ||
        !file.commit()) {
        lastError_ = failed(file.errorString());
        file.cancelWriting();
        return false;
    }
    for (size_t at = text->find("BEGIN:VEVENT"); at != std::string::npos;
         at = text->find("BEGIN:VEVENT", at + 1)) {
        ++lastEvents_;
    }
    return true;
}

}  // namespace noctiva::shell
