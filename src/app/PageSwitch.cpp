/*
 * Switches among the description, calendar and about pages. It hides the other pages, lowers the
 * inactive tab frames and moves them down, raises the chosen tab, and restyles both tabs from the
 * scheme. LastTab records the tab in front, or −1 after the about page, while CurPage keeps the
 * last page chosen by a tab. Every call emits balloonDismissed first, and bringing up the calendar
 * also emits calendarShown.
 */
#include "app/PageSwitch.h"

#include <QFrame>
#include <QGuiApplication>
#include <QString>

#include "platform/CommandWidget.h"
#include "platform/LayoutScale.h"
#include "platform/Twips.h"
#include "theme/TextColours.h"

namespace noctiva::app {

using platform::TwipsToPixels;

// Tabs whose hit widget is a CommandWidget are announced as page tabs. A name that is already set
// is kept.
PageSwitch::PageSwitch(const std::array<Tab, 2>& tabs, const std::array<QWidget*, 3>& pages,
                       const SchemeColors& scheme, QObject* parent)
    : QObject(parent), tabs_(tabs), pages_(pages), scheme_(scheme) {
    // The tabs are page tabs to screen readers, and found by these names.
    const QString names[2] = {QStringLiteral("tabDescription"), QStringLiteral("tabCalendar")};
    for (size_t i = 0; i < tabs_.size(); ++i) {
        if (auto* tab = qobject_cast<platform::CommandWidget*>(tabs_[i].hit)) {
            tab->setAccessibleRole(QAccessible::PageTab);
            if (tab->objectName().isEmpty()) {
                tab->setObjectName(names[i]);
            }
        }
    }
    // LastTab starts at −1, so this first switch is not cut short and brings the description page
    // to the front.
    SwitchPage(0);
}

void PageSwitch::PaintTabs() {
    const theme::TextColours texts =
        theme::TextColoursOf(scheme_, QGuiApplication::palette(), true);
    // The tab equal to LastTab gets the light background with no bottom border, and the other gets
    // the pale one. After the about page, both are pale.
    for (int i = 0; i < 2; ++i) {
        QFrame* shape = tabs_[static_cast<size_t>(i)].shape;
        // The caption on the tab's face: the light shade when selected, the pale one otherwise.
        QWidget* hit = tabs_[static_cast<size_t>(i)].hit;
        QPalette captions = hit->palette();
        captions.setColor(QPalette::WindowText,
                          texts.on(i == LastTab ? theme::Backdrop::Light : theme::Backdrop::Pale));
        hit->setPalette(captions);
        if (i == LastTab) {
            shape->setStyleSheet(
                QStringLiteral(".QFrame{background:%1;border:1px solid %2;border-bottom:none;"
                               "border-top-left-radius:6px;border-top-right-radius:6px;}")
                    .arg(scheme_.light.name(), scheme_.dark.name()));
        } else {
            shape->setStyleSheet(
                QStringLiteral(".QFrame{background:%1;border:1px solid %2;"
                               "border-top-left-radius:6px;border-top-right-radius:6px;}")
                    .arg(scheme_.pale.name(), scheme_.dark.name()));
        }
    }
}

void PageSwitch::SwitchPage(int index) {
    // This is emitted even when the press then does nothing.
    emit balloonDismissed();
    // A press on the tab already in front stops here.
    if (index == LastTab) {
        return;
    }
    // Each tab other than `index` is lowered, placed 15 twips lower than an active tab sits (585
    // against 570) and has its page hidden. For the about page, both tabs and both pages go.
    for (int i = 0; i < 2; ++i) {
        if (i == index) {
            continue;
        }
        QFrame* shape = tabs_[static_cast<size_t>(i)].shape;
        shape->lower();
        shape->move(shape->x(), platform::ScaledPixels(shape, TwipsToPixels(585)));
        pages_[static_cast<size_t>(i)]->hide();
    }
    // The about page is hidden on every switch and shown again below only for index 2.
    pages_[2]->hide();
    if (index == 2) {
        // CurPage is left alone, so curPage() still names the last page chosen by a tab.
        LastTab = -1;  // after the about page either tab switches again
    } else {
        CurPage = index;
        LastTab = index;
        const Tab& tab = tabs_[static_cast<size_t>(index)];
        tab.shape->raise();
        tab.hit->raise();
        tab.shape->move(tab.shape->x(), platform::ScaledPixels(tab.shape, TwipsToPixels(570)));
    }
    PaintTabs();
    for (int i = 0; i < 2; ++i) {
        if (auto* tab = qobject_cast<platform::CommandWidget*>(tabs_[static_cast<size_t>(i)].hit)) {
            // The accessible selection follows LastTab, so after the about page neither tab is
            // selected.
            tab->setAccessibleSelected(i == LastTab);
        }
    }
    // `index` must be 0, 1 or 2, because it indexes pages_ directly.
    QWidget* page = pages_[static_cast<size_t>(index)];
    page->show();
    page->raise();
    if (index == 1) {
        emit calendarShown();
    }
}

}  // namespace noctiva::app
