/*
 * Builds the window's page area: a bordered frame, two tabs bound to the given actions, and three
 * pages on one rectangle. A PageSwitch swaps the pages and tab looks. The report page works on the
 * description page and is given pagePath_. Its noPackage signal and the about page's return
 * request move to and from the about page, with keyboard focus kept across the trip.
 */
#include "app/WindowPages.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QFrame>
#include <QLayout>
#include <QVersionNumber>
#include <algorithm>

#include "app/PageSwitch.h"
#include "app/ReportPage.h"
#include "descriptions/AboutPage.h"
#include "descriptions/DescriptionPage.h"
#include "descriptions/Packages.h"
#include "descriptions/PageFile.h"
#include "descriptions/PageText.h"
#include "pictures.h"
#include "platform/CommandWidget.h"
#include "platform/Fonts.h"
#include "platform/Twips.h"

namespace noctiva::app {

namespace {

using platform::CommandWidget;
using platform::Twips;
using platform::TwipsToPixels;

// Program data folders as file-system-encoded byte strings, the form the descriptions lookups
// take.
std::vector<std::string> Folders() {
    std::vector<std::string> folders;
    for (const QString& f : descriptions::ProgramDataFolders()) {
        folders.push_back(QFile::encodeName(f).toStdString());
    }
    return folders;
}

// "1.4.54" from the program's version: major, minor, revision as two digits.
QString ProgramVersionText() {
    // Segments missing from NOCTIVA_VERSION read as 0, so "1.4" gives revision 0.
    const QVersionNumber v = QVersionNumber::fromString(QStringLiteral(NOCTIVA_VERSION));
    return QString::fromStdString(
        descriptions::VersionText(v.majorVersion(), v.minorVersion(), v.microVersion()));
}

}  // namespace

WindowPages::WindowPages(QWidget* window, const SchemeColors& scheme, QString pagePath,
                         QObject* hoverWatcher, const std::array<QAction*, 2>& tabCommands)
    : QObject(window), pagePath_(std::move(pagePath)) {
    constexpr int kTabWidth = 120;  // pixels, as designed for the original font
    constexpr int kTabHeight = 26;
    // Page area given in twips and converted to pixels; every page is placed on it.
    const QRect pageRect = Twips(3015, 960, 8505, 6870);
    frame_ = new QFrame(window);  // Shape2
    // Two pixels out on each side, so the frame's border surrounds the pages.
    frame_->setGeometry(pageRect.adjusted(-2, -2, 2, 2));
    frame_->setStyleSheet(QStringLiteral("QFrame{background:%1;border:1px solid %2;}")
                              .arg(scheme.light.name(), scheme.dark.name()));
    const QString captions[2] = {QStringLiteral("Описание"), QStringLiteral("Календарь")};
    const QString icons[2] = {QStringLiteral("tab_description"), QStringLiteral("tab_calendar")};
    std::array<PageSwitch::Tab, 2> tabs;
    // Tabs run left to right 4 pixels apart: with both at 120 pixels, the first starts at
    // pageRect.left() + 4 and the second at + 128.
    int tabLeft = pageRect.left() + 4;
    for (int i = 0; i < 2; ++i) {
        auto* shape = new QFrame(window);      // Shape5(i)
        auto* hit = new CommandWidget(shape);  // Label25(i)
        tabs[static_cast<size_t>(i)] = {shape, hit};
        hit->setMouseTracking(false);  // the pointer's moves go to the window below
        QAction* command = tabCommands[static_cast<size_t>(i)];
        hit->setAction(command);
        // i is captured by value, so each tab's action switches to its own page.
        QObject::connect(command, &QAction::triggered, this, [this, i] { switch_->SwitchPage(i); });
        // Image12 and Label15, the style's spacing between them.
        hit->setContent(pictures::pixmap(icons[i], QSize(18, 18)), captions[i],
                        platform::UiFont(9, true), QMargins(8, 2, 8, 2), -1);
        // As wide as its caption needs in the font at hand, never narrower
        // than the designed 120 pixels.
        const int width = std::max(kTabWidth, hit->layout()->sizeHint().width());
        shape->setGeometry(tabLeft, TwipsToPixels(585), width, kTabHeight);
        hit->setGeometry(0, 0, width, kTabHeight);
        tabLeft += width + 4;
    }
    // Only page 0, the description, starts visible; the calendar and about pages wait hidden on
    // the same rectangle.
    for (size_t i = 0; i < pages_.size(); ++i) {
        pages_[i] = new QWidget(window);  // Picture4(i)
        pages_[i]->setGeometry(pageRect);
        pages_[i]->setAutoFillBackground(true);
        QPalette pal = pages_[i]->palette();
        pal.setColor(QPalette::Window, scheme.light);
        pages_[i]->setPalette(pal);
        pages_[i]->setMouseTracking(true);
        // Mouse tracking lets moves without a pressed button reach hoverWatcher's filter.
        pages_[i]->installEventFilter(hoverWatcher);
        pages_[i]->setVisible(i == 0);
    }
    // The tabs painted as the page switch leaves them with the description page showing.
    switch_ = new PageSwitch(tabs, pages_, scheme, this);

    description_ = new descriptions::DescriptionPage(pages_[kDescription]);
    reportPage_ = new ReportPage(*description_, pagePath_, this);
    about_ = new descriptions::AboutPage(
        pages_[kAbout],
        QFile::decodeName(QByteArray::fromStdString(descriptions::FindAboutTemplate(Folders()))),
        ProgramVersionText());
    QObject::connect(reportPage_, &ReportPage::noPackage, this, &WindowPages::ShowAbout);
    QObject::connect(about_, &descriptions::AboutPage::returnRequested, this,
                     &WindowPages::ReturnFromAbout);
}

void WindowPages::ShowAbout() {
    // Focus is recorded only when coming from another page; a repeated call while the about page
    // shows keeps the first record.
    if (!aboutShown()) {
        // The page going away may hold the keyboard: it comes back there.
        returnFocus_ = QApplication::focusWidget();
    }
    about_->ShowAbout(pagePath_);
    switch_->SwitchPage(kAbout);
}

bool WindowPages::aboutShown() const {
    // isHidden rather than isVisible, so the answer holds while the window itself is not shown.
    return !pages_[kAbout]->isHidden();
}

void WindowPages::ReturnFromAbout() {
    // Brings back the page the switch reports as current.
    switch_->SwitchPage(switch_->curPage());
    QWidget* back = returnFocus_;
    returnFocus_.clear();
    // QPointer turns a deleted widget into null; focus goes back only to a widget still in this
    // window that can take it.
    if (back != nullptr && back->window() == pages_[kAbout]->window() && back->isVisible() &&
        back->isEnabled()) {
        back->setFocus(Qt::OtherFocusReason);
    }
}

void WindowPages::FillCategories(int savedIndex) {
    description_->FillCategories(descriptions::FindPackages(Folders()), savedIndex);
}

int WindowPages::categoryIndex() const {
    return description_->categoryIndex();
}

void WindowPages::RemovePageFile() const {
    // A failed removal is ignored.
    QFile::remove(pagePath_);
}

}  // namespace noctiva::app
