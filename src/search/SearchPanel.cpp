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
constexpr int kCombo4Left = 508;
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
    Combo2 = modes;
    place(Combo2, 402, 128, 153, 21);
    for (size_t i = 0; i < kModeItems.size(); ++i) {
        // The closed box shortens the longest mode as the period's caption
        // is shortened, when it has no room for it in the interface font.
        modes->addMode(QString::fromUtf8(kModeItems[i]),
                       i == 3 ? QStringLiteral("Период л/д и знак") : QString());
    }

    Label74 = new QLabel(container);
    place(Label74, 404, 158, 152, 17);
    periodTo_ = new QLabel(QStringLiteral("по"), container);
    {
        // Centred in the gap between the two lists, whatever the font.
        const int gapLeft = kPeriodFirstLeft + kRangeListWidth;
        const int gap = kCombo4Left - gapLeft;
        const int width =
            std::min(gap, periodTo_->fontMetrics().horizontalAdvance(periodTo_->text()) + 2);
        place(periodTo_, gapLeft + (gap - width) / 2, 158, width, 17);
        periodTo_->setAlignment(Qt::AlignCenter);
    }
    Combo3 = new QComboBox(container);
    place(Combo3, kCombo4Left - 2, kCriterionTop, kRangeListWidth, 21);
    Combo4 = new QComboBox(container);
    place(Combo4, kCombo4Left, kCriterionTop, 47, 21);
    for (int n = 0; n <= 31; ++n) {
        Combo3->addItem(QString::number(n));
        Combo4->addItem(QString::number(n));
    }
    Combo3->setCurrentIndex(1);
    Combo4->setCurrentIndex(1);

    Label77 = new QLabel(kSignCaption, container);
    place(Label77, 404, 187, 102, 14);  // up to the sign list, for any interface font
    Label77->hide();
    Combo1 = new QComboBox(container);
    place(Combo1, kCombo4Left, kCriterionTop, 47, 23);
    QFont glyphs(platform::GlyphFamily());
    glyphs.setPointSizeF(9.75);
    Combo1->setFont(glyphs);
    for (int code = platform::kFirstZodiacCode; code <= platform::kLastZodiacCode; ++code) {
        // Shown as its glyph, read out by its name.
        Combo1->addItem(platform::ZodiacGlyph(code));
        const int sign = code - platform::kFirstZodiacCode + 1;
        Combo1->setItemData(Combo1->count() - 1, QString::fromStdString(core::SignName(sign)),
                            Qt::AccessibleTextRole);
    }
    Combo1->setCurrentIndex(0);

    // Start and stop: the icon and its caption under the hit area that shows "X".
    Image18 = new QLabel(container);
    place(Image18, 404, 219, 16, 16);
    Image18->setPixmap(pictures::pixmap(u"search_start", QSize(16, 16)));
    Label71 = new QLabel(kStartCaption, container);
    place(Label71, 429, 220, 125, 14);  // room for the caption in any interface font
    Label70 = new platform::CommandWidget(container, platform::CommandWidget::Trigger::Release);
    place(Label70, 404, 218, 98, 18);
    Label70->setFont(platform::UiFont(9.75, true));
    theme::SetDesignedText(Label70, theme::kStopColour);
    Label70->setIndent(3);
    Label70->setAccessibleName(kStartCaption);
    Label70->setObjectName(QStringLiteral("Label70"));

    Process1 = new Process(container);
    Process1->move(401 - origin.x(), 241 - origin.y());
    Process1->resize(151, 14);
    Process1->hide();
    QObject::connect(this, &SearchPanel::progressed, Process1, &Process::Advance);

    List1 = new QListWidget(container);
    place(List1, 402, 260, 128, 56);
    List1->setTextElideMode(Qt::ElideNone);
    List1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    List1->setUniformItemSizes(true);
    List1->hide();

    Image19 = platform::PictureCommand(container, pictures::pixmap(u"search_go", QSize(16, 16)),
                                       QSize(16, 16), QStringLiteral("Перейти к дате"),
                                       platform::CommandWidget::Trigger::Release);
    place(Image19, 536, 262, 16, 16);
    Image19->setObjectName(QStringLiteral("Image19"));
    Image19->hide();

    // What screen readers call the fields, whatever caption the mode gives them.
    Combo2->setAccessibleName(QStringLiteral("Режим поиска"));
    Combo3->setAccessibleName(QStringLiteral("Лунный день"));
    Combo4->setAccessibleName(QStringLiteral("Последний лунный день"));
    Combo1->setAccessibleName(QStringLiteral("Знак зодиака"));
    List1->setAccessibleName(QStringLiteral("Найденные даты"));
    Label74->setBuddy(Combo3);  // the caption labels the list for screen readers
    Label77->setBuddy(Combo1);

    Label70->setAction(commands_.startStop);
    Image19->setAction(commands_.goTo);
    QObject::connect(commands_.startStop, &QAction::triggered, this, [this] { StartOrStop(); });
    QObject::connect(commands_.goTo, &QAction::triggered, this, [this] { GoToChosen(); });
    for (platform::CommandWidget* command : {Label70, Image19}) {
        // The page below would hide the frame again.
        QObject::connect(command, &platform::CommandWidget::hovered, this, [this](QWidget* w) {
            emit commandHovered(w);
            if (w == Label70) {
                // The frame goes behind the icon and the caption too.
                Image18->stackUnder(Label70);
                Label71->stackUnder(Label70);
            }
        });
    }
    QObject::connect(Combo2, &QComboBox::currentIndexChanged, this, [this] { ModeChosen(); });
}

