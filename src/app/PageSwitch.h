#pragma once
// The page switch: the two tabs ("Описание", "Календарь") over the pages, and
// the about page that shows without a tab.

#include <QObject>
#include <array>

#include "app/SchemeColors.h"

class QFrame;
class QWidget;

namespace noctiva::app {

class PageSwitch : public QObject {
    Q_OBJECT
  public:
    struct Tab {
        QFrame* shape = nullptr;  // Shape5(i): the rounded tab
        QWidget* hit = nullptr;   // Label25(i): the tab's hit area over its icon and caption
    };

    // Shows the description page, its tab in front.
    PageSwitch(const std::array<Tab, 2>& tabs, const std::array<QWidget*, 3>& pages,
               const SchemeColors& scheme, QObject* parent = nullptr);

    // 0 description, 1 calendar, 2 about page.
    void SwitchPage(int index);
    // Paints the tabs in the scheme's colours: the active one in front in
    // the pages' colour, the other in the paler one.
    void PaintTabs();

    // The page last chosen with a tab.
    int curPage() const { return CurPage; }
    QWidget* page(int index) const { return pages_[static_cast<size_t>(index)]; }
    QFrame* tabShape(int index) const { return tabs_[static_cast<size_t>(index)].shape; }

  signals:
    // Every page switch closes the note balloon first.
    void balloonDismissed();
    // The calendar page came to the front: it rebuilds its month.
    void calendarShown();

  private:
    std::array<Tab, 2> tabs_;
    std::array<QWidget*, 3> pages_;  // pages: description, calendar, about
    const SchemeColors& scheme_;
    int CurPage = 0;
    int LastTab = -1;  // the tab activated last; a press on it does nothing
};

}  // namespace noctiva::app
