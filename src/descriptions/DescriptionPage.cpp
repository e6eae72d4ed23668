/*
 * Builds the description tab and runs it: the category bar picks a package, and ShowHtml composes
 * that package's page for a day report and shows it. FillCategories keeps a copy of the packages
 * and fills the list. Each change of the list's index, whether from the arrows, the list itself or
 * filling, runs CategoryClicked. CategoryClicked sets PackagePath and emits categoryChosen, so the
 * arrows only move the index and the list does the rest. ShowHtml reads PackagePath, so what it
 * shows depends on a category having been chosen first.
 */
#include "descriptions/DescriptionPage.h"

#include <QComboBox>
#include <QEvent>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>
#include <cstdio>

#include "core/Report.h"
#include "descriptions/OfflineBrowser.h"
#include "descriptions/PageFile.h"
#include "pictures.h"
#include "platform/CommandWidget.h"

namespace noctiva::descriptions {

namespace {

// A 20×20 picture centred in a 22×22 command widget with its tooltip, so both arrows share one
// look.
platform::CommandWidget* Arrow(QWidget* parent, QStringView picture, const QString& tip) {
    auto* arrow = platform::PictureCommand(parent, pictures::pixmap(picture, QSize(20, 20)),
                                           QSize(22, 22), tip);
    arrow->setAlignment(Qt::AlignCenter);
    return arrow;
}

}  // namespace

DescriptionPage::DescriptionPage(QWidget* page) : QWidget(page) {
    setGeometry(page->rect());
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(4);
    auto* bar = new QWidget(this);  // Picture6
    auto* barLayout = new QHBoxLayout(bar);
    barLayout->setContentsMargins(4, 0, 4, 0);
    barLayout->setSpacing(6);
    previousArrow_ = Arrow(bar, u"arrow_prev", QStringLiteral("Предыдущая категория"));
    categoryList_ = new QComboBox(bar);
    categoryList_->setEditable(false);
    categoryList_->setMinimumWidth(220);
    nextArrow_ = Arrow(bar, u"arrow_next", QStringLiteral("Следующая категория"));
    // The stretches on both sides keep the arrows and the list centred in the bar whatever the
    // page's width.
    barLayout->addStretch(1);
    barLayout->addWidget(previousArrow_);
    barLayout->addWidget(categoryList_);
    barLayout->addWidget(nextArrow_);
    barLayout->addStretch(1);
    view_ = new OfflineBrowser(this);
    view_->setAccessibleName(QStringLiteral("Описание дня"));
    layout->addWidget(bar);
    // Stretch factor 1 gives the view all the height the bar leaves.
    layout->addWidget(view_, 1);
    QObject::connect(nextArrow_, &platform::CommandWidget::clicked, this,
                     &DescriptionPage::NextCategory);
    QObject::connect(previousArrow_, &platform::CommandWidget::clicked, this,
                     &DescriptionPage::PreviousCategory);
    // Hovering is reported by the widget's own signal; leaving is caught by eventFilter below,
    // which emits hoverLeft.
    for (platform::CommandWidget* arrow : {nextArrow_, previousArrow_}) {
        QObject::connect(arrow, &platform::CommandWidget::hovered, this,
                         &DescriptionPage::arrowHovered);
        arrow->installEventFilter(this);  // the pointer leaving it
    }
    QObject::connect(categoryList_, &QComboBox::currentIndexChanged, this,
                     &DescriptionPage::CategoryClicked);
    QObject::connect(view_, &OfflineBrowser::focused, this, &DescriptionPage::balloonDismissed);
}

void DescriptionPage::FillCategories(const std::vector<Package>& packages, int savedIndex) {
    // packages_ is set before any item is added, because an index change during filling already
    // calls CategoryClicked, which indexes packages_.
    packages_ = packages;
    for (const Package& p : packages_) {
        categoryList_->addItem(QString::fromStdString(p.category));
    }
    if (categoryList_->count() > 0) {
        categoryList_->setCurrentIndex(0);
    }
    // A saved index outside the list, such as 5 with three items or -1, is ignored and the first
    // item stays.
    if (savedIndex >= 0 && savedIndex < categoryList_->count()) {
        categoryList_->setCurrentIndex(savedIndex);
    }
}

int DescriptionPage::categoryIndex() const {
    return categoryList_->currentIndex();
}

QString DescriptionPage::categoryText() const {
    return categoryList_->currentText();
}

void DescriptionPage::CategoryClicked(int index) {
    // Guards -1, which the list reports when it holds no item, and any index past packages_.
    if (index < 0 || static_cast<size_t>(index) >= packages_.size()) {
        return;
    }
    emit balloonDismissed();
    PackagePath = QString::fromStdString(packages_[static_cast<size_t>(index)].path);
    emit categoryChosen();
}

void DescriptionPage::NextCategory() {
    emit balloonDismissed();
    const int a = categoryList_->currentIndex();
    // Qualified because this member has the same name. When the result equals the current index
    // nothing but balloonDismissed is emitted.
    const int b = descriptions::NextCategory(a, categoryList_->count());
    if (b != a) {
        categoryList_->setCurrentIndex(b);
    }
}

void DescriptionPage::PreviousCategory() {
    emit balloonDismissed();
    const int a = categoryList_->currentIndex();
    const int b = descriptions::PreviousCategory(a, categoryList_->count());
    if (b != a) {
        categoryList_->setCurrentIndex(b);
    }
}

bool DescriptionPage::ShowHtml(const core::DayReport& report, FontSizeChoice size,
                               const QString& pagePath) {
    // The path is turned back into the file system's local encoding for the package reader.
    const std::string package = QFile::encodeName(PackagePath).toStdString();
    if (!PackageUsable(package)) {
        return false;
    }
    // From here the view stays hidden until the new page is set; the early return above leaves it
    // as it was.
    view_->hide();
    // The category text goes to ComposeFromPackage as UTF-32 code points.
    const QList<uint> ucs4 = categoryText().toUcs4();
    const std::u32string category(ucs4.begin(), ucs4.end());
    const ComposedPage page =
        ComposeFromPackage(package, category, report.local, report.pages, size);
    // warned_ holds each distinct text, so re-composing the same faulty package prints each
    // warning once per run.
    for (const std::string& w : page.warnings) {
        const QString line = QString::fromStdString(w);
        if (!warned_.contains(line)) {
            warned_.insert(line);
            std::fprintf(stderr, "noctiva: warning: %s\n", w.c_str());
        }
    }
    const QByteArray bytes = QByteArray::fromStdString(page.bytes);
    // The file is only a copy for other programs: the view shows the page
    // just composed even when the file cannot be written.
    WritePageFile(pagePath, bytes);
    // The view decodes the same bytes that were just written to the file.
    view_->setHtml(DecodeCp1251(bytes));
    view_->show();
    return true;
}

bool DescriptionPage::eventFilter(QObject* watched, QEvent* event) {
    if ((watched == nextArrow_ || watched == previousArrow_) && event->type() == QEvent::Leave) {
        emit hoverLeft();
    }
    // The filter only watches: passing the event on lets the arrow get its Leave as usual.
    return QWidget::eventFilter(watched, event);
}

}  // namespace noctiva::descriptions
