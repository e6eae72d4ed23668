/*
 * Ties the scheme menu to the base colour and repaints the window in it. A fixed item's trigger
 * runs Choose, which checks the item, sets base_ through SetCol and calls ShowScheme. The custom
 * item runs ChooseCustom, which asks for a colour through ask_ when one is set and otherwise
 * through the colour dialog. ShowScheme recomputes the shared SchemeColours from base_, paints the
 * window and then emits painted. Load only sets base_ and the checks, so a ShowScheme call has to
 * follow it.
 */
#include "theme/SchemeChoice.h"

#include <QAction>
#include <QApplication>
#include <QColorDialog>
#include <QWidget>

namespace noctiva::theme {

SchemeChoice::SchemeChoice(QWidget* window, std::array<QAction*, kSchemeCount> items,
                           QAction* custom, SchemeColours& colours,
                           std::function<bool()> noGradient, QObject* parent)
    : QObject(parent),
      window_(window),
      mnuc(items),
      mnucEx(custom),
      colours_(colours),
      noGradient_(std::move(noGradient)) {
    // Each lambda captures its own copy of i, so item i always chooses scheme i.
    for (int i = 0; i < kSchemeCount; ++i) {
        QObject::connect(mnuc[static_cast<size_t>(i)], &QAction::triggered, this,
                         [this, i] { Choose(i); });
    }
    QObject::connect(mnucEx, &QAction::triggered, this, &SchemeChoice::ChooseCustom);
}

// Checks only `item` and remembers it in checked_; a null item unchecks every entry.
void SchemeChoice::CheckOnly(QAction* item) {
    for (QAction* a : mnuc) {
        a->setChecked(a == item);
    }
    mnucEx->setChecked(mnucEx == item);
    checked_ = item;
}

void SchemeChoice::Load(bool customColor, ColourValue colorValue, int color) {
    if (customColor) {
        base_ = colorValue;
        CheckOnly(mnucEx);
    } else if (SetCol(color, base_)) {
        CheckOnly(mnuc[static_cast<size_t>(color)]);
    } else {
        CheckOnly(nullptr);
    }
}

// Returns -1 when checked_ is the custom item or null.
int SchemeChoice::checkedScheme() const {
    for (int i = 0; i < kSchemeCount; ++i) {
        if (mnuc[static_cast<size_t>(i)] == checked_) {
            return i;
        }
    }
    return -1;
}

bool SchemeChoice::customChecked() const {
    return checked_ != nullptr && checked_ == mnucEx;
}

void SchemeChoice::Choose(int i) {
    // Choosing the checked item again paints the same colours again.
    CheckOnly(mnuc[static_cast<size_t>(i)]);
    SetCol(i, base_);
    ShowScheme();
}

void SchemeChoice::ChooseCustom() {
    // The colour dialog opens at pure red each time, not at the current base colour.
    const QColor initial(255, 0, 0);
    std::optional<QColor> chosen;
    if (ask_) {
        chosen = ask_(initial);
    } else {
        const QColor c = QColorDialog::getColor(initial, window_, QStringLiteral("Цвет"));
        if (c.isValid()) {
            chosen = c;
        }
    }
    if (!chosen) {
        // The menu checked the item when it was clicked: the checks go back
        // to what they were, and nothing else changes.
        CheckOnly(checked_);
        return;
    }
    CheckOnly(mnucEx);
    base_ = ColourValueOf(*chosen);
    ShowScheme();
}

void SchemeChoice::ShowScheme() {
    colours_ = SchemeOf(base_, QApplication::palette());
    // An empty noGradient_ counts as compatibility mode off, so the gradient is asked for.
    theme::ShowScheme(window_, colours_, !(noGradient_ && noGradient_()), QApplication::palette());
    emit painted();
}

}  // namespace noctiva::theme
