#include "notes/Balloon.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QSvgRenderer>
#include <QTextLayout>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <cmath>
#include <vector>

#include "pictures.h"
#include "platform/Fonts.h"
#include "platform/WindowAccessible.h"

namespace noctiva::notes {

namespace {

constexpr double kFontPoints = 8.25;
const QChar kEllipsis(0x2026);

constexpr double kSmallestTitlePoints = 6.5;

// How often and how many times a balloon shown before its owner looks again
// whether the owner is on the screen.
constexpr int kOwnerWaitMs = 25;
constexpr int kOwnerWaits = 40;

QFont titleFont(double points = kFontPoints) {
    return platform::UiFont(points, true);
}
QFont textFont() {
    return platform::UiFont(kFontPoints);
}

// Line breaks of the stored text (CR LF, and lone CR or LF) as line separators.
QString layoutText(const QString& note) {
    QString text = note;
    text.replace(QStringLiteral("\r\n"), QString(QChar::LineSeparator));
    text.replace(u'\r', QChar::LineSeparator);
    text.replace(u'\n', QChar::LineSeparator);
    return text;
}

struct LineSpan {
    int start = 0;
    int length = 0;
    double bottom = 0;  // from the top of the text
};

// Lays the text out as the note label wraps it: at word boundaries, or
// anywhere inside a word wider than the label.
void layOut(QTextLayout& layout, const QString& text, const QFont& font, int width) {
    QTextOption option(Qt::AlignHCenter);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setText(text);
    layout.setFont(font);
    layout.setTextOption(option);
    layout.setCacheEnabled(true);
    layout.beginLayout();
    double y = 0;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        line.setPosition(QPointF(0, y));
        y += line.height();
    }
    layout.endLayout();
}

std::vector<LineSpan> linesOf(const QString& text, const QFont& font, int width) {
    QTextLayout layout;
    layOut(layout, text, font, width);
    std::vector<LineSpan> lines;
    for (int i = 0; i < layout.lineCount(); ++i) {
        const QTextLine line = layout.lineAt(i);
        lines.push_back({line.textStart(), line.textLength(), line.y() + line.height()});
    }
    return lines;
}

int heightOf(const std::vector<LineSpan>& lines) {
    return lines.empty() ? 0 : static_cast<int>(std::ceil(lines.back().bottom));
}

bool isBreak(QChar c) {
    return c.isSpace() || c == QChar::LineSeparator;
}

void chopBreaks(QString& s) {
    while (!s.isEmpty() && isBreak(s.back())) {
        s.chop(1);
    }
}

// The first `count` lines of `text` with room for an ellipsis at the end of
// the last: its last words are dropped until "…" fits beside it; a line that
// is one word wider than the line is cut inside the word.
QString headOfLines(const QString& text, const std::vector<LineSpan>& lines, size_t count,
                    const QFontMetricsF& metrics, int width) {
    if (count == 0) {
        return QString();
    }
    const LineSpan& last = lines[count - 1];
    QString tail = text.mid(last.start, last.length);
    chopBreaks(tail);
    while (!tail.isEmpty() && metrics.horizontalAdvance(tail + kEllipsis) > width) {
        const auto space = std::find_if(tail.crbegin(), tail.crend(), isBreak);
        if (space != tail.crend()) {
            tail.truncate(static_cast<int>(tail.crend() - space) - 1);
            chopBreaks(tail);
        } else {
            tail.chop(1);
            if (!tail.isEmpty() && tail.back().isHighSurrogate()) {
                tail.chop(1);
            }
        }
    }
    QString head = text.left(last.start) + tail;
    chopBreaks(head);
    return head;
}

}  // namespace

