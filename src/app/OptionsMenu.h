#pragma once
// The "Настройки" menu. Its check marks follow the window's options
// (WindowOptions); choosing an item sets the option there, and the window
// reads the options, never the check marks. One more option is one field of
// OptionValues, one item here and one settings key.

#include <QMenu>
#include <array>
#include <vector>

#include "app/WindowOptions.h"
#include "descriptions/PageText.h"
#include "shell/AutostartOption.h"
#include "theme/ColourSchemes.h"

class QAction;

namespace noctiva::app {

class OptionsMenu : public QMenu {
    Q_OBJECT
  public:
    // The font sizes, "Мелкий" to "Очень крупный".
    static constexpr int kFontItems = descriptions::kFontSizeItems;

    // `autostartWarn` tells the user why the autostart entry was not changed.
    OptionsMenu(QWidget* parent, WindowOptions& options,
                shell::AutostartOption::Warn autostartWarn);

    // Sets "Автозагрузка" from the user's autostart entry as it is on disk.
    void RefreshAutostart();
    // A hint on the item of an on/off option.
    void SetHint(bool OptionValues::*field, const QString& text);

    // The items of "Цветовая схема", whose choice paints the window:
    // "Системная" to "Металлик", and "Другая".
    const std::array<QAction*, theme::kSchemeCount>& schemeItems() const { return schemeItems_; }
    QAction* customSchemeItem() const { return customScheme_; }

  private:
    struct Toggle {
        bool OptionValues::*field;
        QAction* item;
    };
    QAction* AddToggle(const QString& caption, bool OptionValues::*field);
    // The check marks as the options are.
    void Reflect();

    WindowOptions& options_;
    std::vector<Toggle> toggles_;
    std::array<QAction*, kFontItems> fontItems_{};
    std::array<QAction*, theme::kSchemeCount> schemeItems_{};
    QAction* customScheme_ = nullptr;
    shell::AutostartOption* autostart_ = nullptr;
};

}  // namespace noctiva::app
