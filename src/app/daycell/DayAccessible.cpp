/*
 * Gives every Day cell an accessible interface of role Cell through a factory that Qt consults for
 * each object; the state and the single press action come from the cell's day number and
 * selection.
 */
#include "app/daycell/DayAccessible.h"

#include <QAccessibleActionInterface>
#include <QAccessibleWidget>

#include "app/daycell/Day.h"

namespace noctiva::app {

namespace {

class DayAccessible : public QAccessibleWidget {
  public:
    explicit DayAccessible(Day* day) : QAccessibleWidget(day, QAccessible::Cell) {}

    Day* day() const { return static_cast<Day*>(widget()); }

    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        // Selectable and focusable only while a day is shown; focused only when selected and the
        // parent grid holds keyboard focus.
        s.selectable = day()->GetDay() > 0;
        s.selected = day()->IsSelected();
        const QWidget* grid = day()->parentWidget();
        s.focusable = s.selectable;
        s.focused = s.selected && grid != nullptr && grid->hasFocus();
        return s;
    }
    int childCount() const override { return 0; }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }

    QStringList actionNames() const override {
        return day()->GetDay() > 0 ? QStringList{pressAction()} : QStringList{};
    }
    void doAction(const QString& name) override {
        // Same condition as actionNames, so a cell without a day ignores the action.
        if (name == pressAction() && day()->GetDay() > 0) {
            emit day()->MouseUp();  // as a click on the cell: its day becomes the selected one
        }
    }
};

QAccessibleInterface* DayFactory(const QString& className, QObject* object) {
    // Other classes get nullptr, which leaves them to Qt's default interfaces.
    if (className == QLatin1String("noctiva::app::Day")) {
        return new DayAccessible(static_cast<Day*>(object));
    }
    return nullptr;
}

}  // namespace

void InstallDayAccessible() {
    QAccessible::installFactory(DayFactory);
}

}  // namespace noctiva::app
