// The sky beyond the lunar day: the grid's marks of eclipses, perigees,
// apogees and supermoons with their tooltip lines, "Затмения…" of the
// options menu, and the choice of what counts as a supermoon.

#include <QAction>
#include <array>

#include "app/CalendarPage.h"
#include "app/DayChangesTips.h"
#include "app/DayReportController.h"
#include "app/Dialogs.h"
#include "app/EclipseListDialog.h"
#include "app/Form1.h"
#include "app/Navigation.h"
#include "app/Selection.h"
#include "app/SkyMarks.h"
#include "app/SkyOptions.h"
#include "app/WindowCommands.h"
#include "platform/SettingsStore.h"

namespace noctiva::app {

void Form1::AttachEclipses(const Wiring& w) {
    auto* marks = new SkyMarks(*w.calendar, context.zone, this);
    w.dayTips->AddLines([marks](int year, int month, int day) {
        return marks->TipLines(year, month, day).toStdString();
    });

    static constexpr std::array<std::pair<Command, core::SupermoonRule>, 3> kRules = {{
        {Command::SupermoonOff, core::SupermoonRule::Off},
        {Command::SupermoonNinetyPercent, core::SupermoonRule::NinetyPercent},
        {Command::SupermoonUnder360000, core::SupermoonRule::Under360000},
    }};
    WindowCommands* commands = w.commands;
    const auto apply = [this, commands, marks, report = w.report] {
        for (const auto& [command, rule] : kRules) {
            if (rule == sky_->supermoon()) {
                commands->action(command)->setChecked(true);
            }
        }
        marks->SetSky(sky_->place(), sky_->supermoon());
        report->SetSupermoonRule(sky_->supermoon());
    };
    apply();
    QObject::connect(sky_, &SkyOptions::changed, this, apply);
    for (const auto& [command, rule] : kRules) {
        QObject::connect(commands->action(command), &QAction::triggered, this, [this, rule, apply] {
            if (!sky_->SetSupermoon(rule)) {
                dialogs_->Warn(
                    QStringLiteral("Настройки не сохранены: %1").arg(context.store.lastError()));
                apply();  // the check mark stays with the rule in force
            }
        });
    }

    Navigation* navigation = w.navigation;
    QObject::connect(
        commands->action(Command::Eclipses), &QAction::triggered, this, [this, navigation] {
            // From today, at the place chosen.
            auto* dialog = new EclipseListDialog(sky_->place(), context.now(), context.zone, this);
            dialog->setAttribute(Qt::WA_DeleteOnClose);
            QObject::connect(dialog, &EclipseListDialog::chosen, navigation, &Navigation::GotoDate);
            dialog->open();
        });
}

}  // namespace noctiva::app
