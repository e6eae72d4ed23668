// Where the user stands and how lunar days are counted: "Местоположение…"
// and the pair "Лунный день: от возраста Луны" / "от восхода Луны" in the
// options menu. Every part that shows the Moon's rises or counts lunar days
// takes the place and the rule from one SkyOptions.

#include <QAction>
#include <array>

#include "app/CalendarPage.h"
#include "app/DayChangesTips.h"
#include "app/DayReportController.h"
#include "app/Dialogs.h"
#include "app/Form1.h"
#include "app/PlaceDialog.h"
#include "app/SkyOptions.h"
#include "app/WindowCommands.h"
#include "platform/SettingsStore.h"
#include "search/SearchPanel.h"
#include "shell/CalendarExport.h"

namespace noctiva::app {

void Form1::AttachSky(const Wiring& w) {
    sky_ = new SkyOptions(context.store, this);

    DayChangesTips* dayTips = w.dayTips;
    shell::CalendarExporter* exporter = w.exporter;
    QAction* mnuPlace = w.commands->action(Command::Place);
    const std::array<QAction*, 2> mnuLunarDay = {w.commands->action(Command::LunarDayByAge),
                                                 w.commands->action(Command::LunarDayByMoonrise)};

    const auto apply = [this, w, dayTips, exporter, mnuLunarDay] {
        const core::LunarDayRule& rule = sky_->rule();
        const bool byMoonrise = rule.kind == core::LunarDayRuleKind::Moonrise;
        mnuLunarDay[byMoonrise ? 1 : 0]->setChecked(true);
        w.calendar->SetLunarDayRule(rule);
        w.calendar->RebuildMonth();
        dayTips->SetSky(rule);
        search_->SetLunarDayRule(rule);
        exporter->setSky({false, rule});
        w.report->SetSky(rule);
    };
    apply();
    QObject::connect(sky_, &SkyOptions::changed, this, apply);

    const auto refused = [this] {
        dialogs_->Warn(QStringLiteral("Настройки не сохранены: %1").arg(context.store.lastError()));
    };
    for (size_t i = 0; i < mnuLunarDay.size(); ++i) {
        const auto kind = i == 0 ? core::LunarDayRuleKind::Age : core::LunarDayRuleKind::Moonrise;
        QObject::connect(
            mnuLunarDay[i], &QAction::triggered, this, [this, kind, refused, mnuLunarDay] {
                if (!sky_->SetRuleKind(kind)) {
                    refused();
                    // The check mark stays with the rule in force.
                    mnuLunarDay[sky_->ruleKind() == core::LunarDayRuleKind::Moonrise ? 1 : 0]
                        ->setChecked(true);
                }
            });
    }
    QObject::connect(mnuPlace, &QAction::triggered, this, [this] {
        auto* dialog = new PlaceDialog(
            sky_->place(), [this](const core::Place& place) { return sky_->SetPlace(place); },
            [this] { return context.store.lastError(); }, this);
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        dialog->open();
    });
}

}  // namespace noctiva::app
