/*
 * Makes a QLabel into a command that can be clicked, focused and announced. CommandWidget::event
 * takes mouse, hover and shortcut events before QLabel does, and keyPressEvent handles Space and
 * Enter. Both lead to activate, which triggers the bound QAction or emits clicked. The constructor
 * registers a factory that wraps each CommandWidget in CommandAccessible. That interface reads the
 * role, the selection and the name back from the widget and maps its press action onto activate.
 * setContent and the two free builders lay out either a picture alone or an icon beside a caption.
 */
#include "platform/CommandWidget.h"

#include <QAccessibleActionInterface>
#include <QAccessibleWidget>
#include <QAction>
#include <QEvent>
#include <QFont>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMetaMethod>
#include <QMouseEvent>
#include <QPainter>

#include "platform/Fonts.h"
#include "platform/WindowAccessible.h"

namespace noctiva::platform {

namespace {

// A command as screen readers see it: a button (or page tab) with its name
// and a press action; its icon and caption are part of it, not children.
class CommandAccessible : public QAccessibleWidget {
  public:
    explicit CommandAccessible(CommandWidget* command)
        : QAccessibleWidget(command, command->accessibleRole()) {}

    // The factory builds this interface only for CommandWidget objects, so the static cast holds.
    CommandWidget* command() const { return static_cast<CommandWidget*>(widget()); }

    QAccessible::Role role() const override { return command()->accessibleRole(); }
    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        // Only a page tab reports itself selectable and selected; a button keeps the base state
        // unchanged.
        if (command()->accessibleRole() == QAccessible::PageTab) {
            s.selectable = true;
            s.selected = command()->accessibleSelected();
        }
        return s;
    }
    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name) {
            return command()->spokenName();
        }
        return QAccessibleWidget::text(t);
    }
    // No children: the icon and caption labels stay out of the tree, so a reader meets one button
    // rather than three items.
    int childCount() const override { return 0; }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }

    QStringList actionNames() const override {
        QStringList names = QAccessibleWidget::actionNames();
        // Press goes first, so it is the action a reader offers by default.
        names.prepend(pressAction());
        return names;
    }
    void doAction(const QString& name) override {
        if (name == pressAction()) {
            command()->activate();
        } else {
            QAccessibleWidget::doAction(name);
        }
    }
};

QAccessibleInterface* CommandAccessibleFactory(const QString& className, QObject* object) {
    // Qt asks with the meta-object's class name, which includes the namespace. Any other class
    // gets nullptr, so the default interfaces handle it.
    if (className == QLatin1String("noctiva::platform::CommandWidget")) {
        return new CommandAccessible(static_cast<CommandWidget*>(object));
    }
    return nullptr;
}

}  // namespace

CommandWidget::CommandWidget(QWidget* parent, Trigger trigger) : QLabel(parent), trigger_(trigger) {
    setCursor(Qt::PointingHandCursor);
    setMouseTracking(true);
    // Tab reaches it; a click does not take the focus from the field being typed in.
    setFocusPolicy(Qt::TabFocus);
    // Once each: Qt keeps every factory once.
    QAccessible::installFactory(CommandAccessibleFactory);
    InstallWindowAccessible();  // the window a command stands on is a frame
}

void CommandWidget::activate() {
    // A greyed command ignores mouse, keyboard and screen-reader presses alike.
    if (!isEnabled()) {
        return;
    }
    // action_ is a QPointer, so an action deleted by its window reads as null and the command
    // falls back to emitting clicked.
    if (action_ != nullptr) {
        action_->trigger();
    } else {
        emit clicked();
    }
}

void CommandWidget::setAction(QAction* action) {
    if (action_ != nullptr) {
        // Drops every connection from the previous action, so its enabled state no longer greys
        // this command.
        QObject::disconnect(action_, nullptr, this, nullptr);
    }
    action_ = action;
    if (action_ == nullptr) {
        return;
    }
    // Copies the current state first, since the connection only reports later changes.
    setEnabled(action_->isEnabled());
    QObject::connect(action_, &QAction::enabledChanged, this, &QWidget::setEnabled);
}

void CommandWidget::setAccessibleSelected(bool selected) {
    if (selected == selected_) {
        return;
    }
    selected_ = selected;
    // Marks only the selected flag as changed; readers fetch the new value through
    // CommandAccessible::state.
    QAccessible::State changed;
    changed.selected = true;
    QAccessibleStateChangeEvent event(this, changed);
    QAccessible::updateAccessibility(&event);
}

QString CommandWidget::spokenName() const {
    // setContent stores the trimmed caption as the accessible name, so for icon-and-caption
    // commands this first branch answers.
    if (!accessibleName().isEmpty()) {
        return accessibleName();
    }
    if (!toolTip().isEmpty()) {
        return toolTip();
    }
    return (caption_ != nullptr ? caption_->text() : text()).trimmed();
}

