#include "theme/SchemePainter.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPixmap>
#include <QVariant>
#include <QWidget>

#include <optional>

#include "theme/TextColours.h"

namespace noctiva::theme {

namespace {

constexpr const char* kRoleProperty = "noctivaSchemeRole";
constexpr const char* kBackdropProperty = "noctivaTextBackdrop";
constexpr const char* kDesignedProperty = "noctivaDesignedText";

Backdrop BackdropOf(SchemeRole role) {
    switch (role) {
        case SchemeRole::Window:
        case SchemeRole::HeaderStrip:
            return Backdrop::Base;
        case SchemeRole::Panel:
        case SchemeRole::Page:
            return Backdrop::Light;
        case SchemeRole::PalePanel:
        case SchemeRole::PaleArea:
            return Backdrop::Pale;
    }
    return Backdrop::Base;
}

// The background under a widget's text: its own role, the backdrop it was
// given, or that of the nearest widget above it that has one.
std::optional<Backdrop> BackdropUnder(const QWidget* w) {
    for (; w != nullptr; w = w->parentWidget()) {
        const QVariant role = w->property(kRoleProperty);
        if (role.isValid()) {
            return BackdropOf(static_cast<SchemeRole>(role.toInt()));
        }
        const QVariant backdrop = w->property(kBackdropProperty);
        if (backdrop.isValid()) {
            return BackdropOf(static_cast<SchemeRole>(backdrop.toInt()));
        }
    }
    return std::nullopt;
}

// The labels' text colours of a widget, which the widgets under it inherit
// unless they have their own.
void SetLabelText(QWidget* w, const QColor& text, const QColor& disabled) {
    QPalette p = w->palette();
    p.setColor(QPalette::Active, QPalette::WindowText, text);
    p.setColor(QPalette::Inactive, QPalette::WindowText, text);
    p.setColor(QPalette::Disabled, QPalette::WindowText, disabled);
    w->setPalette(p);
}

QPixmap Stretched(const QImage& gradient, QSize size) {
    // Nearest rows, as a stretched picture is drawn: the rows keep their colours.
    return QPixmap::fromImage(gradient.scaled(size, Qt::IgnoreAspectRatio, Qt::FastTransformation));
}

// The gradient's rows stretched over whatever size the widget has now or
// later (a strip in a layout gets its size when the window is shown).
QBrush StretchedRows(const std::vector<QColor>& rows) {
    QLinearGradient g(0, 0, 0, 1);
    g.setCoordinateMode(QGradient::ObjectBoundingMode);
    const double n = static_cast<double>(rows.size());
    for (size_t r = 0; r < rows.size(); ++r) {
        g.setColorAt(static_cast<double>(r) / n, rows[r]);
        g.setColorAt((static_cast<double>(r) + 1.0) / n - 1e-6, rows[r]);
    }
    return QBrush(g);
}

void Fill(QWidget* w, const QBrush& brush) {
    QPalette p = w->palette();
    p.setBrush(QPalette::Window, brush);
    w->setPalette(p);
    w->setAutoFillBackground(true);
}

void Bordered(QWidget* w, const QColor& fill, const QColor& border) {
    // The frame itself only, not the labels on it.
    w->setStyleSheet(QStringLiteral(".QFrame{background:%1;border:1px solid %2;}")
                         .arg(fill.name(), border.name()));
}

}  // namespace

SchemeColours SchemeOf(ColourValue base, const QPalette& system) {
    const QColor resolved = ResolveColour(base, system);
    const Shades s = ShadesOf(resolved);
    return {resolved, s.dark, s.light, s.pale};
}

void SetSchemeRole(QWidget* widget, SchemeRole role) {
    widget->setProperty(kRoleProperty, static_cast<int>(role));
}

QBrush SchemeBrushOf(const QWidget* widget) {
    return widget->palette().brush(QPalette::Window);
}

void SetTextBackdrop(QWidget* widget, SchemeRole background) {
    widget->setProperty(kBackdropProperty, static_cast<int>(background));
}

void SetDesignedText(QWidget* widget, const QColor& designed) {
    widget->setProperty(kDesignedProperty, designed);
    // Until the scheme is painted: the colour as designed.
    SetLabelText(widget, designed, designed);
}

void ShowScheme(QWidget* root, const SchemeColours& c, bool wantGradient, const QPalette& system) {
    QList<QWidget*> widgets = root->findChildren<QWidget*>();
    widgets.prepend(root);
    const TextColours texts = TextColoursOf(c, system, wantGradient);
    const bool gradient = texts.gradient;
    // Parents first (findChildren lists them so), so that a text colour of
    // the widget's own is set after the one it would inherit.
    for (QWidget* w : widgets) {
        const QVariant designed = w->property(kDesignedProperty);
        const bool hasBackdrop =
            w->property(kRoleProperty).isValid() || w->property(kBackdropProperty).isValid();
        if (!designed.isValid() && !hasBackdrop) {
            continue;
        }
        const std::optional<Backdrop> under = BackdropUnder(w);
        if (!under) {
            continue;
        }
        if (designed.isValid()) {
            const QColor colour = texts.designedOn(designed.value<QColor>(), *under);
            SetLabelText(w, colour, colour);
        } else {
            SetLabelText(w, texts.on(*under), texts.disabledOn(*under));
        }
    }
    const QImage image = GradientImage(c.base);
    const QBrush strip = StretchedRows(DrawGrad(c.base));
    for (QWidget* w : widgets) {
        const QVariant role = w->property(kRoleProperty);
        if (!role.isValid()) {
            continue;
        }
        switch (static_cast<SchemeRole>(role.toInt())) {
            case SchemeRole::Window: {
                if (!gradient) {
                    Fill(w, c.base);
                    break;
                }
                // One column as tall as the window, repeated across it (the
                // gradient's rows are alike across): not a picture of the
                // whole window in memory.
                QPixmap face(1, w->height());
                face.fill(c.base);
                {
                    QPainter painter(&face);
                    painter.drawPixmap(0, 0, Stretched(image, QSize(1, kTopBandPixels)));
                }
                Fill(w, face);
                break;
            }
            case SchemeRole::HeaderStrip:
                Fill(w, gradient ? strip : QBrush(c.base));
                break;
            case SchemeRole::Panel:
                Bordered(w, c.light, c.dark);
                break;
            case SchemeRole::PalePanel:
                Bordered(w, c.pale, c.dark);
                break;
            case SchemeRole::Page:
                Fill(w, c.light);
                break;
            case SchemeRole::PaleArea:
                Fill(w, c.pale);
                break;
        }
    }
}

}  // namespace noctiva::theme
