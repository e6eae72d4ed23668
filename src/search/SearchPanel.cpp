#include "search/SearchPanel.h"

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QDate>
#include <QEvent>
#include <QLabel>
#include <QListWidget>
#include <QLocale>
#include <chrono>

#include "core/Report.h"
#include "core/Zodiac.h"
#include "pictures.h"
#include "platform/CommandWidget.h"
#include "platform/Fonts.h"
#include "platform/LayoutScale.h"
#include "search/ModeList.h"
#include "search/Process.h"
#include "theme/SchemePainter.h"
#include "theme/TextColours.h"

namespace noctiva::search {

const std::array<const char*, 4> kModeItems = {
    "Только лунный день",
    "Только знак",
    "Лунный день и знак",
    "Период лунных дней и знак",
};

namespace {

const QString kRunning = QStringLiteral("X");
const QString kStartCaption = QStringLiteral("Начать поиск");
const QString kStopCaption = QStringLiteral("Остановить");
const QString kSignCaption = QStringLiteral("Луна в зодиаке:");
const QString kLunarDayCaption = QStringLiteral("Лунный день:");
// "c" is a Latin c. The "по" has a label of its own between the two lists:
// spaces that were to leave room for the first list put it under the second
// in a wider font.
const QString kPeriodCaption = QStringLiteral("Л/д: c");

// Places of the controls on the calendar page, in pixels.
constexpr int kCriterionLeft = 508;
constexpr int kCriterionTop = 155;
constexpr int kSignRowTop = 182;
constexpr int kPeriodFirstLeft = 438;
constexpr int kRangeListWidth = 49;  // the first lunar day list
// How often the dates found join the list while a search runs: a list view
// lays out all its entries again at every insert.
constexpr std::chrono::milliseconds kListRefresh{40};
// How often a running search tells that it goes on: one step of the strip.
constexpr std::chrono::milliseconds kProgressEvery{Process::kTickMs};

}  // namespace

QString EntryText(core::DateSerial d) {
    const core::CivilTime c = core::CivilFromSerial(d);
    // The Russian "MMMM" beside a day gives the month in the genitive: "декабря".
    return QLocale(QLocale::Russian)
        .toString(QDate(c.year, c.month, c.day), QStringLiteral("dd MMMM yyyy"));
}

SearchPanel::SearchPanel(QWidget* container, const core::ZoneSource& zone, SelectedInstant selected,
                         Commands commands)
    : QObject(container), zone_(zone), selected_(std::move(selected)), commands_(commands) {
    Build(container);
    ModeChosen();
}

SearchPanel::~SearchPanel() {
    StopWorker();
}

void SearchPanel::StopWorker() {
    if (worker_.joinable()) {
        worker_.request_stop();
        worker_.join();  // it ends before its next date
    }
}

void SearchPanel::Build(QWidget* container) {
    // The page's pixels to the container's.
    const QPoint origin = container->pos();
    auto place = [&](QWidget* w, int left, int top, int width, int height) {
        w->setGeometry(left - origin.x(), top - origin.y(), width, height);
        w->setFont(platform::UiFont(8.25));
    };

    auto* modes = new ModeList(container);
    modeList_ = modes;
    place(modeList_, 402, 128, 153, 21);
    for (size_t i = 0; i < kModeItems.size(); ++i) {
        // The closed box shortens the longest mode as the period's caption
        // is shortened, when it has no room for it in the interface font.
        modes->addMode(QString::fromUtf8(kModeItems[i]),
                       i == 3 ? QStringLiteral("Период л/д и знак") : QString());
    }

    criterionCaption_ = new QLabel(container);
    place(criterionCaption_, 404, 158, 152, 17);
    periodTo_ = new QLabel(QStringLiteral("по"), container);
    {
        // Centred in the gap between the two lists, whatever the font.
        const int gapLeft = kPeriodFirstLeft + kRangeListWidth;
        const int gap = kCriterionLeft - gapLeft;
        const int width =
            std::min(gap, periodTo_->fontMetrics().horizontalAdvance(periodTo_->text()) + 2);
        place(periodTo_, gapLeft + (gap - width) / 2, 158, width, 17);
        periodTo_->setAlignment(Qt::AlignCenter);
    }
    firstDayList_ = new QComboBox(container);
    place(firstDayList_, kCriterionLeft - 2, kCriterionTop, kRangeListWidth, 21);
    lastDayList_ = new QComboBox(container);
    place(lastDayList_, kCriterionLeft, kCriterionTop, 47, 21);
    for (int n = 0; n <= 31; ++n) {
        firstDayList_->addItem(QString::number(n));
        lastDayList_->addItem(QString::number(n));
    }
    firstDayList_->setCurrentIndex(1);
    lastDayList_->setCurrentIndex(1);

    signCaption_ = new QLabel(kSignCaption, container);
    place(signCaption_, 404, 187, 102, 14);  // up to the sign list, for any interface font
    signCaption_->hide();
    signList_ = new QComboBox(container);
    place(signList_, kCriterionLeft, kCriterionTop, 47, 23);
    QFont glyphs(platform::GlyphFamily());
    glyphs.setPointSizeF(9.75);
    signList_->setFont(glyphs);
    for (int code = platform::kFirstZodiacCode; code <= platform::kLastZodiacCode; ++code) {
        // Shown as its glyph, read out by its name.
        signList_->addItem(platform::ZodiacGlyph(code));
        const int sign = code - platform::kFirstZodiacCode + 1;
        signList_->setItemData(signList_->count() - 1, QString::fromStdString(core::SignName(sign)),
                               Qt::AccessibleTextRole);
    }
    signList_->setCurrentIndex(0);

    // Start and stop: the icon and its caption under the hit area that shows "X".
    startStopIcon_ = new QLabel(container);
    place(startStopIcon_, 404, 219, 16, 16);
    startStopIcon_->setPixmap(pictures::pixmap(u"search_start", QSize(16, 16)));
    startStopCaption_ = new QLabel(kStartCaption, container);
    place(startStopCaption_, 429, 220, 125, 14);  // room for the caption in any interface font
    startStop_ = new platform::CommandWidget(container, platform::CommandWidget::Trigger::Release);
    place(startStop_, 404, 218, 98, 18);
    startStop_->setFont(platform::UiFont(9.75, true));
    theme::SetDesignedText(startStop_, theme::kStopColour);
    startStop_->setIndent(3);
    startStop_->setAccessibleName(kStartCaption);
    startStop_->setObjectName(QStringLiteral("Label70"));

    progress_ = new Process(container);
    progress_->move(401 - origin.x(), 241 - origin.y());
    progress_->resize(151, 14);
    progress_->hide();
    QObject::connect(this, &SearchPanel::progressed, progress_, &Process::Advance);

    found_ = new QListWidget(container);
    place(found_, 402, 260, 128, 56);
    found_->setTextElideMode(Qt::ElideNone);
    found_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    found_->setUniformItemSizes(true);
    found_->hide();

    goTo_ = platform::PictureCommand(container, pictures::pixmap(u"search_go", QSize(16, 16)),
                                     QSize(16, 16), QStringLiteral("Перейти к дате"),
                                     platform::CommandWidget::Trigger::Release);
    place(goTo_, 536, 262, 16, 16);
    goTo_->setObjectName(QStringLiteral("Image19"));
    goTo_->hide();

    // What screen readers call the fields, whatever caption the mode gives them.
    modeList_->setAccessibleName(QStringLiteral("Режим поиска"));
    firstDayList_->setAccessibleName(QStringLiteral("Лунный день"));
    lastDayList_->setAccessibleName(QStringLiteral("Последний лунный день"));
    signList_->setAccessibleName(QStringLiteral("Знак зодиака"));
    found_->setAccessibleName(QStringLiteral("Найденные даты"));
    criterionCaption_->setBuddy(firstDayList_);  // the caption labels the list for screen readers
    signCaption_->setBuddy(signList_);

    startStop_->setAction(commands_.startStop);
    goTo_->setAction(commands_.goTo);
    QObject::connect(commands_.startStop, &QAction::triggered, this, [this] { StartOrStop(); });
    QObject::connect(commands_.goTo, &QAction::triggered, this, [this] { GoToChosen(); });
    for (platform::CommandWidget* command : {startStop_, goTo_}) {
        // The page below would hide the frame again.
        QObject::connect(command, &platform::CommandWidget::hovered, this, [this](QWidget* w) {
            emit commandHovered(w);
            if (w == startStop_) {
                // The frame goes behind the icon and the caption too.
                startStopIcon_->stackUnder(startStop_);
                startStopCaption_->stackUnder(startStop_);
            }
        });
    }
    QObject::connect(modeList_, &QComboBox::currentIndexChanged, this, [this] { ModeChosen(); });
}

void SearchPanel::ModeChosen() {
    for (QWidget* w :
         {static_cast<QWidget*>(criterionCaption_), static_cast<QWidget*>(firstDayList_),
          static_cast<QWidget*>(lastDayList_), static_cast<QWidget*>(signCaption_),
          static_cast<QWidget*>(signList_), static_cast<QWidget*>(periodTo_)}) {
        w->hide();
    }
    const QPoint origin = modeList_->parentWidget()->pos();
    auto moveTo = [&origin](QWidget* w, int left, int top) {
        w->move(platform::ScaledPixels(w, left) - origin.x(),
                platform::ScaledPixels(w, top) - origin.y());
    };
    switch (modeList_->currentIndex()) {
        case 0:
            criterionCaption_->setText(kLunarDayCaption);
            moveTo(firstDayList_, kCriterionLeft - 2, kCriterionTop);
            criterionCaption_->show();
            firstDayList_->show();
            break;
        case 1:
            criterionCaption_->setText(kSignCaption);
            moveTo(signList_, kCriterionLeft, kCriterionTop);
            criterionCaption_->show();
            signList_->show();
            break;
        case 2:
            criterionCaption_->setText(kLunarDayCaption);
            moveTo(firstDayList_, kCriterionLeft - 2, kCriterionTop);
            moveTo(signList_, kCriterionLeft, kSignRowTop);
            criterionCaption_->show();
            firstDayList_->show();
            signCaption_->show();
            signList_->show();
            break;
        case 3:
            criterionCaption_->setText(kPeriodCaption);
            moveTo(firstDayList_, kPeriodFirstLeft, kCriterionTop);
            moveTo(signList_, kCriterionLeft, kSignRowTop);
            criterionCaption_->show();
            firstDayList_->show();
            periodTo_->show();
            lastDayList_->show();
            signCaption_->show();
            signList_->show();
            break;
        default:
            break;
    }
}

bool SearchPanel::searching() const {
    return startStop_->text() == kRunning;
}

void SearchPanel::StartOrStop() {
    if (searching()) {
        StopBranch();
        return;
    }
    progress_->ProgressReset();
    progress_->ProgressPlay();
    startStop_->setText(kRunning);
    progress_->show();
    SayStartStop(kStopCaption);
    found_->hide();
    const int md1 = firstDayList_->currentText().toInt();
    const int z1 = signList_->currentIndex() + 1;
    const int md2 = lastDayList_->currentText().toInt();
    FindDate(md1, z1, md2);
}

void SearchPanel::SayStartStop(const QString& caption) {
    startStopCaption_->setText(caption);
    startStop_->setAccessibleName(caption);
    commands_.startStop->setText(caption);
}

void SearchPanel::StopSearch() {
    if (searching()) {
        StopBranch();
    }
}

namespace {
const QString kNothingFound = QStringLiteral("Ничего не найдено");
}  // namespace

void SearchPanel::StopBranch(bool ranToEnd) {
    if (worker_.joinable()) {
        // The worker ends before its next date and sends what it found
        // since its last batch; those dates join the list now.
        worker_.request_stop();
        worker_.join();
        QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
    }
    ++generation_;  // nothing more of this search
    progress_->ProgressStop();
    found_->show();
    startStop_->setText(QString());
    SayStartStop(kStartCaption);
    progress_->hide();
    if (found_->count() > 0) {
        goTo_->show();
        found_->setCurrentRow(0);
    } else {
        goTo_->hide();
    }
    if (ranToEnd && found_->count() == 0) {
        // Said in the list itself, not an empty white box; the line can
        // be neither selected nor gone to.
        auto* none = new QListWidgetItem(kNothingFound, found_);
        none->setFlags(Qt::NoItemFlags);
    }
    emit searchEnded();
}

void SearchPanel::FindDate(int md1, int z1, int md2) {
    StopWorker();
    found_->clear();
    tested_ = 0;
    const int generation = ++generation_;
    const auto mode = static_cast<core::SearchMode>(modeList_->currentIndex());
    const core::DateSerial from = selected_();
    worker_ = std::jthread(
        [this, generation, mode, from, md1, z1, md2, rule = rule_](std::stop_token stop) {
            using Clock = std::chrono::steady_clock;
            QVector<double> batch;
            bool first = true;
            int tested = 0;
            Clock::time_point sent = Clock::now();
            Clock::time_point told = sent;  // the last sign of progress
            // The batch goes to the panel's thread; the panel outlives the
            // worker, which it joins before it goes.
            auto send = [&] {
                QMetaObject::invokeMethod(
                    this,
                    [this, generation, dates = std::move(batch), tested] {
                        Found(generation, dates, tested);
                    },
                    Qt::QueuedConnection);
                batch.clear();
                sent = Clock::now();
            };
            core::FindDates(
                from, mode, md1, z1, md2, zone_,
                [&](const core::SearchStep& step) {
                    tested = step.index;
                    // The clock read once in 64 dates: a date takes well under a microsecond.
                    if (step.index % 64 == 0 && Clock::now() - told >= kProgressEvery) {
                        told = Clock::now();
                        QMetaObject::invokeMethod(
                            this, [this, generation, tested] { Progressed(generation, tested); },
                            Qt::QueuedConnection);
                    }
                    if (step.found) {
                        batch.push_back(*step.found);
                        // The first date shows at once, later ones in batches.
                        if (first || Clock::now() - sent >= kListRefresh) {
                            first = false;
                            send();
                        }
                    }
                },
                stop, rule);
            send();  // what a stop left unsent too
            if (!stop.stop_requested()) {
                QMetaObject::invokeMethod(
                    this, [this, generation] { Finished(generation); }, Qt::QueuedConnection);
            }
        });
}

void SearchPanel::Found(int generation, const QVector<double>& dates, int tested) {
    if (generation != generation_) {
        return;  // a search that was stopped
    }
    tested_ = std::max(tested_, tested);
    if (dates.isEmpty()) {
        return;
    }
    // One insert for the batch, then the dates as the entries' data.
    QStringList texts;
    for (const double d : dates) {
        texts << EntryText(d);
    }
    const int first = found_->count();
    found_->addItems(texts);
    for (int i = 0; i < dates.size(); ++i) {
        found_->item(first + i)->setData(kEntryDateRole, dates[i]);
    }
    found_->show();
}

void SearchPanel::Progressed(int generation, int tested) {
    if (generation != generation_) {
        return;  // a search that was stopped
    }
    tested_ = std::max(tested_, tested);
    emit progressed(tested_);
}

void SearchPanel::Finished(int generation) {
    // A stop joined the worker already (and delivered this on the way).
    if (generation == generation_ && worker_.joinable()) {
        StopBranch(true);
    }
}

void SearchPanel::GoToChosen() {
    QListWidgetItem* item = found_->currentItem();
    if (item == nullptr || !item->isSelected()) {
        return;
    }
    emit goToRequested(item->data(kEntryDateRole).toDouble());
}

}  // namespace noctiva::search