void SearchPanel::ModeChosen() {
    for (QWidget* w : {static_cast<QWidget*>(Label74), static_cast<QWidget*>(Combo3),
                       static_cast<QWidget*>(Combo4), static_cast<QWidget*>(Label77),
                       static_cast<QWidget*>(Combo1), static_cast<QWidget*>(periodTo_)}) {
        w->hide();
    }
    const QPoint origin = Combo2->parentWidget()->pos();
    auto moveTo = [&origin](QWidget* w, int left, int top) {
        w->move(platform::ScaledPixels(w, left) - origin.x(),
                platform::ScaledPixels(w, top) - origin.y());
    };
    switch (Combo2->currentIndex()) {
        case 0:
            Label74->setText(kLunarDayCaption);
            moveTo(Combo3, kCombo4Left - 2, kCriterionTop);
            Label74->show();
            Combo3->show();
            break;
        case 1:
            Label74->setText(kSignCaption);
            moveTo(Combo1, kCombo4Left, kCriterionTop);
            Label74->show();
            Combo1->show();
            break;
        case 2:
            Label74->setText(kLunarDayCaption);
            moveTo(Combo3, kCombo4Left - 2, kCriterionTop);
            moveTo(Combo1, kCombo4Left, kSignRowTop);
            Label74->show();
            Combo3->show();
            Label77->show();
            Combo1->show();
            break;
        case 3:
            Label74->setText(kPeriodCaption);
            moveTo(Combo3, kPeriodFirstLeft, kCriterionTop);
            moveTo(Combo1, kCombo4Left, kSignRowTop);
            Label74->show();
            Combo3->show();
            periodTo_->show();
            Combo4->show();
            Label77->show();
            Combo1->show();
            break;
        default:
            break;
    }
}

bool SearchPanel::searching() const {
    return Label70->text() == kRunning;
}

void SearchPanel::StartOrStop() {
    if (searching()) {
        StopBranch();
        return;
    }
    Process1->ProgressReset();
    Process1->ProgressPlay();
    Label70->setText(kRunning);
    Process1->show();
    SayStartStop(kStopCaption);
    List1->hide();
    const int md1 = Combo3->currentText().toInt();
    const int z1 = Combo1->currentIndex() + 1;
    const int md2 = Combo4->currentText().toInt();
    FindDate(md1, z1, md2);
}

void SearchPanel::SayStartStop(const QString& caption) {
    Label71->setText(caption);
    Label70->setAccessibleName(caption);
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
    Process1->ProgressStop();
    List1->show();
    Label70->setText(QString());
    SayStartStop(kStartCaption);
    Process1->hide();
    if (List1->count() > 0) {
        Image19->show();
        List1->setCurrentRow(0);
    } else {
        Image19->hide();
    }
    if (ranToEnd && List1->count() == 0) {
        // Said in the list itself, not an empty white box; the line can
        // be neither selected nor gone to.
        auto* none = new QListWidgetItem(kNothingFound, List1);
        none->setFlags(Qt::NoItemFlags);
    }
    emit searchEnded();
}

void SearchPanel::FindDate(int md1, int z1, int md2) {
    StopWorker();
    List1->clear();
    tested_ = 0;
    const int generation = ++generation_;
    const auto mode = static_cast<core::SearchMode>(Combo2->currentIndex());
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
    const int first = List1->count();
    List1->addItems(texts);
    for (int i = 0; i < dates.size(); ++i) {
        List1->item(first + i)->setData(kEntryDateRole, dates[i]);
    }
    List1->show();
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
    QListWidgetItem* item = List1->currentItem();
    if (item == nullptr || !item->isSelected()) {
        return;
    }
    emit goToRequested(item->data(kEntryDateRole).toDouble());
}

}  // namespace noctiva::search
