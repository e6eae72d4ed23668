/*
 * Builds the window's clickable commands: a label that reports any mouse press as `clicked` and
 * the pointer's entry or movement as `hovered`, plus two helpers that make one. One helper lays
 * out a 16 by 16 icon and a wrapping caption in a given rectangle; the other shows a picture alone
 * at a fixed size. The helpers' inner labels let the mouse through, so every press and move inside
 * the area reaches the command's own `event`.
 */
#include "app/CommandWidget.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QMetaMethod>

#include "pictures.h"
#include "platform/Fonts.h"

namespace noctiva::app {

// Mouse tracking makes MouseMove arrive with no button held, which the hover signal depends on.
CommandWidget::CommandWidget(QWidget* parent) : QLabel(parent) {
    setCursor(Qt::PointingHandCursor);
    setMouseTracking(true);
}

bool CommandWidget::event(QEvent* event) {
    // Handled before the widget's own rules, which drop the mouse events of a
    // greyed widget: a greyed command still shows its hover frame and still
    // keeps its presses from the surface below.
    switch (event->type()) {
        case QEvent::Enter:
        case QEvent::MouseMove:
            // The move is taken only while `hovered` has a receiver; otherwise QLabel handles it
            // and it goes on to the parent as usual.
            if (isSignalConnected(QMetaMethod::fromSignal(&CommandWidget::hovered))) {
                emit hovered(this);
                event->accept();
                return true;
            }
            break;
        case QEvent::MouseButtonPress:
            if (isEnabled()) {
                emit clicked();
            }
            // Only the press is taken here; releases and double-clicks still go to QLabel.
            return true;
        default:
            break;
    }
    return QLabel::event(event);
}

CommandWidget* CommandLabel(QWidget* parent, const QString& picture, const QString& caption,
                            QRect area, double pointSize) {
    auto* hit = new CommandWidget(parent);
    hit->setGeometry(area);
    auto* layout = new QHBoxLayout(hit);
    // The caption gets stretch 1 below, so it takes all width left beside the icon and wraps
    // inside `area`.
    layout->setContentsMargins(2, 0, 2, 0);
    layout->setSpacing(4);
    auto* icon = new QLabel(hit);
    icon->setPixmap(pictures::pixmap(picture, QSize(16, 16)));
    // The press then lands on `hit`, not on the child label, so `clicked` fires for the whole
    // area.
    icon->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* text = new QLabel(caption, hit);
    text->setFont(platform::UiFont(pointSize));
    text->setWordWrap(true);
    text->setAttribute(Qt::WA_TransparentForMouseEvents);
    layout->addWidget(icon);
    layout->addWidget(text, 1);
    return hit;
}

CommandWidget* PictureCommand(QWidget* parent, const QString& picture, QSize size,
                              const QString& tip) {
    auto* command = new CommandWidget(parent);
    command->setPixmap(pictures::pixmap(picture, size));
    // The widget is exactly the size the pixmap was made for.
    command->setFixedSize(size);
    command->setToolTip(tip);
    return command;
}

}  // namespace noctiva::app
