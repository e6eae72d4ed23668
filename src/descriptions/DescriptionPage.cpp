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
    Image6 = Arrow(bar, u"arrow_prev", QStringLiteral("Предыдущая категория"));
    Combo7 = new QComboBox(bar);
    Combo7->setEditable(false);
    Combo7->setMinimumWidth(220);
    Image5 = Arrow(bar, u"arrow_next", QStringLiteral("Следующая категория"));
    barLayout->addStretch(1);
    barLayout->addWidget(Image6);
    barLayout->addWidget(Combo7);
    barLayout->addWidget(Image5);
    barLayout->addStretch(1);
    WebBrowser1 = new OfflineBrowser(this);
    WebBrowser1->setAccessibleName(QStringLiteral("Описание дня"));
    layout->addWidget(bar);
    layout->addWidget(WebBrowser1, 1);
    QObject::connect(Image5, &platform::CommandWidget::clicked, this,
                     &DescriptionPage::NextCategory);
    QObject::connect(Image6, &platform::CommandWidget::clicked, this,
                     &DescriptionPage::PreviousCategory);
    for (platform::CommandWidget* arrow : {Image5, Image6}) {
        QObject::connect(arrow, &platform::CommandWidget::hovered, this,
                         &DescriptionPage::arrowHovered);
        arrow->installEventFilter(this);  // the pointer leaving it
    }
    QObject::connect(Combo7, &QComboBox::currentIndexChanged, this,
                     &DescriptionPage::CategoryClicked);
    QObject::connect(WebBrowser1, &OfflineBrowser::focused, this,
                     &DescriptionPage::balloonDismissed);
}

void DescriptionPage::FillCategories(const std::vector<Package>& packages, int savedIndex) {
    packages_ = packages;
    for (const Package& p : packages_) {
        Combo7->addItem(QString::fromStdString(p.category));
    }
    if (Combo7->count() > 0) {
        Combo7->setCurrentIndex(0);
    }
    if (savedIndex >= 0 && savedIndex < Combo7->count()) {
        Combo7->setCurrentIndex(savedIndex);
    }
}

int DescriptionPage::categoryIndex() const {
    return Combo7->currentIndex();
}

QString DescriptionPage::categoryText() const {
    return Combo7->currentText();
}

void DescriptionPage::CategoryClicked(int index) {
    if (index < 0 || static_cast<size_t>(index) >= packages_.size()) {
        return;
    }
    emit balloonDismissed();
    PackagePath = QString::fromStdString(packages_[static_cast<size_t>(index)].path);
    emit categoryChosen();
}

void DescriptionPage::NextCategory() {
    emit balloonDismissed();
    const int a = Combo7->currentIndex();
    const int b = descriptions::NextCategory(a, Combo7->count());
    if (b != a) {
        Combo7->setCurrentIndex(b);
    }
}

void DescriptionPage::PreviousCategory() {
    emit balloonDismissed();
    const int a = Combo7->currentIndex();
    const int b = descriptions::PreviousCategory(a, Combo7->count());
    if (b != a) {
        Combo7->setCurrentIndex(b);
    }
}

bool DescriptionPage::ShowHtml(const core::DayReport& report, FontSizeChoice size,
                               const QString& pagePath) {
    const std::string package = QFile::encodeName(PackagePath).toStdString();
    if (!PackageUsable(package)) {
        return false;
    }
    WebBrowser1->hide();
    const QList<uint> ucs4 = categoryText().toUcs4();
    const std::u32string category(ucs4.begin(), ucs4.end());
    const ComposedPage page =
        ComposeFromPackage(package, category, report.local, report.pages, size);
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
    WebBrowser1->setHtml(DecodeCp1251(bytes));
    WebBrowser1->show();
    return true;
}

bool DescriptionPage::eventFilter(QObject* watched, QEvent* event) {
    if ((watched == Image5 || watched == Image6) && event->type() == QEvent::Leave) {
        emit hoverLeft();
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace noctiva::descriptions
