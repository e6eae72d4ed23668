/*
 * Keeps the notification choices in the settings store's main section and shows them as the
 * "Уведомления" submenu. ReadAlertOptions sets the checks at construction; after that the menu's
 * items hold the state. Any triggered item makes Chosen read them back through options(), write
 * all eight keys with WriteAlertOptions, emit changed, and then emit saveFailed if the store
 * refused. The seven kind items follow the AlertOptions fields in a fixed order, and the four lead
 * items follow kAlertLeadMinutes by index.
 */
#include "shell/NotificationMenu.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>

#include "platform/SettingsStore.h"

namespace noctiva::shell {

namespace {

QString Key(const char* name) {
    return QString::fromLatin1(name);
}

QString BoolText(bool on) {
    // Booleans go to the store as the words "True" and "False".
    return on ? QStringLiteral("True") : QStringLiteral("False");
}

}  // namespace

AlertOptions ReadAlertOptions(const platform::SettingsStore& store) {
    const QString section = platform::kMainSection;
    AlertOptions o;
    o.phases = store.GetBool(section, Key(NotificationKeys::kPhases), false);
    o.lunarDays = store.GetBool(section, Key(NotificationKeys::kLunarDays), false);
    o.signs = store.GetBool(section, Key(NotificationKeys::kSigns), false);
    o.moonrises = store.GetBool(section, Key(NotificationKeys::kMoonrises), false);
    o.dayNotes = store.GetBool(section, Key(NotificationKeys::kDayNotes), true);
    o.eclipses = store.GetBool(section, Key(NotificationKeys::kEclipses), true);
    o.apsides = store.GetBool(section, Key(NotificationKeys::kApsides), false);
    // The stored lead is kept only when it equals one of kAlertLeadMinutes; a missing key or any
    // other number leaves 0, the moment of the event.
    const int lead = store.GetInt(section, Key(NotificationKeys::kLead), 0);
    o.leadMinutes = 0;
    for (const int offered : kAlertLeadMinutes) {
        if (lead == offered) {
            o.leadMinutes = lead;
        }
    }
    return o;
}

bool WriteAlertOptions(platform::SettingsStore& store, const AlertOptions& o) {
    // All eight keys go in one SaveSettings call, the lead as a decimal number; the result is the
    // store's success, which callers must check.
    return store.SaveSettings(platform::kMainSection,
                              {{Key(NotificationKeys::kPhases), BoolText(o.phases)},
                               {Key(NotificationKeys::kLunarDays), BoolText(o.lunarDays)},
                               {Key(NotificationKeys::kSigns), BoolText(o.signs)},
                               {Key(NotificationKeys::kMoonrises), BoolText(o.moonrises)},
                               {Key(NotificationKeys::kDayNotes), BoolText(o.dayNotes)},
                               {Key(NotificationKeys::kEclipses), BoolText(o.eclipses)},
                               {Key(NotificationKeys::kApsides), BoolText(o.apsides)},
                               {Key(NotificationKeys::kLead), QString::number(o.leadMinutes)}});
}

NotificationMenu::NotificationMenu(QMenu* options, platform::SettingsStore& store, QObject* parent)
    : QObject(parent), store_(store) {
    menu_ = options->addMenu(QStringLiteral("Уведомления"));
    menu_->setObjectName(QStringLiteral("mnuNotify"));
    const AlertOptions o = ReadAlertOptions(store_);
    // This order fixes each item's index. options() reads kinds_ by the same indices 0 to 6, so
    // reordering one list means reordering the other.
    const std::array<std::pair<QString, bool>, 7> kinds{{
        {QStringLiteral("Новолуние и полнолуние"), o.phases},
        {QStringLiteral("Начало лунного дня"), o.lunarDays},
        {QStringLiteral("Вход Луны в знак"), o.signs},
        {QStringLiteral("Восход Луны"), o.moonrises},
        {QStringLiteral("Заметки дня"), o.dayNotes},
        {QStringLiteral("Затмения, видимые здесь"), o.eclipses},
        {QStringLiteral("Перигей и апогей"), o.apsides},
    }};
    for (size_t i = 0; i < kinds.size(); ++i) {
        kinds_[i] = menu_->addAction(kinds[i].first);
        kinds_[i]->setCheckable(true);
        kinds_[i]->setChecked(kinds[i].second);
        // triggered comes only from the user's choice, not from setChecked, so setting the checks
        // here writes nothing back to the store.
        QObject::connect(kinds_[i], &QAction::triggered, this, &NotificationMenu::Chosen);
    }
    menu_->addSeparator();
    // The group makes the four lead items exclusive, so choosing one unchecks the rest; the
    // submenu owns and deletes it.
    auto* group = new QActionGroup(menu_);
    const std::array<QString, 4> leads{QStringLiteral("В момент события"),
                                       QStringLiteral("За 15 минут"), QStringLiteral("За час"),
                                       QStringLiteral("За сутки")};
    for (size_t i = 0; i < leads.size(); ++i) {
        leads_[i] = menu_->addAction(leads[i]);
        leads_[i]->setCheckable(true);
        // The label leads[i] stands for kAlertLeadMinutes[i], so the two must keep the same length
        // and order.
        leads_[i]->setChecked(kAlertLeadMinutes[i] == o.leadMinutes);
        group->addAction(leads_[i]);
        QObject::connect(leads_[i], &QAction::triggered, this, &NotificationMenu::Chosen);
    }
}

AlertOptions NotificationMenu::options() const {
    // With no lead item checked, leadMinutes keeps the value a fresh AlertOptions has.
    AlertOptions o;
    o.phases = kinds_[0]->isChecked();
    o.lunarDays = kinds_[1]->isChecked();
    o.signs = kinds_[2]->isChecked();
    o.moonrises = kinds_[3]->isChecked();
    o.dayNotes = kinds_[4]->isChecked();
    o.eclipses = kinds_[5]->isChecked();
    o.apsides = kinds_[6]->isChecked();
    for (size_t i = 0; i < leads_.size(); ++i) {
        if (leads_[i]->isChecked()) {
            o.leadMinutes = kAlertLeadMinutes[i];
        }
    }
    return o;
}

void NotificationMenu::Chosen() {
    const AlertOptions o = options();
    // The choice holds for this run even when it could not be kept.
    const bool saved = WriteAlertOptions(store_, o);
    // changed is emitted whether or not the write succeeded, and saveFailed follows it with the
    // store's lastError, so listeners apply the choice before they hear of the failure.
    emit changed(o);
    if (!saved) {
        emit saveFailed(store_.lastError());
    }
}

}  // namespace noctiva::shell
