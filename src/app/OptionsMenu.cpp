#include "app/OptionsMenu.h"

#include <QAction>
#include <QActionGroup>

#include "descriptions/PageText.h"

namespace noctiva::app {

OptionsMenu::OptionsMenu(QWidget* parent, WindowOptions& options,
                         shell::AutostartOption::Warn autostartWarn)
    : QMenu(QStringLiteral("Настройки"), parent), options_(options) {
    setObjectName(QStringLiteral("mnuOptions"));
    AddToggle(QStringLiteral("Показывать заметки"), &OptionValues::zam);
    AddToggle(QStringLiteral("Показывать Луну на эклиптике"), &OptionValues::ecliptic);
    addSeparator();
    // Its value is the user's autostart entry, kept by the desktop, not a setting.
    QAction* autostart = addAction(QStringLiteral("Автозагрузка"));
    autostart_ = new shell::AutostartOption(
        autostart, [] { return shell::Autostart::ForThisProgram(); }, std::move(autostartWarn),
        this);
    AddToggle(QStringLiteral("Сворачиваться в значок"), &OptionValues::toTray);
    addSeparator();

    QMenu* fontMenu = addMenu(QStringLiteral("Размер шрифта"));
    auto* fontGroup = new QActionGroup(fontMenu);
    for (int i = 0; i < kFontItems; ++i) {
        const std::string_view caption = descriptions::kFontSizeCaptions[static_cast<size_t>(i)];
        QAction* item = fontMenu->addAction(
            QString::fromUtf8(caption.data(), static_cast<qsizetype>(caption.size())));
        item->setCheckable(true);
        fontGroup->addAction(item);
        QObject::connect(item, &QAction::triggered, this, [this, i] {
            options_.Set(&OptionValues::fontSize, i);
            Reflect();  // the group checked the item even when the value stays
        });
        fontItems_[static_cast<size_t>(i)] = item;
    }

    // The scheme items are checked by the scheme choice, which paints the window.
    QMenu* schemeMenu = addMenu(QStringLiteral("Цветовая схема"));
    auto* schemeGroup = new QActionGroup(schemeMenu);
    const char* schemeCaptions[theme::kSchemeCount] = {"Системная",   "Голубая",   "Зеленая",
                                                       "Красная",     "Оранжевая", "Желтая",
                                                       "Темно-серая", "Бирюзовая", "Металлик"};
    for (size_t i = 0; i < schemeItems_.size(); ++i) {
        schemeItems_[i] = schemeMenu->addAction(QString::fromUtf8(schemeCaptions[i]));
        schemeItems_[i]->setCheckable(true);
        schemeGroup->addAction(schemeItems_[i]);
    }
    schemeMenu->addSeparator();
    customScheme_ = schemeMenu->addAction(QStringLiteral("Другая"));
    customScheme_->setCheckable(true);
    schemeGroup->addAction(customScheme_);
    addSeparator();
    AddToggle(QStringLiteral("Режим совместимости Wine"), &OptionValues::wineMode);

    QObject::connect(&options_, &WindowOptions::changed, this, &OptionsMenu::Reflect);
    Reflect();
}

QAction* OptionsMenu::AddToggle(const QString& caption, bool OptionValues::*field) {
    QAction* item = addAction(caption);
    item->setCheckable(true);
    QObject::connect(item, &QAction::triggered, this,
                     [this, field](bool on) { options_.Set(field, on); });
    toggles_.push_back({field, item});
    return item;
}

void OptionsMenu::Reflect() {
    const OptionValues& v = options_.values();
    for (const Toggle& t : toggles_) {
        t.item->setChecked(v.*(t.field));
    }
    for (size_t i = 0; i < fontItems_.size(); ++i) {
        fontItems_[i]->setChecked(static_cast<int>(i) == v.fontSize);
    }
}

void OptionsMenu::RefreshAutostart() {
    autostart_->Refresh();
}

void OptionsMenu::SetHint(bool OptionValues::*field, const QString& text) {
    setToolTipsVisible(true);
    for (const Toggle& t : toggles_) {
        if (t.field == field) {
            t.item->setToolTip(text);
        }
    }
}

}  // namespace noctiva::app
