#include "app/report/DayReportPanel.h"

#include <QEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>
#include <numbers>
#include <tuple>

#include <cmath>

#include "app/report/ShadowLabel.h"
#include "app/report/VoidOfCourseLines.h"
#include "core/Zodiac.h"
#include "pictures.h"
#include "platform/Fonts.h"
#include "platform/LayoutScale.h"
#include "platform/Twips.h"

namespace noctiva::app {

using platform::TwipsToPixelsRounded;

namespace {

// The property of an event label that holds its instant.
constexpr const char* kInstantProperty = "noctivaInstant";

// reportPicture inside the panel and its size.
constexpr QPoint kPicturePos{TwipsToPixelsRounded(90), TwipsToPixelsRounded(90)};
constexpr int kPictureWidth = TwipsToPixelsRounded(2700);
constexpr int kPictureHeight = TwipsToPixelsRounded(7080);
// The Moon picture inside reportPicture.
constexpr QPoint kMoonPos{TwipsToPixelsRounded(75), TwipsToPixelsRounded(120)};
constexpr int kMoonSize = TwipsToPixelsRounded(2550);
// Top of the sign picture or the ecliptic wheel in reportPicture.
constexpr int kLargePictureTop = TwipsToPixelsRounded(3875);
constexpr QSize kLargePictureSize{180, 214};

// The ecliptic display: the marker's circle in twips of reportPicture.
constexpr double kWheelCentreX = 1360;
constexpr double kWheelCentreY = 5430;
constexpr double kWheelRadius = 800;
constexpr int kMarkerTwips = 240;

constexpr QColor kYellow{255, 255, 0};

// The rows of the Moon's rise, transit and set, below reportPicture.
constexpr int kSkyRows = 3;
constexpr int kSkyTop = kPicturePos.y() + kPictureHeight;
constexpr int kSkyRowHeight =
    (DayReportPanel::kHeight - DayReportPanel::kVoidHeight - kSkyTop - 3) / kSkyRows;
const QString kSkyToolTip = QStringLiteral("Восход, кульминация и заход Луны");

QLabel* PictureLabel(QWidget* parent, QStringView name, QPoint pos, QSize size,
                     const QString& toolTip) {
    auto* label = new QLabel(parent);
    label->setPixmap(QPixmap::fromImage(pictures::render(name, size)));
    label->setGeometry(QRect(pos, size));
    label->setToolTip(toolTip);
    return label;
}

// A text of the panel lying over the Moon picture: positioned in moonPicture
// twips, centred on the Moon across the whole width of reportPicture, and letting
// the pointer through so that the Moon's tooltip shows.
ShadowLabel* MoonText(QWidget* reportPicture, const QString& text, QPoint yellowTwips,
                      QPoint darkTwips, ShadowLabel::Shadow shadow, const QFont& font) {
    const QPoint offset(
        TwipsToPixelsRounded(darkTwips.x()) - TwipsToPixelsRounded(yellowTwips.x()),
        TwipsToPixelsRounded(darkTwips.y()) - TwipsToPixelsRounded(yellowTwips.y()));
    auto* label =
        new ShadowLabel(reportPicture, text, offset, shadow, Qt::AlignHCenter | Qt::AlignTop);
    label->setFont(font);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    label->place(QPoint(0, kMoonPos.y() + TwipsToPixelsRounded(yellowTwips.y())),
                 kPictureWidth - offset.x());
    return label;
}

}  // namespace

DayReportPanel::DayReportPanel(QWidget* parent) : QFrame(parent) {
    setFrameStyle(QFrame::Box | QFrame::Sunken);
    setFixedSize(kWidth, kHeight);

    // reportPicture: black, with the background picture; what is painted into it
    // stays until something else is painted over it.
    background_ = QImage(kPictureWidth, kPictureHeight, QImage::Format_ARGB32_Premultiplied);
    background_.fill(Qt::black);
    {
        const QImage picture = pictures::render(u"background", background_.size());
        QPainter painter(&background_);
        painter.drawImage(0, 0, picture);
    }
    canvas_ = background_;
    reportPicture_ = new QLabel(this);
    reportPicture_->setGeometry(QRect(kPicturePos, canvas_.size()));
    reportPicture_->setPixmap(QPixmap::fromImage(canvas_));

    // moonPicture: the Moon.
    // Rendered at the screen's pixel density, so that the disc and the
    // phase drawn over it stay sharp on a high-density screen.
    const qreal ratio = qApp->devicePixelRatio();
    disc_ = pictures::render(u"moon", QSize(kMoonSize, kMoonSize) * ratio);
    disc_.setDevicePixelRatio(ratio);
    phaseImage_ = disc_;
    moonPicture_ = new QLabel(reportPicture_);
    moonPicture_->setGeometry(QRect(kMoonPos, QSize(kMoonSize, kMoonSize)));
    moonPicture_->setPixmap(QPixmap::fromImage(phaseImage_));
    moonPicture_->setToolTip(QStringLiteral("Фаза в реальном времени"));

    using Shadow = ShadowLabel::Shadow;
    caption_ = MoonText(reportPicture_, QStringLiteral("Лунный день:"), {-15, 690}, {0, 705},
                        Shadow::SystemText, platform::UiFont(9.75, true));
    lunarDay_ = MoonText(reportPicture_, QStringLiteral("XX"), {-75, 930}, {-75, 960},
                         Shadow::Black, platform::UiFont(18, true));
    visibility_ = MoonText(reportPicture_, QStringLiteral("Видимость Луны: 100 %"), {90, 1485},
                           {105, 1500}, Shadow::Black, platform::UiFont(8.25, true));
    phase_ = MoonText(reportPicture_, QStringLiteral("Описание"), {45, 1785}, {60, 1800},
                      Shadow::SystemText, platform::UiFont(9.75));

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
    static constexpr std::array<EventPlace, 4> kEvents = {{
        {2775, "Предыдущее новолуние"},
        {2985, "Следующее новолуние"},
        {3270, "Предыдущее полнолуние"},
        {3465, "Следующее полнолуние"},
    }};
    QPalette eventPalette = palette();
    eventPalette.setColor(QPalette::WindowText, kYellow);
    for (std::size_t i = 0; i < events_.size(); ++i) {
        auto* label = new QLabel(reportPicture_);
        label->setFont(platform::UiFont(9));
        label->setPalette(eventPalette);
        label->setCursor(Qt::PointingHandCursor);
        label->setToolTip(QString::fromUtf8(kEvents[i].toolTip));
        const int left = TwipsToPixelsRounded(720);
        label->setGeometry(left, TwipsToPixelsRounded(kEvents[i].top), kPictureWidth - left,
                           label->fontMetrics().height());
        label->installEventFilter(this);
        events_[i] = label;
    }

    // The Moon's position and the picture under it.
    {
        const QPoint yellow(TwipsToPixelsRounded(30), TwipsToPixelsRounded(3870));
        const QPoint offset(TwipsToPixelsRounded(45) - yellow.x(),
                            TwipsToPixelsRounded(3900) - yellow.y());
        position_ = new ShadowLabel(reportPicture_, QStringLiteral("Луна в Овне"), offset,
                                    Shadow::SystemText, Qt::AlignHCenter | Qt::AlignTop);
        position_->setFont(platform::UiFont(9.75, true));
        position_->place(QPoint(0, yellow.y()), kPictureWidth - offset.x());
    }

    // The bottom row: rising or falling Moon, the day quality, the glyph.
    risingIcon_ = PictureLabel(
        reportPicture_, u"rising", {TwipsToPixelsRounded(120), TwipsToPixelsRounded(6480)},
        {TwipsToPixelsRounded(480), TwipsToPixelsRounded(480)}, QStringLiteral("Восходящая Луна"));
    fallingIcon_ = PictureLabel(
        reportPicture_, u"falling", {TwipsToPixelsRounded(120), TwipsToPixelsRounded(6480)},
        {TwipsToPixelsRounded(480), TwipsToPixelsRounded(480)}, QStringLiteral("Нисходящая Луна"));
    risingIcon_->hide();
    fallingIcon_->hide();
    const int glyphLeft = TwipsToPixelsRounded(2220);
    {
        const QPoint yellow(TwipsToPixelsRounded(600), TwipsToPixelsRounded(6735));
        const QPoint offset(TwipsToPixelsRounded(615) - yellow.x(),
                            TwipsToPixelsRounded(6750) - yellow.y());
        quality_ = new ShadowLabel(reportPicture_, QStringLiteral("День холода"), offset,
                                   Shadow::Black, Qt::AlignHCenter | Qt::AlignTop);
        quality_->setFont(platform::UiFont(9.75));
        quality_->setToolTip(QStringLiteral("Качество дня"));
        // Between the rising Moon icon and the glyph.
        quality_->place(yellow, glyphLeft - yellow.x() - offset.x());
    }
    {
        const QPoint yellow(glyphLeft, TwipsToPixelsRounded(6420));
        const QPoint offset(TwipsToPixelsRounded(2265) - yellow.x(),
                            TwipsToPixelsRounded(6450) - yellow.y());
        glyph_ = new ShadowLabel(reportPicture_, QStringLiteral("Q"), offset, Shadow::Black,
                                 Qt::AlignLeft | Qt::AlignTop);
        glyph_->setFont(platform::UiFont(24, true));
        glyph_->place(yellow, kPictureWidth - yellow.x() - offset.x());
    }

    // The ecliptic display's marker, hidden while the display is off.
    marker_ = PictureLabel(reportPicture_, u"marker", {0, 0},
                           {TwipsToPixelsRounded(kMarkerTwips), TwipsToPixelsRounded(kMarkerTwips)},
                           QString());
    marker_->setAttribute(Qt::WA_TransparentForMouseEvents);
    marker_->hide();
    PlaceEclipticMarker(0);

    // Below the picture, in the panel's own colours: one line each.
    static_assert(std::tuple_size_v<decltype(sky_)> == kSkyRows);
    for (std::size_t i = 0; i < sky_.size(); ++i) {
        QLabel* line = new QLabel(this);
        line->setObjectName(QStringLiteral("MoonSky%1").arg(i));
        line->setFont(platform::UiFont(8.25));
        line->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
        line->setToolTip(kSkyToolTip);
        line->setGeometry(kPicturePos.x(), kSkyTop + static_cast<int>(i) * kSkyRowHeight,
                          kPictureWidth, kSkyRowHeight);
        sky_[i] = line;
    }
    voidOfCourse_ =
        new VoidOfCourseLines(this, kPictureWidth, kVoidHeight / VoidOfCourseLines::kRows);
    voidOfCourse_->move(kPicturePos.x(), kSkyTop + kSkyRows * kSkyRowHeight);
}

void DayReportPanel::SetLunarDay(const QString& text) {
    lunarDay_->setText(text);
}

void DayReportPanel::ShowPhase(float angle) {
    DrawPhase(angle, phaseImage_, disc_);
    moonPicture_->setPixmap(QPixmap::fromImage(phaseImage_));
}

void DayReportPanel::SetVisibility(const QString& text) {
    visibility_->setText(text);
}

void DayReportPanel::SetEclipticOn(bool on) {
    eclipticOn_ = on;
    marker_->setVisible(on);
    if (on) {
        paintLargePicture(pictures::render(u"ecliptic", kLargePictureSize));
        pictureTag_ = QStringLiteral("-1");
        reportPicture_->setAccessibleName(QStringLiteral("Эклиптика"));
    }
}

void DayReportPanel::PlaceEclipticMarker(float longitude) {
    if (!std::isfinite(longitude)) {
        return;
    }
    const double a = static_cast<double>(longitude) * std::numbers::pi / 180.0;
    const double centreX = kWheelRadius * std::sin(a) + kWheelCentreX;
    const double centreY = kWheelCentreY - kWheelRadius * std::cos(a);
    markerCentre_ =
        QPoint(static_cast<int>(std::lround(centreX)), static_cast<int>(std::lround(centreY)));
    const double half = kMarkerTwips / 2.0;
    marker_->move(platform::ScaledPixels(marker_, TwipsToPixelsRounded(centreX - half)),
                  platform::ScaledPixels(marker_, TwipsToPixelsRounded(centreY - half)));
}

void DayReportPanel::ShowSignPicture(int sign) {
    if (eclipticOn_ || sign < 1 || sign > 12) {
        return;
    }
    // The tag read as a number: 0 when empty, -1 after the wheel.
    if (pictureTag_.toInt() != sign) {
        const QString name = QStringLiteral("sign_%1").arg(sign, 2, 10, QChar(u'0'));
        paintLargePicture(pictures::render(name, kLargePictureSize));
        ++signPaintCount_;
    }
    pictureTag_ = QString::number(sign);
    reportPicture_->setAccessibleName(
        QStringLiteral("Знак зодиака: %1").arg(QString::fromStdString(core::SignName(sign))));
}

void DayReportPanel::SetPosition(const QString& text) {
    position_->setText(text);
    glyph_->setToolTip(position_->text());
}

void DayReportPanel::SetSignGlyph(int sign) {
    QFont font(platform::GlyphFamily());
    font.setPointSizeF(24);
    font.setBold(true);
    glyph_->setFont(font);
    glyph_->setText(platform::SignGlyph(sign));
}

void DayReportPanel::SetEvents(const std::array<QString, 4>& texts,
                               const std::array<double, 4>& instants) {
    for (std::size_t i = 0; i < events_.size(); ++i) {
        events_[i]->setText(texts[i]);
        events_[i]->setProperty(kInstantProperty,
                                texts[i].isEmpty() ? QVariant() : QVariant(instants[i]));
    }
}

void DayReportPanel::SetEvents(const QString& prevNew, const QString& nextNew,
                               const QString& prevFull, const QString& nextFull) {
    const std::array<QString, 4> texts = {prevNew, nextNew, prevFull, nextFull};
    for (std::size_t i = 0; i < events_.size(); ++i) {
        events_[i]->setText(texts[i]);
        events_[i]->setProperty(kInstantProperty, QVariant());
    }
}

void DayReportPanel::SetPhaseText(const QString& text) {
    phase_->setText(text);
    // The Moon picture reads as the phase it shows.
    QString phase = phase_->text();
    phase.replace(QLatin1Char('\n'), QStringLiteral(", "));
    moonPicture_->setAccessibleName(QStringLiteral("Фаза Луны: %1").arg(phase));
}

void DayReportPanel::SetRising(int vn) {
    risingIcon_->setVisible(vn == 1);
    fallingIcon_->setVisible(vn == 2);
}

void DayReportPanel::SetQuality(const QString& text) {
    quality_->setText(text);
}

void DayReportPanel::SetMoonSky(const QString& lines) {
    const QStringList given = lines.isEmpty() ? QStringList() : lines.split(QLatin1Char('\n'));
    // A line too wide for its row (the Moon staying up or down all day) takes
    // two rows while a row is left over; else it ends in "…", its tooltip
    // keeping the whole line. Every label holds one whole line, which is its
    // name for a screen reader.
    int spare = kSkyRows - static_cast<int>(given.size());
    int row = 0;
    for (std::size_t i = 0; i < sky_.size(); ++i) {
        const auto at = static_cast<qsizetype>(i);
        const QString text = at < given.size() ? given[at] : QString();
        QLabel* line = sky_[i];
        skyLines_[i] = text;
        // In the window's scale: it grows with a large system font.
        const auto scaled = [line](int pixels) { return platform::ScaledPixels(line, pixels); };
        const int width = scaled(kPictureWidth);
        const bool wide = line->fontMetrics().horizontalAdvance(text) > width;
        const int span = wide && spare > 0 ? 2 : 1;
        spare -= span - 1;
        line->setGeometry(scaled(kPicturePos.x()), scaled(kSkyTop + row * kSkyRowHeight), width,
                          scaled(span * kSkyRowHeight));
        row += span;
        line->setWordWrap(span > 1);
        const QString shown =
            span > 1 ? text : line->fontMetrics().elidedText(text, Qt::ElideRight, width);
        line->setText(shown);
        line->setToolTip(shown == text ? kSkyToolTip : text);
        line->setAccessibleName(text);
        // An empty row may lie under a line of two rows.
        line->setHidden(text.isEmpty());
    }
}

QString DayReportPanel::moonSkyText() const {
    QStringList lines;
    for (const QString& text : skyLines_) {
        if (!text.isEmpty()) {
            lines << text;
        }
    }
    return lines.join(QLatin1Char('\n'));
}

QString DayReportPanel::lunarDayText() const {
    return lunarDay_->text();
}
QString DayReportPanel::visibilityText() const {
    return visibility_->text();
}
QString DayReportPanel::positionText() const {
    return position_->text();
}
QString DayReportPanel::phaseText() const {
    return phase_->text();
}
QString DayReportPanel::qualityText() const {
    return quality_->text();
}
QString DayReportPanel::glyphText() const {
    return glyph_->text();
}

QString DayReportPanel::eventText(int which) const {
    const QLabel* label = eventLabel(which);
    return label != nullptr ? label->text() : QString();
}

bool DayReportPanel::risingShown() const {
    return !risingIcon_->isHidden();
}
bool DayReportPanel::fallingShown() const {
    return !fallingIcon_->isHidden();
}
bool DayReportPanel::markerShown() const {
    return !marker_->isHidden();
}

QWidget* DayReportPanel::reportPicture() const {
    return reportPicture_;
}
QWidget* DayReportPanel::moonPicture() const {
    return moonPicture_;
}
QWidget* DayReportPanel::marker() const {
    return marker_;
}

ShadowLabel* DayReportPanel::shadowLabel(const QString& yellowName) const {
    static const std::array<std::pair<const char*, ShadowLabel * DayReportPanel::*>, 7> kNames = {{
        {"Label9", &DayReportPanel::caption_},
        {"Label6", &DayReportPanel::lunarDay_},
        {"Label73", &DayReportPanel::visibility_},
        {"Label13", &DayReportPanel::phase_},
        {"Label10", &DayReportPanel::position_},
        {"Label4", &DayReportPanel::glyph_},
        {"Label23", &DayReportPanel::quality_},
    }};
    for (const auto& [name, member] : kNames) {
        if (yellowName == QLatin1String(name)) {
            return this->*member;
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
            break;
        }
    }
    return QFrame::eventFilter(watched, event);
}

void DayReportPanel::paintLargePicture(const QImage& picture) {
    const QRect area(QPoint(0, kLargePictureTop), picture.size());
    QPainter painter(&canvas_);
    // The new picture replaces the old one entirely, even where it is
    // transparent.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(area.topLeft(), background_, area);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter.drawImage(area.topLeft(), picture);
    painter.end();
    reportPicture_->setPixmap(QPixmap::fromImage(canvas_));
}

}  // namespace noctiva::app