NoteCut CutNote(const QString& note, const QFont& font, int width, int maxHeight) {
    NoteCut result;
    result.text = layoutText(note);
    const std::vector<LineSpan> lines = linesOf(result.text, font, width);
    result.height = heightOf(lines);
    if (result.height <= maxHeight) {
        return result;
    }
    const QString hint = QString(QChar::LineSeparator) + WholeNoteHint();
    const QFontMetricsF metrics(font);
    const int hintHeight = heightOf(linesOf(hint.mid(1), font, width));
    size_t fit = 0;
    while (fit < lines.size() && lines[fit].bottom + hintHeight <= maxHeight) {
        ++fit;
    }
    // Dropping words can only keep or shorten the lines; fewer lines are
    // tried all the same until the whole fits.
    for (;; --fit) {
        const QString head = headOfLines(result.text, lines, fit, metrics, width) + kEllipsis;
        const QString cut = head + hint;
        const int height = heightOf(linesOf(cut, font, width));
        if (height <= maxHeight || fit == 0) {
            result.text = cut;
            result.hintStart = static_cast<int>(head.size()) + 1;
            result.height = height;
            return result;
        }
    }
}

namespace {

void drawPiece(QPainter& painter, const QString& name, const QRectF& target) {
    // The pieces' outlines run past their edges so that their joins need no
    // caps: keep every piece inside its own rectangle.
    QSvgRenderer renderer(pictures::path(name));
    painter.save();
    painter.setClipRect(target);
    renderer.render(&painter, target);
    painter.restore();
}

// The three pieces on white for a middle piece `textHeight` high, at the
// device pixel ratio `ratio`.
QImage drawPieces(int textHeight, qreal ratio) {
    const int height = kTopHeight + textHeight + kBottomHeight;
    QImage image(static_cast<int>(std::ceil(kBalloonWidth * ratio)),
                 static_cast<int>(std::ceil(height * ratio)), QImage::Format_RGB32);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    drawPiece(painter, QStringLiteral("balloon_top"), QRectF(0, 0, kBalloonWidth, kTopHeight));
    if (textHeight > 0) {
        drawPiece(painter, QStringLiteral("balloon_middle"),
                  QRectF(0, kTopHeight, kBalloonWidth, textHeight));
    }
    drawPiece(painter, QStringLiteral("balloon_bottom"),
              QRectF(0, kTopHeight + textHeight, kBalloonWidth, kBottomHeight));
    return image;
}

}  // namespace

BalloonPicture ComposeBalloon(const QString& title, const QString& note, int maxWindowHeight) {
    BalloonPicture result;
    // A title wider than its area is drawn smaller, down to a limit, and then
    // elided: fonts wider than the designed one must not cut off the date.
    result.titlePoints = kFontPoints;
    while (result.titlePoints > kSmallestTitlePoints &&
           QFontMetrics(titleFont(result.titlePoints)).horizontalAdvance(title) >
               kTitleRect.width()) {
        result.titlePoints -= 0.25;
    }
    result.title = QFontMetrics(titleFont(result.titlePoints))
                       .elidedText(title, Qt::ElideRight, kTitleRect.width());

    const int budget = maxWindowHeight - kCanvasOffset - kTopHeight - kBottomHeight;
    const NoteCut cut = CutNote(note, textFont(), kTextWidth, budget);
    result.text = cut.text;
    result.hintStart = cut.hintStart;
    result.clipped = cut.cut();
    result.textHeight = cut.height;

    result.picture = drawPieces(result.textHeight, 1.0);
    return result;
}

QImage RenderBalloon(const BalloonPicture& balloon, qreal ratio) {
    QImage image = ratio == 1.0 ? balloon.picture.copy() : drawPieces(balloon.textHeight, ratio);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setPen(Qt::black);
    painter.setFont(titleFont(balloon.titlePoints));
    painter.drawText(kTitleRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                     balloon.title);
    QTextLayout layout;
    layOut(layout, balloon.text, textFont(), kTextWidth);
    QList<QTextLayout::FormatRange> formats;
    if (balloon.hintStart >= 0) {
        // The hint is not part of the note: set apart in its own colour (only
        // the colour, so that the lines stay as they were measured).
        QTextLayout::FormatRange hint;
        hint.start = balloon.hintStart;
        hint.length = static_cast<int>(balloon.text.size()) - balloon.hintStart;
        hint.format.setForeground(QColor(0x5A, 0x4A, 0x1E));
        formats.append(hint);
    }
    layout.draw(&painter, QPointF(kTextLeft, kTopHeight), formats);
    return image;
}

int BalloonHeightLimit(const QRect& area, QPoint topLeft) {
    const int third = area.height() / 3;
    const int room = area.top() + area.height() - topLeft.y();
    return std::max(kSmallestBalloonLimit, std::min(third, room));
}

