#pragma once
// The description tab: the category bar (previous arrow, category list,
// next arrow) over the HTML view of the composed page.

#include <QSet>
#include <QString>
#include <QWidget>
#include <vector>

#include "descriptions/Packages.h"
#include "descriptions/PageText.h"
#include "platform/CommandWidget.h"

class QComboBox;
class QLabel;

namespace noctiva::core {
struct DayReport;
}

namespace noctiva::descriptions {

class OfflineBrowser;

class DescriptionPage : public QWidget {
    Q_OBJECT
  public:
    // Fills `page` (the description tab's page) with the bar and the view.
    explicit DescriptionPage(QWidget* page);

    // The category list from the packages: the first item, then the saved
    // index when it names an item. Every change of the selection is a choice
    // of category (categoryChosen).
    void FillCategories(const std::vector<Package>& packages, int savedIndex);
    // The selection index of the list (-1 when it is empty), written at exit.
    int categoryIndex() const;
    QString categoryText() const;
    // The chosen package file; "" before a choice.
    QString packagePath() const { return PackagePath; }

    // The arrows: one item on, one item back, wrapping; nothing with one item.
    void NextCategory();
    void PreviousCategory();

    // Composes the page of the report's instant from the chosen package,
    // writes it to pagePath and shows it. False, with nothing done, when no
    // package can be shown: the caller shows the about page instead.
    bool ShowHtml(const core::DayReport& report, FontSizeChoice size, const QString& pagePath);

    QComboBox* categoryList() const { return categoryList_; }
    OfflineBrowser* view() const { return view_; }
    QLabel* previousArrow() const { return previousArrow_; }
    QLabel* nextArrow() const { return nextArrow_; }

  signals:
    // The note balloon closes (an arrow pressed, the view focused).
    void balloonDismissed();
    // A category was chosen: the day report runs again for it.
    void categoryChosen();
    // The pointer is over an arrow (its hover frame).
    void arrowHovered(QWidget* arrow);
    // The pointer left an arrow.
    void hoverLeft();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void CategoryClicked(int index);

    platform::CommandWidget* previousArrow_ = nullptr;  // previous category
    QComboBox* categoryList_ = nullptr;                 // the categories
    platform::CommandWidget* nextArrow_ = nullptr;      // next category
    OfflineBrowser* view_ = nullptr;
    std::vector<Package> packages_;
    QString PackagePath;
    QSet<QString> warned_;  // warnings already given this run
};

}  // namespace noctiva::descriptions
