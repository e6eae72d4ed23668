#pragma once
// The "Цветовая схема" submenu: nine fixed schemes and a colour of the
// user's own ("Другая"), the base colour they set, and the window painted in
// it. The compatibility mode leaves the header gradient out.

#include <QColor>
#include <QObject>
#include <array>
#include <functional>
#include <optional>

#include "theme/ColourSchemes.h"
#include "theme/SchemePainter.h"

class QAction;
class QWidget;

namespace noctiva::theme {

class SchemeChoice : public QObject {
    Q_OBJECT
  public:
    // Asks the user for a colour, starting at `initial`; nothing when cancelled.
    using AskColour = std::function<std::optional<QColor>(const QColor& initial)>;

    // `items`: "Системная" to "Металлик"; `custom`: "Другая"; `colours`: where
    // the window's parts read the scheme's colours, kept up to date here;
    // `noGradient`: whether the compatibility mode is on.
    SchemeChoice(QWidget* window, std::array<QAction*, kSchemeCount> items, QAction* custom,
                 SchemeColours& colours, std::function<bool()> noGradient,
                 QObject* parent = nullptr);

    // Start-up: the own colour when `customColor`, else scheme `color`
    // (outside 0 to 8: the base colour stays as it is, no item checked).
    // Paints nothing: ShowScheme follows.
    void Load(bool customColor, ColourValue colorValue, int color);
    // Paints the window in the base colour: background, shades, gradient.
    void ShowScheme();

    // The base colour as stored ("ColorValue").
    ColourValue base() const { return base_; }
    // The scheme chosen, or -1 ("Другая" or none).
    int checkedScheme() const;
    // "Другая" is the scheme chosen.
    bool customChecked() const;

    // The colour dialog, or in its place a test's answer.
    void AnswerWith(AskColour ask) { ask_ = std::move(ask); }

  signals:
    // The window was painted anew (parts that keep colours of their own follow).
    void painted();

  private:
    void Choose(int i);
    void ChooseCustom();
    void CheckOnly(QAction* item);

    QWidget* window_;
    std::array<QAction*, kSchemeCount> mnuc;
    QAction* mnucEx;
    SchemeColours& colours_;
    std::function<bool()> noGradient_;
    AskColour ask_;
    ColourValue base_ = kButtonFace;
    QAction* checked_ = nullptr;  // the item checked last by this object
};

}  // namespace noctiva::theme