QRegion RegionFromImage(const QImage& source) {
    const QImage image = source.convertToFormat(QImage::Format_RGB32);
    const int w = image.width();
    const int h = image.height();
    const auto isKey = [](QRgb p) { return (p & 0xFFFFFFu) == 0xFFFFFFu; };
    QRegion region;
    for (int y = 0; y < h; ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        int x = 0;
        for (;;) {
            while (x < w && isKey(row[x])) {
                ++x;
            }
            if (x >= w) {
                break;
            }
            const int start = x;
            while (x < w && !isKey(row[x])) {
                ++x;
            }
            // Window coordinates of the run for a picture at (1, 1); a run
            // that reaches the right edge ends one pixel short of it.
            const int left = start + kCanvasOffset;
            const int right = x < w ? x + kCanvasOffset : w;
            if (right > left) {
                region += QRect(left, y + kCanvasOffset, right - left, 1);
            }
        }
    }
    return region;
}

QImage CutOutWhite(const QImage& rendered, int opacity) {
    QImage image = rendered.convertToFormat(QImage::Format_ARGB32);
    const int alpha = std::clamp(opacity, 0, 255);
    for (int y = 0; y < image.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = row[x];
            row[x] = (p & 0xFFFFFFu) == 0xFFFFFFu
                         ? 0u
                         : qRgba(qRed(p), qGreen(p), qBlue(p), alpha * qAlpha(p) / 255);
        }
    }
    return image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

bool PlacedRelativeToOwner() {
    return QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

bool MakeTransparent(QWidget* window, int opacity) {
    if (window == nullptr || !window->isWindow()) {
        return false;
    }
    window->setWindowOpacity(std::clamp(opacity, 0, 255) / 255.0);
    return true;
}

// Where windows go where the compositor puts them, a tool tip window with its
// owner as transient parent is mapped as a popup at its place relative to the
// owner, with no grab of the pointer or the keyboard.
Balon::Balon(QWidget* owner)
    : QWidget(owner, (PlacedRelativeToOwner() ? Qt::ToolTip : Qt::Tool) | Qt::FramelessWindowHint),
      owner_(owner),
      relative_(PlacedRelativeToOwner()) {
    if (relative_) {
        // No window shapes there: the corners are transparent pixels.
        setAttribute(Qt::WA_TranslucentBackground);
    }
    if (owner != nullptr) {
        ownerAt_ = owner->geometry().topLeft();
        owner->installEventFilter(this);
    }
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral(" "));
    // Never with the keyboard: stepping through the days with the arrow keys
    // goes on past a day with a note. Screen readers hear a tool tip.
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_ShowWithoutActivating);
    platform::InstallWindowAccessible();
    platform::SetWindowAccessibleRole(this, QAccessible::ToolTip);
    setObjectName(QStringLiteral("Balon"));
}

void Balon::Compose(const QString& title, const QString& note) {
    setAccessibleName(title);
    setAccessibleDescription(note);
    picture_ = ComposeBalloon(title, note, BalloonHeightLimit(availableArea(), wanted_));
    render();
    resize(picture_.picture.width() + kCanvasOffset, picture_.picture.height() + kCanvasOffset);
    const QRegion region = RegionFromImage(picture_.picture);
    if (region.isEmpty()) {
        clearMask();
    } else {
        setMask(region);
    }
    fitOnScreen();
    if (!relative_) {
        MakeTransparent(this, kBalloonOpacity);
    }
    update();
}

void Balon::render() {
    rendered_ = RenderBalloon(picture_, devicePixelRatioF());
    if (relative_) {
        rendered_ = CutOutWhite(rendered_, kBalloonOpacity);
    }
}

void Balon::Place(QPoint topLeft) {
    wanted_ = topLeft;
    const QPoint was = pos();
    fitOnScreen();
    if (relative_ && isVisible() && pos() != was) {
        // A popup keeps the place it was mapped at: map it anew.
        hide();
        show();
    }
}