void CommandWidget::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
        case Qt::Key_Space:
        case Qt::Key_Return:
        case Qt::Key_Enter:
            // Space or Enter held with Shift or Ctrl falls through to QLabel. KeypadModifier lets
            // the keypad's Enter count.
            if (event->modifiers() == Qt::NoModifier || event->modifiers() == Qt::KeypadModifier) {
                event->accept();
                // An auto-repeated key is still accepted but does not act again, so holding Enter
                // acts once.
                if (!event->isAutoRepeat()) {
                    activate();
                }
                return;
            }
            break;
        default:
            break;
    }
    QLabel::keyPressEvent(event);
}

void CommandWidget::paintEvent(QPaintEvent* event) {
    QLabel::paintEvent(event);
    if (!hasFocus()) {
        return;  // the command looks as it always did
    }
    QPainter painter(this);
    QPen pen(palette().color(QPalette::Highlight), 1, Qt::DotLine);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    // The one-pixel pen would fall outside the widget on the right and bottom edges without the -1
    // adjustment. For a 100 by 20 command the frame's right side is drawn at x 99.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

void CommandWidget::setContent(const QPixmap& icon, const QString& caption, const QFont& font,
                               QMargins margins, int spacing) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(margins);
    layout->setSpacing(spacing);
    auto* image = new QLabel(this);
    image->setPixmap(icon);
    // Both child labels let mouse events through, so a press on the icon or the caption reaches
    // the command's own event handler.
    image->setAttribute(Qt::WA_TransparentForMouseEvents);
    caption_ = new QLabel(caption, this);
    // The caption never takes the focus, so Tab stops only on the command itself.
    caption_->setFocusPolicy(Qt::NoFocus);
    caption_->setFont(font);
    caption_->setAttribute(Qt::WA_TransparentForMouseEvents);
    layout->addWidget(image);
    layout->addWidget(caption_, 1);
    setAccessibleName(caption.trimmed());
}

bool CommandWidget::event(QEvent* event) {
    // Handled before the widget's own rules, which drop the mouse events of a
    // greyed widget: a greyed command still shows its hover frame and still
    // keeps its clicks from the surface below.
    switch (event->type()) {
        // Accepting ShortcutOverride makes Qt deliver the key as a KeyPress to keyPressEvent,
        // instead of firing a window shortcut on the same key.
        case QEvent::ShortcutOverride: {
            // Space and Enter belong to the focused command, before any
            // shortcut of the window.
            const int key = static_cast<QKeyEvent*>(event)->key();
            const auto mods = static_cast<QKeyEvent*>(event)->modifiers();
            if ((key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter) &&
                (mods == Qt::NoModifier || mods == Qt::KeypadModifier)) {
                event->accept();
                return true;
            }
            break;
        }
        case QEvent::FocusIn:
        case QEvent::FocusOut:
            // Repaints to add or remove the dotted focus frame.
            update();
            break;
        case QEvent::Enter:
        case QEvent::MouseMove:
            // A move is swallowed only while someone listens; otherwise it goes through QLabel to
            // the surface below.
            if (isSignalConnected(QMetaMethod::fromSignal(&CommandWidget::hovered))) {
                emit hovered(this);
                event->accept();
                return true;
            }
            break;
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:  // the second press of a quick pair
            event->accept();
            // With Release, a press of any other button disarms. With Press, any button acts, and
            // so does each press of a double click, so two quick clicks act twice.
            if (trigger_ == Trigger::Release) {
                armed_ = static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton;
            } else {
                activate();
            }
            return true;
        case QEvent::MouseButtonRelease:
            if (trigger_ == Trigger::Release) {
                const auto* mouse = static_cast<QMouseEvent*>(event);
                // The release counts only when the left button went down here and comes up inside
                // the rectangle. For example, in a 40 by 20 command, a press at (5,5) and a
                // release at (-3,5) act on nothing.
                const bool click = armed_ && mouse->button() == Qt::LeftButton &&
                                   rect().contains(mouse->position().toPoint());
                // Every release disarms, so a press that ended elsewhere cannot count later.
                armed_ = false;
                event->accept();
                if (click) {
                    activate();
                }
                return true;
            }
            break;
        default:
            break;
    }
    return QLabel::event(event);
}

CommandWidget* CommandLabel(QWidget* parent, const QPixmap& icon, const QString& caption,
                            QRect area, double pointSize, CommandWidget::Trigger trigger) {
    auto* command = new CommandWidget(parent, trigger);
    command->setGeometry(area);
    // The margins are 2 pixels left and right, with 4 pixels between the icon and the caption.
    command->setContent(icon, caption, UiFont(pointSize), QMargins(2, 0, 2, 0), 4);
    // caption_ exists only once setContent has run, so word wrap is set after it.
    command->captionLabel()->setWordWrap(true);
    return command;
}

CommandWidget* PictureCommand(QWidget* parent, const QPixmap& picture, QSize size,
                              const QString& tip, CommandWidget::Trigger trigger) {
    auto* command = new CommandWidget(parent, trigger);
    // The label shows the picture itself and has no caption_, so spokenName falls back to the
    // tooltip.
    command->setPixmap(picture);
    command->setFixedSize(size);
    command->setToolTip(tip);
    return command;
}

}  // namespace noctiva::platform
