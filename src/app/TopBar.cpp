/*
 * Builds the window's top bar at fixed pixel positions: the previous- and next-day arrows, the
 * four date and time pickers, and the "Сейчас", settings and about labels. Each command widget
 * takes its action from WindowCommands and reports hovering through commandHovered. A
 * SelectionPickers child ties the pickers to the Selection. The event filter does two jobs. It
 * starts a one-second clock for the "Сейчас" tooltip, which TickClock stops once the tooltip
 * closes. It also moves focus between the day, month and year pickers with the arrow keys.
 */
#include "app/TopBar.h"

#include <QCursor>
#include <QKeyEvent>
#include <QToolTip>

#include "app/DatePickers.h"
#include "app/SelectionPickers.h"
#include "app/WindowCommands.h"
#include "pictures.h"
#include "platform/CommandWidget.h"
#include "platform/Fonts.h"
#include "platform/Twips.h"

namespace noctiva::app {

using platform::CommandWidget;
using platform::TwipsToPixels;

TopBar::TopBar(QWidget* window, Selection& selection, const WindowCommands& commands,
               std::function<core::DateSerial()> now)
    : QObject(window), now_(std::move(now)) {
    auto* previousDayButton =
        platform::PictureCommand(window, pictures::pixmap(u"arrow_prev", QSize(24, 24)),
                                 QSize(24, 24), QStringLiteral("Предыдущий день"));
    previousDayButton->move(8, 7);
    previousDayButton->setObjectName(QStringLiteral("Image20"));
    dayPicker =
        new DatePicker(QStringLiteral("dd"), QStringLiteral("День месяца: от 1 до 31"), window);
    // The pickers sit in one row at y 7, each 2 pixels after the previous one, e.g. the day at 36
    // plus width 48 places the month at 86.
    dayPicker->setGeometry(36, 7, 48, 24);
    monthPicker = new MonthPicker(window);
    monthPicker->setGeometry(86, 7, 112, 24);
    yearPicker =
        new DatePicker(QStringLiteral("yyyy"), QStringLiteral("Год: от 1900 до 2100"), window);
    yearPicker->setGeometry(200, 7, 64, 24);
    auto* timePicker =
        new DatePicker(QStringLiteral("HH : mm"),
                       QStringLiteral("Время: часы от 0 до 23, минуты от 0 до 59"), window);
    timePicker->setGeometry(266, 7, 76, 24);
    dayPicker->setObjectName(QStringLiteral("DTPicker1"));
    monthPicker->setObjectName(QStringLiteral("DTPicker2"));
    yearPicker->setObjectName(QStringLiteral("DTPicker3"));
    timePicker->setObjectName(QStringLiteral("DTPicker4"));
    dayPicker->setAccessibleName(QStringLiteral("День"));
    monthPicker->setAccessibleName(QStringLiteral("Месяц"));
    yearPicker->setAccessibleName(QStringLiteral("Год"));
    timePicker->setAccessibleName(QStringLiteral("Время"));
    auto* nextDayButton =
        platform::PictureCommand(window, pictures::pixmap(u"arrow_next", QSize(24, 24)),
                                 QSize(24, 24), QStringLiteral("Следующий день"));
    nextDayButton->move(346, 7);
    nextDayButton->setObjectName(QStringLiteral("Image21"));
    // The cast gives the initializer list a single element type. The filter is installed for the
    // arrow-key walk.
    for (DatePicker* p :
         {dayPicker, static_cast<DatePicker*>(monthPicker), yearPicker, timePicker}) {
        p->setFont(platform::UiFont(9));
        p->installEventFilter(this);
    }
    // The parent owns it; no pointer is kept.
    new SelectionPickers(selection, {dayPicker, monthPicker, yearPicker, timePicker}, this);
    // The window starts with the keyboard in the day, not on the arrow before it.
    dayPicker->setFocus(Qt::OtherFocusReason);

    nowButton = platform::CommandLabel(window, pictures::pixmap(u"nav_today", QSize(16, 16)),
                                       QStringLiteral("Сейчас"), QRect(384, 8, 86, 22), 9);
    nowButton->setObjectName(QStringLiteral("Label17"));
    optionsButton = platform::CommandLabel(window, pictures::pixmap(u"app_icon", QSize(16, 16)),
                                           QStringLiteral("Настройки ▾"),
                                           QRect(TwipsToPixels(7155), 8, 108, 22), 9);
    optionsButton->setObjectName(QStringLiteral("Label20"));
    optionsButton->setAccessibleName(QStringLiteral("Настройки"));
    optionsButton->setAccessibleRole(QAccessible::ButtonMenu);
    auto* aboutButton = platform::CommandLabel(
        window, pictures::pixmap(u"tab_about", QSize(16, 16)), QStringLiteral("О программе"),
        QRect(TwipsToPixels(7155) + 114, 8, 124, 22), 9);
    aboutButton->setObjectName(QStringLiteral("Label18"));
    for (CommandWidget* w :
         {previousDayButton, nextDayButton, nowButton, aboutButton, optionsButton}) {
        QObject::connect(w, &CommandWidget::hovered, this, &TopBar::commandHovered);
    }
    previousDayButton->setAction(commands.action(Command::PreviousDay));
    nextDayButton->setAction(commands.action(Command::NextDay));
    nowButton->setAction(commands.action(Command::Now));
    optionsButton->setAction(commands.action(Command::Options));
    aboutButton->setAction(commands.action(Command::About));

    // The clock in the tooltip of "Сейчас": set when the tooltip is asked
    // for, then every second while it shows; nothing ticks otherwise.
    nowButton->installEventFilter(this);
    clock_.setParent(this);  // tests find it by its name
    clock_.setObjectName(QStringLiteral("Timer1"));
    clock_.setInterval(1000);
    QObject::connect(&clock_, &QTimer::timeout, this, &TopBar::TickClock);
}

QPoint TopBar::optionsMenuPlace() const {
    // A global point 3 pixels left of the button and 3 pixels below its last row, where the
    // settings menu opens.
    return optionsButton->parentWidget()->mapToGlobal(
        QPoint(optionsButton->x() - 3, optionsButton->geometry().bottom() + 3));
}

void TopBar::TickClock() {
    // The clock stops itself once the tooltip has closed or the mouse has left the button.
    if (!QToolTip::isVisible() || !nowButton->underMouse()) {
        clock_.stop();
        return;
    }
    const QString text = DateTimeText(now_());
    nowButton->setToolTip(text);
    // The tooltip is shown again at the cursor so that the visible text changes every second.
    QToolTip::showText(QCursor::pos(), text, nowButton);
}

bool TopBar::eventFilter(QObject* watched, QEvent* event) {
    if (watched == nowButton && event->type() == QEvent::ToolTip) {
        // The text is set fresh before the default handling shows it, so the first view is already
        // current.
        nowButton->setToolTip(DateTimeText(now_()));
        clock_.start();
        return false;  // the button shows it
    }
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        QWidget* next = nullptr;
        // The time picker is not in the walk. Right from the year and left from the day fall
        // through to the picker.
        if (watched == dayPicker && key == Qt::Key_Right) {
            next = monthPicker;
        } else if (watched == monthPicker && key == Qt::Key_Right) {
            next = yearPicker;
        } else if (watched == monthPicker && key == Qt::Key_Left) {
            next = dayPicker;
        } else if (watched == yearPicker && key == Qt::Key_Left) {
            next = monthPicker;
        }
        if (next != nullptr) {
            next->setFocus(Qt::TabFocusReason);
            // Consuming the key keeps the picker from also acting on the arrow press.
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace noctiva::app
