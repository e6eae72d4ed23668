// The void-of-course Moon in the window: the three items "Луна без курса:
// …" of the options menu, the day report's lines and the cells' tooltips,
// all computed on one worker under the convention chosen.

#include <QAction>
#include <array>

#include "app/DayChangesTips.h"
#include "app/DayReportController.h"
#include "app/DayVoidsView.h"
#include "app/Dialogs.h"
#include "app/Form1.h"
#include "app/MonthVoids.h"
#include "app/SkyOptions.h"
#include "app/VoidOptions.h"
#include "app/VoidWorker.h"
#include "app/WindowCommands.h"
#include "app/report/DayReportPanel.h"
#include "platform/SettingsStore.h"

namespace noctiva::app {

void Form1::AttachVoid(const Wiring& w) {
    VoidOptions* voidOptions = &sky_->voids();
    auto* worker = new VoidWorker(this);
    auto* day = new DayVoidsView(*selection_, *worker, *w.report->panel().voidOfCourse(),
                                 context.zone, this);
    auto* month = new MonthVoids(*selection_, *worker, context.zone, this);
    w.dayTips->AddLines([month](int year, int m, int d) { return month->LinesOf(year, m, d); });

    // The items in the order of the menu; the last one shows none.
    const std::array<QAction*, 3> items = {w.commands->action(Command::VoidModern),
                                           w.commands->action(Command::VoidClassical),
                                           w.commands->action(Command::VoidOff)};
    const auto itemOf = [items](std::optional<core::VoidConvention> c) {
        return !c ? items[2] : items[*c == core::VoidConvention::Classical ? 1 : 0];
    };
    const auto apply = [voidOptions, day, month, itemOf] {
        const auto convention = voidOptions->convention();
        itemOf(convention)->setChecked(true);
        day->SetConvention(convention);
        month->SetConvention(convention);
    };
    apply();
    QObject::connect(voidOptions, &VoidOptions::changed, this, apply);

    const std::array<std::optional<core::VoidConvention>, 3> choices = {
        core::VoidConvention::Modern, core::VoidConvention::Classical, std::nullopt};
    for (size_t i = 0; i < items.size(); ++i) {
        QObject::connect(items[i], &QAction::triggered, this,
                         [this, voidOptions, i, choices, itemOf] {
                             if (!voidOptions->Set(choices[i])) {
                                 dialogs_->Warn(QStringLiteral("Настройки не сохранены: %1")
                                                    .arg(context.store.lastError()));
                                 // The check mark stays with the choice in force.
                                 itemOf(voidOptions->convention())->setChecked(true);
                             }
                         });
    }
}

}  // namespace noctiva::app
