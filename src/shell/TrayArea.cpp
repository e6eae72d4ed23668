#include "shell/TrayArea.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QMenu>
#include <QSystemTrayIcon>
#include <QWidget>
#include <algorithm>

namespace noctiva::shell {

namespace {

// The icon's own window in an XEmbed notification area.
bool IsIconWindow(const QObject* o) {
    return o->isWidgetType() && qstrcmp(o->metaObject()->className(), "QSystemTrayIconSys") == 0;
}

}  // namespace

TrayArea::TrayArea(QObject* parent) : QObject(parent) {}

TrayArea::~TrayArea() {
    SetVisible(false);
}

QSystemTrayIcon* TrayArea::icon() {
    if (tray_ == nullptr) {
        tray_ = new QSystemTrayIcon(this);
        // Queued: the handlers may take the icon away, and with it the icon's
        // window whose mouse event is still being delivered.
        QObject::connect(
            tray_, &QSystemTrayIcon::activated, this,
            [this](QSystemTrayIcon::ActivationReason reason) {
                if (reason == QSystemTrayIcon::Trigger) {
                    emit MouseDown(1);
                } else if (reason == QSystemTrayIcon::Context) {
                    emit MouseDown(2);
                }
            },
            Qt::QueuedConnection);
        // (A click on the icon while its message shows is also reported as
        // a click on the message: not taken, so that the click and the
        // menu do what they always do.)
    }
    return tray_;
}

void TrayArea::SetIcon(const QIcon& icon) {
    icon_ = icon;
    if (icon_.isNull()) {
        SetVisible(false);
    } else if (visible_) {
        this->icon()->setIcon(icon_);
    }
}

void TrayArea::SetToolTip(const QString& text) {
    toolTip_ = text.trimmed();
    if (tray_ != nullptr) {
        tray_->setToolTip(ShownToolTip());
    }
}

void TrayArea::SetVisible(bool visible) {
    if (visible == visible_) {
        return;
    }
    visible_ = visible;
    QSystemTrayIcon* tray = icon();
    if (visible) {
        tray->setIcon(icon_);
        tray->setToolTip(ShownToolTip());
        tray->setContextMenu(menu_);
        tray->show();
        ++additions_;
        // The pointer over the icon reaches the program as events of the
        // icon's own window (the XEmbed notification area): watched only
        // while the icon is shown.
        QCoreApplication::instance()->installEventFilter(this);
    } else {
        QCoreApplication::instance()->removeEventFilter(this);
        tray->hide();
    }
}

bool TrayArea::ShowMessage(const QString& title, const QString& text) {
    if (!visible_ || !QSystemTrayIcon::supportsMessages()) {
        return false;
    }
    icon()->showMessage(title, text, icon_, 10000);
    return true;
}

void TrayArea::SetMenu(QMenu* menu) {
    menu_ = menu;
    if (tray_ != nullptr) {
        tray_->setContextMenu(menu);
    }
}

bool TrayArea::TellsLoss() const {
    if (!visible_) {
        return false;
    }
    const QWidgetList windows = QApplication::topLevelWidgets();
    return std::any_of(windows.cbegin(), windows.cend(), IsIconWindow);
}

bool TrayArea::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type == QEvent::Hide && visible_ && IsIconWindow(watched)) {
        // The area went away (the toolkit hides the icon's window then);
        // told from the event loop, as the toolkit is still at work.
        QMetaObject::invokeMethod(
            this,
            [this] {
                if (visible_) {
                    emit Lost();
                }
            },
            Qt::QueuedConnection);
    }
    if ((type == QEvent::Enter || type == QEvent::ToolTip) && IsIconWindow(watched) &&
        !movePending_) {
        // Later, from the event loop: the refresh lets events run, among
        // them a click that takes the icon's window away under this event.
        movePending_ = true;
        QMetaObject::invokeMethod(
            this,
            [this] {
                movePending_ = false;
                emit MouseMove();
            },
            Qt::QueuedConnection);
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace noctiva::shell
