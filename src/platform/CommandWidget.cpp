#include "platform/CommandWidget.h"

#include <QEvent>
#include <QFont>
#include <QHBoxLayout>
#include <QMetaMethod>
#include <QMouseEvent>

#include "platform/Fonts.h"

namespace noctiva::platform {

CommandWidget::CommandWidget(QWidget* parent, Trigger trigger) : QLabel(parent), trigger_(trigger) {
    setCursor(Qt::PointingHandCursor);
    setMouseTracking(true);
}

void CommandWidget::setContent(const QPixmap& icon, const QString& caption, const QFont& font,
                               QMargins margins, int spacing) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(margins);
    layout->setSpacing(spacing);
    auto* image = new QLabel(this);
    image->setPixmap(icon);
    image->setAttribute(Qt::WA_TransparentForMouseEvents);
    caption_ = new QLabel(caption, this);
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
        case QEvent::Enter:
        case QEvent::MouseMove:
            if (isSignalConnected(QMetaMethod::fromSignal(&CommandWidget::hovered))) {
                emit hovered(this);
                event->accept();
                return true;
            }
            break;
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:  // the second press of a quick pair
            event->accept();
            if (trigger_ == Trigger::Release) {
                armed_ = static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton;
            } else if (isEnabled()) {
                emit clicked();
            }
            return true;
        case QEvent::MouseButtonRelease:
            if (trigger_ == Trigger::Release) {
                const auto* mouse = static_cast<QMouseEvent*>(event);
                const bool click = armed_ && mouse->button() == Qt::LeftButton &&
                                   rect().contains(mouse->position().toPoint());
                armed_ = false;
                event->accept();
                if (click && isEnabled()) {
                    emit clicked();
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
    command->setContent(icon, caption, UiFont(pointSize), QMargins(2, 0, 2, 0), 4);
    command->captionLabel()->setWordWrap(true);
    return command;
}

CommandWidget* PictureCommand(QWidget* parent, const QPixmap& picture, QSize size,
                              const QString& tip, CommandWidget::Trigger trigger) {
    auto* command = new CommandWidget(parent, trigger);
    command->setPixmap(picture);
    command->setFixedSize(size);
    command->setToolTip(tip);
    return command;
}

}  // namespace noctiva::platform
