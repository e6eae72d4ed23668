#include "platform/LayoutScale.h"

#include <QLabel>
#include <QLayout>
#include <QPixmap>
#include <QVariant>
#include <QWidget>
#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

namespace noctiva::platform {

namespace {

constexpr double kMaxScale = 3.0;
constexpr char kScaleProperty[] = "noctivaLayoutScale";

int Scaled(int v, double scale) {
    return static_cast<int>(std::lround(v * scale));
}

QSize Scaled(QSize size, double scale) {
    return {Scaled(size.width(), scale), Scaled(size.height(), scale)};
}

// Edges scale, not sizes: neighbours that touched still touch.
QRect Scaled(const QRect& r, double scale) {
    const int left = Scaled(r.x(), scale);
    const int top = Scaled(r.y(), scale);
    return {left, top, Scaled(r.x() + r.width(), scale) - left,
            Scaled(r.y() + r.height(), scale) - top};
}

void ScaleSizeLimits(QWidget* w, double scale) {
    const QSize min = w->minimumSize();
    const QSize max = w->maximumSize();
    if (min == max) {
        w->setFixedSize(Scaled(min, scale));
        return;
    }
    if (max.width() < QWIDGETSIZE_MAX) {
        w->setMaximumWidth(Scaled(max.width(), scale));
    }
    if (max.height() < QWIDGETSIZE_MAX) {
        w->setMaximumHeight(Scaled(max.height(), scale));
    }
    w->setMinimumSize(Scaled(min, scale));
}

void ScaleFont(QWidget* w, double scale) {
    if (!w->testAttribute(Qt::WA_SetFont)) {
        return;  // it follows its parent's
    }
    QFont font = w->font();
    if (font.pointSizeF() > 0) {
        font.setPointSizeF(font.pointSizeF() * scale);
    } else if (font.pixelSize() > 0) {
        font.setPixelSize(Scaled(font.pixelSize(), scale));
    }
    w->setFont(font);
}

void ScaleLayout(QLayout* layout, double scale) {
    if (!layout) {
        return;
    }
    const QMargins m = layout->contentsMargins();
    layout->setContentsMargins(Scaled(m.left(), scale), Scaled(m.top(), scale),
                               Scaled(m.right(), scale), Scaled(m.bottom(), scale));
    if (layout->spacing() > 0) {
        layout->setSpacing(Scaled(layout->spacing(), scale));
    }
}

// A picture that fills its label grows with it, and so does whatever is
// painted into it later.
void ScalePicture(QWidget* w) {
    auto* label = qobject_cast<QLabel*>(w);
    if (!label || label->hasScaledContents()) {
        return;
    }
    const QPixmap picture = label->pixmap();
    if (!picture.isNull() && picture.deviceIndependentSize().toSize() == label->size()) {
        label->setScaledContents(true);
    }
}

// Children first: a child's own font grows from its own size before its
// parent's grows, and the fonts it inherits follow the parent's.
void ScaleBelow(QWidget* parent, double scale) {
    for (QObject* child : parent->children()) {
        auto* w = qobject_cast<QWidget*>(child);
        if (!w || w->isWindow()) {
            continue;
        }
        ScaleBelow(w, scale);
        ScalePicture(w);
        ScaleFont(w, scale);
        ScaleLayout(w->layout(), scale);
        const QRect geometry = Scaled(w->geometry(), scale);
        ScaleSizeLimits(w, scale);
        w->setGeometry(geometry);
    }
}

// The height of one line of a label's text.
int LineHeight(const QLabel* label) {
    return label->fontMetrics().height() + 2 * (label->margin() + label->frameWidth());
}

// What of a text label's text it has room for: one line's height, and the
// width of the text it holds.
struct TextRoom {
    QLabel* label;
    bool line;
    bool width;
};

std::optional<TextRoom> RoomOf(QLabel* label) {
    if (label->wordWrap() || !label->pixmap().isNull()) {
        return std::nullopt;
    }
    const bool line = label->height() >= LineHeight(label);
    const bool width = !label->text().isEmpty() && label->sizeHint().width() <= label->width();
    if (!line && !width) {
        return std::nullopt;
    }
    return TextRoom{label, line, width};
}

// Font sizes do not grow quite in step with the scale: a label keeps the
// room it had for its text, growing by the pixel or two it now lacks.
void KeepRoom(const TextRoom& room) {
    QLabel* label = room.label;
    QSize need = label->size();
    if (room.line) {
        need.setHeight(std::max(need.height(), LineHeight(label)));
    }
    if (room.width) {
        need.setWidth(std::max(need.width(), label->sizeHint().width()));
    }
    if (need == label->size()) {
        return;
    }
    if (label->minimumSize() == label->maximumSize()) {
        label->setFixedSize(need);
    }
    label->resize(need);
}

}  // namespace

double LayoutScale(const QFont& systemFont) {
    double points = systemFont.pointSizeF();
    if (points <= 0 && systemFont.pixelSize() > 0) {
        points = systemFont.pixelSize() * 72.0 / 96.0;
    }
    if (points <= 0) {
        return 1.0;
    }
    return std::clamp(points / kLayoutFontPoints, 1.0, kMaxScale);
}

void ScaleWidgetTree(QWidget* root, double scale) {
    if (!root || scale == 1.0) {
        return;
    }
    std::vector<TextRoom> rooms;
    for (QLabel* label : root->findChildren<QLabel*>()) {
        if (label->window() == root) {
            if (const auto room = RoomOf(label)) {
                rooms.push_back(*room);
            }
        }
    }
    ScaleBelow(root, scale);
    ScaleFont(root, scale);
    ScaleLayout(root->layout(), scale);
    ScaleSizeLimits(root, scale);
    root->resize(Scaled(root->size(), scale));
    root->setProperty(kScaleProperty, scale);
    for (const TextRoom& room : rooms) {
        KeepRoom(room);
    }
}

double LayoutScaleOf(const QWidget* w) {
    const QVariant scale = w ? w->window()->property(kScaleProperty) : QVariant();
    return scale.isValid() ? scale.toDouble() : 1.0;
}

int ScaledPixels(const QWidget* w, int pixels) {
    return Scaled(pixels, LayoutScaleOf(w));
}

}  // namespace noctiva::platform
