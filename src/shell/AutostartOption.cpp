/*
 * Keeps a checkable menu action in step with the autostart entry: Refresh reads the check mark
 * from disk, and triggering the action enables or disables the entry, reads it back and passes
 * lastError to warn on failure.
 */
#include "shell/AutostartOption.h"

#include <QAction>

namespace noctiva::shell {

AutostartOption::AutostartOption(QAction* item, EntryOf entry, Warn warn, QObject* parent)
    : QObject(parent), item_(item), entry_(std::move(entry)), warn_(std::move(warn)) {
    item_->setCheckable(true);
    QObject::connect(item_, &QAction::triggered, this, &AutostartOption::Toggled);
}

void AutostartOption::Refresh() {
    item_->setChecked(entry_().isEnabled());
}

void AutostartOption::Toggled(bool checked) {
    // A fresh entry each time, built by entry_ at this moment.
    Autostart autostart = entry_();
    const bool done = checked ? autostart.enable() : autostart.disable();
    // Whatever happened, the check mark shows the entry as it now is.
    item_->setChecked(autostart.isEnabled());
    // warn_ may be empty; then a failure only shows in the check mark.
    if (!done && warn_) {
        warn_(QStringLiteral("Автозагрузка не изменена. %1").arg(autostart.lastError()));
    }
}

}  // namespace noctiva::shell
