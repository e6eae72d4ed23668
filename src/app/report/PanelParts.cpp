#include "app/report/PanelParts.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QStringList>
#include <numbers>
#include <utility>

#include <cmath>

#include "app/report/DayReportPanel.h"
#include "app/report/DrawPhase.h"
#include "app/report/ShadowLabel.h"
#include "core/Zodiac.h"
#include "pictures.h"
#include "platform/Fonts.h"
#include "platform/LayoutScale.h"
#include "platform/Twips.h"

namespace noctiva::app {

using platform::TwipsToPixelsRounded;

namespace {

// The picture inside the panel and its size.
constexpr QPoint kPicturePos{TwipsToPixelsRounded(90), TwipsToPixelsRounded(90)};
constexpr int kPictureWidth = TwipsToPixelsRounded(2700);
constexpr int kPictureHeight = TwipsToPixelsRounded(7080);
// The Moon picture inside the picture.
constexpr QPoint kMoonPos{TwipsToPixelsRounded(75), TwipsToPixelsRounded(120)};
constexpr int kMoonSize = TwipsToPixelsRounded(2550);
// Top of the sign picture or the ecliptic wheel in the picture.
constexpr int kLargePictureTop = TwipsToPixelsRounded(3875);
constexpr QSize kLargePictureSize{180, 214};

// The ecliptic display: the marker's circle in twips of the picture.
constexpr double kWheelCentreX = 1360;
constexpr double kWheelCentreY = 5430;
constexpr double kWheelRadius = 800;
constexpr int kMarkerTwips = 240;

// The rows of the Moon's rise, transit and set, below the picture.
constexpr int kSkyRows = MoonSkyLines::kRows;
constexpr int kSkyTop = kPicturePos.y() + kPictureHeight;
constexpr int kSkyRowHeight = (DayReportPanel::kHeight - DayReportPanel::kVoidHeight -
                               DayReportPanel::kSkyFactsHeight - kSkyTop - 3) /
                              kSkyRows;
const QString kSkyToolTip = QStringLiteral("Восход, кульминация и заход Луны");

// A text of the panel lying over the Moon picture: positioned in the Moon
// picture's twips, centred on the Moon across the whole width of the picture,
// and letting the pointer through so that the Moon's tooltip shows.
ShadowLabel* MoonText(QWidget* picture, const QString& text, QPoint yellowTwips, QPoint darkTwips,
                      ShadowLabel::Shadow shadow, const QFont& font) {
    const QPoint offset(
        TwipsToPixelsRounded(darkTwips.x()) - TwipsToPixelsRounded(yellowTwips.x()),
        TwipsToPixelsRounded(darkTwips.y()) - TwipsToPixelsRounded(yellowTwips.y()));
    auto* label = new ShadowLabel(picture, text, offset, shadow, Qt::AlignHCenter | Qt::AlignTop);
    label->setFont(font);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    label->place(QPoint(0, kMoonPos.y() + TwipsToPixelsRounded(yellowTwips.y())),
                 kPictureWidth - offset.x());
    return label;
}

}  // namespace

QLabel* PictureLabel(QWidget* parent, QStringView name, QPoint pos, QSize size,
                     const QString& toolTip) {
    auto* label = new QLabel(parent);
    label->setPixmap(QPixmap::fromImage(pictures::render(name, size)));
    label->setGeometry(QRect(pos, size));
    label->setToolTip(toolTip);
    return label;
}

ReportPicture::ReportPicture(QWidget* panel) {
    // Black, with the background picture; what is painted into it stays
    // until something else is painted over it.
    background_ = QImage(kPictureWidth, kPictureHeight, QImage::Format_ARGB32_Premultiplied);
    background_.fill(Qt::black);
    {
        const QImage picture = pictures::render(u"background", background_.size());
        QPainter painter(&background_);
        painter.drawImage(0, 0, picture);
    }
    label_ = new QLabel(panel);
    label_->setGeometry(QRect(kPicturePos, background_.size()));
    label_->setPixmap(QPixmap::fromImage(background_));
}

void ReportPicture::AddMarker() {
    // The ecliptic display's marker, hidden while the display is off.
    marker_ = PictureLabel(label_, u"marker", {0, 0},
                           {TwipsToPixelsRounded(kMarkerTwips), TwipsToPixelsRounded(kMarkerTwips)},
                           QString());
    marker_->setAttribute(Qt::WA_TransparentForMouseEvents);
    marker_->hide();
    PlaceEclipticMarker(0);
}

void ReportPicture::SetEclipticOn(bool on) {
    eclipticOn_ = on;
    marker_->setVisible(on);
    if (on) {
        paintLargePicture(pictures::render(u"ecliptic", kLargePictureSize));
        pictureTag_ = QStringLiteral("-1");
        label_->setAccessibleName(QStringLiteral("Эклиптика"));
    }
}

void ReportPicture::PlaceEclipticMarker(float longitude) {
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

void ReportPicture::ShowSignPicture(int sign) {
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
    label_->setAccessibleName(
        QStringLiteral("Знак зодиака: %1").arg(QString::fromStdString(core::SignName(sign))));
}

void ReportPicture::paintLargePicture(const QImage& picture) {
    const QRect area(QPoint(0, kLargePictureTop), picture.size());
    // Painted into what the label shows, which then takes the result over:
    // no third copy of the picture stays besides the background and the
    // label's own.
    QImage canvas = label_->pixmap().toImage();
    QPainter painter(&canvas);
    // The new picture replaces the old one entirely, even where it is
    // transparent.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(area.topLeft(), background_, area);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter.drawImage(area.topLeft(), picture);
    painter.end();
    label_->setPixmap(QPixmap::fromImage(std::move(canvas)));
}

MoonDisc::MoonDisc(QWidget* picture) {
    // Rendered at the screen's pixel density, so that the disc and the
    // phase drawn over it stay sharp on a high-density screen.
    const qreal ratio = qApp->devicePixelRatio();
    disc_ = pictures::render(u"moon", QSize(kMoonSize, kMoonSize) * ratio);
    disc_.setDevicePixelRatio(ratio);
    picture_ = new QLabel(picture);
    picture_->setGeometry(QRect(kMoonPos, QSize(kMoonSize, kMoonSize)));
    picture_->setPixmap(QPixmap::fromImage(disc_));
    picture_->setToolTip(QStringLiteral("Фаза в реальном времени"));

    using Shadow = ShadowLabel::Shadow;
    caption = MoonText(picture, QStringLiteral("Лунный день:"), {-15, 690}, {0, 705},
                       Shadow::SystemText, platform::UiFont(9.75, true));
    lunarDay = MoonText(picture, QStringLiteral("XX"), {-75, 930}, {-75, 960}, Shadow::Black,
                        platform::UiFont(18, true));
    visibility = MoonText(picture, QStringLiteral("Видимость Луны: 100 %"), {90, 1485}, {105, 1500},
                          Shadow::Black, platform::UiFont(8.25, true));
    phase = MoonText(picture, QStringLiteral("Описание"), {45, 1785}, {60, 1800},
                     Shadow::SystemText, platform::UiFont(9.75));
}

QImage MoonDisc::phaseImage() const {
    return picture_->pixmap().toImage();
}

void MoonDisc::ShowPhase(float angle) {
    // Drawn over what the label shows (kept as it is for an angle that is
    // not a number), which then takes the result over.
    QImage phase = phaseImage();
    DrawPhase(angle, phase, disc_);
    picture_->setPixmap(QPixmap::fromImage(std::move(phase)));
}

void MoonDisc::SetPhaseText(const QString& text) {
    phase->setText(text);
    // The Moon picture reads as the phase it shows.
    QString shown = phase->text();
    shown.replace(QLatin1Char('\n'), QStringLiteral(", "));
    picture_->setAccessibleName(QStringLiteral("Фаза Луны: %1").arg(shown));
}

SignLines::SignLines(QWidget* picture) {
    // The Moon's position, above the picture of its sign.
    const QPoint yellow(TwipsToPixelsRounded(30), TwipsToPixelsRounded(3870));
    const QPoint offset(TwipsToPixelsRounded(45) - yellow.x(),
                        TwipsToPixelsRounded(3900) - yellow.y());
    position = new ShadowLabel(picture, QStringLiteral("Луна в Овне"), offset,
                               ShadowLabel::Shadow::SystemText, Qt::AlignHCenter | Qt::AlignTop);
    position->setFont(platform::UiFont(9.75, true));
    position->place(QPoint(0, yellow.y()), kPictureWidth - offset.x());
}

void SignLines::AddBottomRow(QWidget* picture) {
    using Shadow = ShadowLabel::Shadow;
    // The bottom row: rising or falling Moon, the day quality, the glyph.
    risingIcon = PictureLabel(
        picture, u"rising", {TwipsToPixelsRounded(120), TwipsToPixelsRounded(6480)},
        {TwipsToPixelsRounded(480), TwipsToPixelsRounded(480)}, QStringLiteral("Восходящая Луна"));
    fallingIcon = PictureLabel(
        picture, u"falling", {TwipsToPixelsRounded(120), TwipsToPixelsRounded(6480)},
        {TwipsToPixelsRounded(480), TwipsToPixelsRounded(480)}, QStringLiteral("Нисходящая Луна"));
    risingIcon->hide();
    fallingIcon->hide();
    const int glyphLeft = TwipsToPixelsRounded(2220);
    {
        const QPoint yellow(TwipsToPixelsRounded(600), TwipsToPixelsRounded(6735));
        const QPoint offset(TwipsToPixelsRounded(615) - yellow.x(),
                            TwipsToPixelsRounded(6750) - yellow.y());
        quality = new ShadowLabel(picture, QStringLiteral("День холода"), offset, Shadow::Black,
                                  Qt::AlignHCenter | Qt::AlignTop);
        quality->setFont(platform::UiFont(9.75));
        quality->setToolTip(QStringLiteral("Качество дня"));
        // Between the rising Moon icon and the glyph.
        quality->place(yellow, glyphLeft - yellow.x() - offset.x());
    }
    {
        const QPoint yellow(glyphLeft, TwipsToPixelsRounded(6420));
        const QPoint offset(TwipsToPixelsRounded(2265) - yellow.x(),
                            TwipsToPixelsRounded(6450) - yellow.y());
        glyph = new ShadowLabel(picture, QStringLiteral("Q"), offset, Shadow::Black,
                                Qt::AlignLeft | Qt::AlignTop);
        glyph->setFont(platform::UiFont(24, true));
        glyph->place(yellow, kPictureWidth - yellow.x() - offset.x());
    }
}

void SignLines::SetPosition(const QString& text) {
    position->setText(text);
    glyph->setToolTip(position->text());
}

void SignLines::SetSignGlyph(int sign) {
    QFont font(platform::GlyphFamily());
    font.setPointSizeF(24);
    font.setBold(true);
    glyph->setFont(font);
    glyph->setText(platform::SignGlyph(sign));
}

void SignLines::SetRising(int vn) {
    risingIcon->setVisible(vn == 1);
    fallingIcon->setVisible(vn == 2);
}

MoonSkyLines::MoonSkyLines(QWidget* panel) {
    // Below the picture, in the panel's own colours: one line each.
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        QLabel* line = new QLabel(panel);
        line->setObjectName(QStringLiteral("MoonSky%1").arg(i));
        line->setFont(platform::UiFont(8.25));
        line->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
        line->setToolTip(kSkyToolTip);
        line->setGeometry(kPicturePos.x(), kSkyTop + static_cast<int>(i) * kSkyRowHeight,
                          kPictureWidth, kSkyRowHeight);
        lines_[i] = line;
    }
}

void MoonSkyLines::SetLines(const QString& lines) {
    const QStringList given = lines.isEmpty() ? QStringList() : lines.split(QLatin1Char('\n'));
    // A line too wide for its row (the Moon staying up or down all day) takes
    // two rows while a row is left over; else it ends in "…", its tooltip
    // keeping the whole line. Every label holds one whole line, which is its
    // name for a screen reader.
    int spare = kSkyRows - static_cast<int>(given.size());
    int row = 0;
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        const auto at = static_cast<qsizetype>(i);
        const QString text = at < given.size() ? given[at] : QString();
        QLabel* line = lines_[i];
        texts_[i] = text;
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

QString MoonSkyLines::text() const {
    QStringList lines;
    for (const QString& text : texts_) {
        if (!text.isEmpty()) {
            lines << text;
        }
    }
    return lines.join(QLatin1Char('\n'));
}

}  // namespace noctiva::app
