#pragma once
// The window's pages in their frame: the description of the selected day and
// the calendar behind two tabs, and the about page that stands in for either.
// The description page is composed from the day reports (ReportPage) and
// written to one file while the program runs.

#include <QObject>
#include <QPointer>
#include <QString>
#include <array>

#include "app/SchemeColors.h"

class QAction;
class QFrame;
class QWidget;

namespace noctiva::descriptions {
class AboutPage;
class DescriptionPage;
}  // namespace noctiva::descriptions

namespace noctiva::app {

class PageSwitch;
class ReportPage;

class WindowPages : public QObject {
    Q_OBJECT
  public:
    static constexpr int kDescription = 0;
    static constexpr int kCalendar = 1;
    static constexpr int kAbout = 2;

    // Builds the tabs, the frame and the three pages on `window`, the
    // description page in front. Pointer moves over a page go to `hoverWatcher`'s
    // event filter. The tabs stand for `tabCommands` (description, calendar),
    // which bring their pages.
    WindowPages(QWidget* window, const SchemeColors& scheme, QString pagePath,
                QObject* hoverWatcher, const std::array<QAction*, 2>& tabCommands);

    PageSwitch& switcher() const { return *switch_; }
    QWidget* page(int index) const { return pages_[static_cast<size_t>(index)]; }
    QFrame* frame() const { return frame_; }
    descriptions::DescriptionPage& description() const { return *description_; }
    descriptions::AboutPage& about() const { return *about_; }
    ReportPage& reportPage() const { return *reportPage_; }

    // The about page in front (a tab brings the other pages back).
    void ShowAbout();
    // Whether the about page is the one in front.
    bool aboutShown() const;
    // Back from the about page ("Ok", Escape): the page open before comes
    // to the front, and the keyboard goes back where it was.
    void ReturnFromAbout();
    // The categories of the description packages found, `savedIndex` chosen.
    void FillCategories(int savedIndex);
    int categoryIndex() const;
    // The composed page's file goes (the program ends).
    void RemovePageFile() const;

  private:
    QString pagePath_;
    QFrame* frame_ = nullptr;
    std::array<QWidget*, 3> pages_{};
    PageSwitch* switch_ = nullptr;
    descriptions::DescriptionPage* description_ = nullptr;
    descriptions::AboutPage* about_ = nullptr;
    ReportPage* reportPage_ = nullptr;
    QPointer<QWidget> returnFocus_;  // had the keyboard before the about page came
};

}  // namespace noctiva::app
