#pragma once
// What a screen reader finds of a window's text fields: every field of the
// window's accessibility tree (hidden ones too) that has no name to say.

#include <QAccessible>
#include <QStringList>
#include <QWidget>

namespace noctiva::testing {

// The fields without a name, each as its class and object name
// ("QPlainTextEdit Text2"); empty when every field has a name.
inline QStringList UnnamedTextFields(QWidget* window) {
    QStringList unnamed;
    const auto visit = [&unnamed](const auto& self, QAccessibleInterface* node, int depth) {
        if (node == nullptr || depth > 40) {
            return;
        }
        const QAccessible::Role role = node->role();
        const bool field = role == QAccessible::EditableText || role == QAccessible::SpinBox ||
                           (node->textInterface() != nullptr && node->state().editable);
        if (field && node->text(QAccessible::Name).trimmed().isEmpty()) {
            const QObject* o = node->object();
            unnamed << (o != nullptr ? QString::fromLatin1(o->metaObject()->className()) + u' ' +
                                           o->objectName()
                                     : QStringLiteral("?"));
        }
        for (int i = 0; i < node->childCount(); ++i) {
            self(self, node->child(i), depth + 1);
        }
    };
    visit(visit, QAccessible::queryAccessibleInterface(window), 0);
    return unnamed;
}

}  // namespace noctiva::testing
