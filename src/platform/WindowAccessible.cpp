/*
 * Registers an accessibility factory that gives plain top-level widgets a window role, or the role
 * stored on them as a property.
 */
#include "platform/WindowAccessible.h"

#include <QAccessibleWidget>
#include <QVariant>
#include <QWidget>

namespace noctiva::platform {

namespace {

constexpr char kRoleProperty[] = "noctivaAccessibleRole";

QAccessibleInterface* WindowFactory(const QString& className, QObject* object) {
    // Reached for a window whose own classes have no interface of their own.
    if (className != QLatin1String("QWidget") || !object->isWidgetType()) {
        return nullptr;
    }
    auto* widget = static_cast<QWidget*>(object);
    if (!widget->isWindow()) {
        return nullptr;
    }
    const QVariant role = widget->property(kRoleProperty);
    // A role set by SetWindowAccessibleRole is stored as an int and is turned back into a Role
    // here.
    return new QAccessibleWidget(widget, role.isValid()
                                             ? static_cast<QAccessible::Role>(role.toInt())
                                             : QAccessible::Window);
}

}  // namespace

void InstallWindowAccessible() {
    QAccessible::installFactory(WindowFactory);
}

void SetWindowAccessibleRole(QWidget* window, QAccessible::Role role) {
    window->setProperty(kRoleProperty, static_cast<int>(role));
}

}  // namespace noctiva::platform
