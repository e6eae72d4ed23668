/*
 * An invisible child of the grid that filters the grid's events. A focus change sets whether the
 * keyboard was used and places or hides the dotted frame. Arrow keys move the Selection by the
 * step from GridStep, and Enter emits noteRequested. Both key events are consumed before the
 * window's shortcuts see them. The owner calls FollowCell with the selected day's cell, and
 * ShowMark lays the frame over that cell only while the grid has the focus and the keyboard has
 * been used.
 */
#include "app/GridKeys.h"

#include <QAccessible>
#include <QKeyEvent>
#include <QPainter>

#include "app/Selection.h"

namespace noctiva::app {

int GridStep(int key, Qt::KeyboardModifiers modifiers) {
    // Keypad arrows carry KeypadModifier, so it is masked out: keypad Left gives -1, while
    // Shift+Left or Ctrl+Left gives 0.
    if ((modifiers & ~Qt::KeypadModifier) != Qt::NoModifier) {
        return 0;
    }
    switch (key) {
        case Qt::Key_Left:
            return -1;
        case Qt::Key_Right:
            return +1;
        case Qt::Key_Up:
            return -7;
        case Qt::Key_Down:
            return +7;
        default:
            return 0;
    }
}

GridKeys::GridKeys(QWidget* grid, Selection& selection)
    : QWidget(grid), grid_(grid), selection_(selection) {
    // Clicks pass through the frame to the day cell beneath it, and the frame never takes the
    // focus from the grid. It stays hidden until ShowMark finds all its conditions met.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    hide();
    // StrongFocus lets both Tab and a click give the grid the keyboard.
    grid_->setFocusPolicy(Qt::StrongFocus);
    grid_->installEventFilter(this);
    // An accessible name set elsewhere is kept.
    if (grid_->accessibleName().isEmpty()) {
        grid_->setAccessibleName(QStringLiteral("Дни месяца"));
    }
}

void GridKeys::FollowCell(QWidget* cell) {
    cell_ = cell;
    ShowMark();
    // Screen readers are told of the cell only while the grid holds the focus, so following the
    // selection from elsewhere does not pull their focus.
    if (cell_ != nullptr && grid_->hasFocus()) {
        QAccessibleEvent focus(cell_, QAccessible::Focus);
        QAccessible::updateAccessibility(&focus);
    }
}

void GridKeys::ShowMark() {
    // Any one of these failing hides the frame: no cell for the selected day, the focus is
    // elsewhere, or only the mouse has been used.
    if (cell_ == nullptr || !grid_->hasFocus() || !keyboardUsed_) {
        hide();
        return;
    }
    setGeometry(cell_->geometry());
    // Raised so that it is drawn above the day cells.
    raise();
    show();
    update();
}

bool GridKeys::eventFilter(QObject* watched, QEvent* event) {
    if (watched != grid_) {
        return QWidget::eventFilter(watched, event);
    }
    switch (event->type()) {
        case QEvent::FocusIn:
        case QEvent::FocusOut:
            if (event->type() == QEvent::FocusIn) {
                // Back from a dialog or another window, the frame is as it was.
                const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
                // A click hides the frame until an arrow key is pressed. Window activation and
                // closing popups leave the flag as it was, and any other reason, such as Tab,
                // shows the frame.
                if (reason == Qt::MouseFocusReason) {
                    keyboardUsed_ = false;
                } else if (reason != Qt::ActiveWindowFocusReason &&
                           reason != Qt::PopupFocusReason) {
                    keyboardUsed_ = true;
                }
            }
            ShowMark();
            if (event->type() == QEvent::FocusIn && cell_ != nullptr) {
                QAccessibleEvent focus(cell_, QAccessible::Focus);
                QAccessible::updateAccessibility(&focus);
            }
            break;
        // Accepting the ShortcutOverride keeps window shortcuts from taking the arrows and Enter.
        // Only the KeyPress acts, and both are consumed.
        case QEvent::ShortcutOverride:
        case QEvent::KeyPress: {
            auto* key = static_cast<QKeyEvent*>(event);
            const bool enter = (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
                               (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
            const int step = GridStep(key->key(), key->modifiers());
            if (step == 0 && !enter) {
                break;
            }
            event->accept();  // the grid's keys before any shortcut of the window
            if (event->type() == QEvent::KeyPress) {
                keyboardUsed_ = true;
                ShowMark();
                if (enter) {
                    emit noteRequested();
                } else {
                    // Past 1900 to 2100 the selection refuses and nothing moves.
                    selection_.Select(selection_.value() + step);
                }
            }
            return true;
        }
        default:
            break;
    }
    return QWidget::eventFilter(watched, event);
}

void GridKeys::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setPen(QPen(palette().color(QPalette::HighlightedText), 1, Qt::DotLine));
    // Drawn inset from the edges so that the whole one-pixel dotted line lies inside the frame.
    painter.drawRect(rect().adjusted(1, 1, -2, -2));
}

}  // namespace noctiva::app
