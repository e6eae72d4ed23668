/*
 * Builds the fixed-size day report and passes each value to the part that owns its label. The
 * picture, the Moon disc, the event labels, the sign lines and the Moon's rise-and-set lines are
 * held as parts, while the void-of-course and sky-facts lines are child widgets placed under them.
 * Each event label can carry its instant in a dynamic property. The panel filters the labels'
 * mouse releases and emits eventClicked with that instant. The getters read the labels' texts back
 * for the window and for tests.
 */
#include "app/report/DayReportPanel.h"

#include <QEvent>
#include <QLabel>
#include <QMouseEvent>

#include "app/report/ShadowLabel.h"
#include "app/report/SkyFactsLines.h"
#include "app/report/VoidOfCourseLines.h"
#include "platform/Fonts.h"
#include "platform/Twips.h"

namespace noctiva::app {

using platform::TwipsToPixelsRounded;

namespace {

// The property of an event label that holds its instant.
constexpr const char* kInstantProperty = "noctivaInstant";

// Text colour of the four event labels.
constexpr QColor kYellow{255, 255, 0};

}  // namespace

DayReportPanel::DayReportPanel(QWidget* parent) : QFrame(parent) {
    setFrameStyle(QFrame::Box | QFrame::Sunken);
    setFixedSize(kWidth, kHeight);

    // The parts are made in the order in which they lie on one another.
    picture_ = std::make_unique<ReportPicture>(this);
    // Must be set before anything below: the Moon disc, the event labels and the sign lines are
    // children of this label, and AddEvents reads its width. Children made later lie over earlier
    // ones.
    reportPicture_ = picture_->label();
    moon_ = std::make_unique<MoonDisc>(reportPicture_);
    AddEvents();
    signLines_ = std::make_unique<SignLines>(reportPicture_);
    signLines_->AddBottomRow(reportPicture_);
    // Made after the bottom row so the marker lies above the sign picture and the texts.
    picture_->AddMarker();
    sky_ = std::make_unique<MoonSkyLines>(this);
    // The void-of-course block's kVoidHeight pixels are shared evenly among its rows.
    voidOfCourse_ = new VoidOfCourseLines(this, reportPicture_->width(),
                                          kVoidHeight / VoidOfCourseLines::kRows);
    // With kHeight = 646 the top is 646 - 90 - 26 - 3 = 527, which leaves a 3-pixel bottom margin
    // below the sky facts.
    voidOfCourse_->move(reportPicture_->x(), kHeight - kSkyFactsHeight - kVoidHeight - 3);
    static_assert(kSkyFactsHeight == SkyFactsLines::kHeight);
    // Under the picture, as wide as it.
    skyFacts_ = new SkyFactsLines(this, reportPicture_->width());
    // 646 - 90 - 3 = 553, which is 527 + 26: directly under the void-of-course rows.
    skyFacts_->move(reportPicture_->x(), kHeight - kSkyFactsHeight - 3);
}

DayReportPanel::~DayReportPanel() = default;

void DayReportPanel::AddEvents() {
    // The new and full moons.
    newMoonIcon_ = PictureLabel(reportPicture_, u"newmoon",
                                {TwipsToPixelsRounded(270), TwipsToPixelsRounded(2805)}, {20, 20},
                                QStringLiteral("Новолуние"));
    fullMoonIcon_ = PictureLabel(reportPicture_, u"fullmoon",
                                 {TwipsToPixelsRounded(270), TwipsToPixelsRounded(3300)}, {20, 20},
                                 QStringLiteral("Полнолуние"));
    struct EventPlace {
        int top;
        const char* toolTip;
    };
    // Tops in twips of the picture, in the order of events_: previous new, next new, previous
    // full, next full. The new-moon pair sits beside the new-moon icon at 2805 and the full-moon
    // pair beside the full-moon icon at 3300.
    static constexpr std::array<EventPlace, 4> kEvents = {{
        {2775, "Предыдущее новолуние"},
        {2985, "Следующее новолуние"},
        {3270, "Предыдущее полнолуние"},
        {3465, "Следующее полнолуние"},
    }};
    QPalette eventPalette = palette();
    eventPalette.setColor(QPalette::WindowText, kYellow);
    const int pictureWidth = reportPicture_->width();
    for (std::size_t i = 0; i < events_.size(); ++i) {
        auto* label = new QLabel(reportPicture_);
        label->setFont(platform::UiFont(9));
        label->setPalette(eventPalette);
        label->setCursor(Qt::PointingHandCursor);
        label->setToolTip(QString::fromUtf8(kEvents[i].toolTip));
        // Past the 20-pixel icons at 270 twips; each label runs to the picture's right edge and is
        // one font line high.
        const int left = TwipsToPixelsRounded(720);
        label->setGeometry(left, TwipsToPixelsRounded(kEvents[i].top), pictureWidth - left,
                           label->fontMetrics().height());
        // The panel watches each label's events itself, so clicks are caught in eventFilter
        // without a label subclass.
        label->installEventFilter(this);
        events_[i] = label;
    }
}

void DayReportPanel::SetLunarDay(const QString& text) {
    moon_->lunarDay->setText(text);
}

void DayReportPanel::ShowPhase(float angle) {
    moon_->ShowPhase(angle);
}

void DayReportPanel::SetVisibility(const QString& text) {
    moon_->visibility->setText(text);
}

void DayReportPanel::SetEclipticOn(bool on) {
    picture_->SetEclipticOn(on);
}

void DayReportPanel::PlaceEclipticMarker(float longitude) {
    picture_->PlaceEclipticMarker(longitude);
}

void DayReportPanel::ShowSignPicture(int sign) {
    picture_->ShowSignPicture(sign);
}

void DayReportPanel::SetPosition(const QString& text) {
    signLines_->SetPosition(text);
}

void DayReportPanel::SetSignGlyph(int sign) {
    signLines_->SetSignGlyph(sign);
}

void DayReportPanel::SetEvents(const std::array<QString, 4>& texts,
                               const std::array<double, 4>& instants) {
    for (std::size_t i = 0; i < events_.size(); ++i) {
        events_[i]->setText(texts[i]);
        // An empty text stores an invalid QVariant, so eventFilter ignores clicks on that label.
        events_[i]->setProperty(kInstantProperty,
                                texts[i].isEmpty() ? QVariant() : QVariant(instants[i]));
    }
}

void DayReportPanel::SetEvents(const QString& prevNew, const QString& nextNew,
                               const QString& prevFull, const QString& nextFull) {
    const std::array<QString, 4> texts = {prevNew, nextNew, prevFull, nextFull};
    for (std::size_t i = 0; i < events_.size(); ++i) {
        events_[i]->setText(texts[i]);
        // Clears any instants left from the other overload, so none of these labels reacts to a
        // click.
        events_[i]->setProperty(kInstantProperty, QVariant());
    }
}

void DayReportPanel::SetPhaseText(const QString& text) {
    moon_->SetPhaseText(text);
}

void DayReportPanel::SetRising(int vn) {
    signLines_->SetRising(vn);
}

void DayReportPanel::SetQuality(const QString& text) {
    signLines_->quality->setText(text);
}

void DayReportPanel::SetMoonSky(const QString& lines) {
    sky_->SetLines(lines);
}

QString DayReportPanel::moonSkyText() const {
    return sky_->text();
}

QString DayReportPanel::lunarDayText() const {
    return moon_->lunarDay->text();
}
QString DayReportPanel::visibilityText() const {
    return moon_->visibility->text();
}
QString DayReportPanel::positionText() const {
    return signLines_->position->text();
}
QString DayReportPanel::phaseText() const {
    return moon_->phase->text();
}
QString DayReportPanel::qualityText() const {
    return signLines_->quality->text();
}
QString DayReportPanel::glyphText() const {
    return signLines_->glyph->text();
}

QString DayReportPanel::eventText(int which) const {
    // eventLabel is nullptr outside 0..3, which gives an empty string here.
    const QLabel* label = eventLabel(which);
    return label != nullptr ? label->text() : QString();
}

bool DayReportPanel::risingShown() const {
    return !signLines_->risingIcon->isHidden();
}
bool DayReportPanel::fallingShown() const {
    return !signLines_->fallingIcon->isHidden();
}
bool DayReportPanel::markerShown() const {
    return !picture_->marker()->isHidden();
}

QWidget* DayReportPanel::reportPicture() const {
    return reportPicture_;
}
QWidget* DayReportPanel::moonPicture() const {
    return moon_->picture();
}
QWidget* DayReportPanel::marker() const {
    return picture_->marker();
}

ShadowLabel* DayReportPanel::shadowLabel(const QString& yellowName) const {
    // Maps the yellow copies' names to their labels; an unknown name falls through to nullptr.
    const std::array<std::pair<const char*, ShadowLabel*>, 7> names = {{
        {"Label9", moon_->caption},
        {"Label6", moon_->lunarDay},
        {"Label73", moon_->visibility},
        {"Label13", moon_->phase},
        {"Label10", signLines_->position},
        {"Label4", signLines_->glyph},
        {"Label23", signLines_->quality},
    }};
    for (const auto& [name, label] : names) {
        if (yellowName == QLatin1String(name)) {
            return label;
        }
    }
    return nullptr;
}

QLabel* DayReportPanel::eventLabel(int which) const {
    if (which < 0 || which >= static_cast<int>(events_.size())) {
        return nullptr;
    }
    return events_[static_cast<std::size_t>(which)];
}

bool DayReportPanel::eventFilter(QObject* watched, QEvent* event) {
    // Reacts on release rather than press, and only inside the label's rect, so pressing and then
    // dragging off a label sends nothing.
    if (event->type() == QEvent::MouseButtonRelease) {
        for (QLabel* label : events_) {
            if (watched != label) {
                continue;
            }
            const auto* mouse = static_cast<QMouseEvent*>(event);
            // A click: the left button released over the label that has a date.
            if (mouse->button() == Qt::LeftButton &&
                label->rect().contains(mouse->position().toPoint()) &&
                label->property(kInstantProperty).isValid()) {
                emit eventClicked(label->property(kInstantProperty).toDouble());
            }
            // The watched object matches at most one label, so the search stops there.
            break;
        }
    }
    // Never consumes the event: the label still receives its release.
    return QFrame::eventFilter(watched, event);
}

}  // namespace noctiva::app