void Balon::ShowAboveOwner() {
    if (relative_) {
        // Shown only once the owner is on the screen: a popup needs a mapped
        // parent, and without one it would be a window of its own.
        wantShown_ = true;
        if (!waitingForOwner_) {
            waitingForOwner_ = true;
            ownerWaits_ = 0;
            attachToOwner();
        }
        return;
    }
    const bool ownerShown = owner_ && owner_->window()->isVisible() &&
                            owner_->window()->windowHandle() != nullptr &&
                            !owner_->window()->windowHandle()->frameMargins().isNull();
    show();
    raise();
    if (!ownerShown && !waitingForOwner_) {
        waitingForOwner_ = true;
        ownerWaits_ = 0;
        attachToOwner();
    }
}

// A balloon that came up before its owner was on the screen (today's note at
// start-up) is stacked by the window manager like a window of its own, and
// goes under the owner once the owner is clicked: window managers read the
// owner when a window is mapped, and only an owner they manage counts. Once
// the owner is framed (or after a second without a window manager), the
// balloon is shown anew with its owner.
void Balon::attachToOwner() {
    QWidget* owner = owner_ ? owner_->window() : nullptr;
    QWindow* owners = owner != nullptr ? owner->windowHandle() : nullptr;
    const bool shown = owner != nullptr && owner->isVisible() && owners != nullptr;
    const bool framed =
        shown && (relative_ ? owners->isExposed() : !owners->frameMargins().isNull());
    if (!framed && ++ownerWaits_ < kOwnerWaits) {
        QTimer::singleShot(kOwnerWaitMs, this, [this] { attachToOwner(); });
        return;
    }
    waitingForOwner_ = false;
    if (relative_) {
        if (wantShown_ && shown) {
            winId();
            windowHandle()->setTransientParent(owners);
            show();
        }
        wantShown_ = false;
        return;
    }
    if (!isVisible() || owners == nullptr || windowHandle() == nullptr) {
        return;
    }
    hide();
    windowHandle()->setTransientParent(owners);
    show();
    raise();
}

QRect Balon::availableArea() const {
    QScreen* screen = QGuiApplication::screenAt(wanted_);
    if (screen == nullptr) {
        screen = this->screen();
    }
    if (screen == nullptr) {
        screen = QGuiApplication::primaryScreen();
    }
    return screen != nullptr ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
}

void Balon::fitOnScreen() {
    const QRect area = availableArea();
    QPoint p = wanted_;
    p.setX(std::max(area.left(), std::min(p.x(), area.left() + area.width() - width())));
    p.setY(std::max(area.top(), std::min(p.y(), area.top() + area.height() - height())));
    move(p);
}

bool Balon::eventFilter(QObject* watched, QEvent* event) {
    if (watched == owner_ && event->type() == QEvent::Move) {
        const QPoint at = owner_->geometry().topLeft();
        const QPoint by = at - ownerAt_;
        ownerAt_ = at;
        if (!by.isNull()) {
            Place(wanted_ + by);
        }
    }
    return QWidget::eventFilter(watched, event);
}

bool Balon::event(QEvent* event) {
    // Qt tells every window that a modal dialog blocks, as soon as the dialog
    // shows (or when this window shows while one is open).
    if (event->type() == QEvent::WindowBlocked) {
        emit blocked();
    }
    return QWidget::event(event);
}

void Balon::paintEvent(QPaintEvent*) {
    if (!qFuzzyCompare(rendered_.devicePixelRatio(), devicePixelRatioF())) {
        render();  // moved to a screen of another density
    }
    QPainter painter(this);
    if (relative_) {
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.fillRect(rect(), Qt::transparent);
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    } else {
        painter.fillRect(rect(), Qt::white);
    }
    painter.drawImage(QPoint(kCanvasOffset, kCanvasOffset), rendered_);
}

void Balon::mousePressEvent(QMouseEvent* event) {
    pressed_ = event->button() == Qt::LeftButton;
    event->accept();
}

void Balon::mouseReleaseEvent(QMouseEvent* event) {
    const bool click = pressed_ && event->button() == Qt::LeftButton &&
                       rect().contains(event->position().toPoint());
    pressed_ = false;
    event->accept();
    if (click) {
        emit clicked();
    }
}

void Balon::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        emit escapePressed();
        return;
    }
    QWidget::keyPressEvent(event);
}

}  // namespace noctiva::notes
