#pragma once
// The "Настройки" menu. Its check marks follow the window's options
// (WindowOptions); choosing an item sets the option there, and the window
// reads the options, never the check marks. The menu is laid out from the
// window's commands (WindowCommands). One more option is one field of
// OptionValues, one command, one line here and one settings key.

#include <QMenu>
#include <array>
#include <vector>

#include "app/WindowOptions.h"
#include "descriptions/PageText.h"
#include "shell/AutostartOption.h"

class QAction;

namespace noctiva::app {

class WindowCommands;

class OptionsMenu : public QMenu {
    Q_OBJECT
  public:
    // The font sizes, "Мелкий" to "Очень крупный".
    static constexpr int kFontItems = descriptions::kFontSizeItems;

    // `autostartWarn` tells the user why the autostart entry was not changed.
    OptionsMenu(QWidget* parent, const WindowCommands& commands, WindowOptions& options,
                shell::AutostartOption::Warn autostartWarn);

    // Sets "Автозагрузка" from the user's autostart entry as it is on disk.
    void RefreshAutostart();
    // A hint on the item of an on/off option.
    void SetHint(bool OptionValues::*field, const QString& text);

  private:
    struct Toggle {
        bool OptionValues::*field;
        QAction* item;
    };
    void AddToggle(QAction* item, bool OptionValues::*field);
    // The check marks as the options are.
    void Reflect();

    WindowOptions& options_;
    std::vector<Toggle> toggles_;
    std::array<QAction*, kFontItems> fontItems_{};
    shell::AutostartOption* autostart_ = nullptr;
};

}  // namespace noctiva::app
