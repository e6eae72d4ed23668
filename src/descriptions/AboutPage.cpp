#include "descriptions/AboutPage.h"

#include <QFile>
#include <QPushButton>

#include "descriptions/Limits.h"
#include "descriptions/OfflineBrowser.h"
#include "descriptions/PageFile.h"
#include "descriptions/PageText.h"
#include "platform/Twips.h"

namespace noctiva::descriptions {

AboutPage::AboutPage(QWidget* page, QString templatePath, QString version)
    : QWidget(page), templatePath_(std::move(templatePath)), version_(std::move(version)) {
    setGeometry(page->rect());
    view_ = new OfflineBrowser(this);
    view_->setAccessibleName(QStringLiteral("О программе"));
    okButton_ = new QPushButton(QStringLiteral("Ok"), this);
    okButton_->setGeometry(platform::Twips(3285, 6345, 1590, 330));
    view_->setGeometry(4, 4, width() - 8, okButton_->y() - 10);
    QObject::connect(okButton_, &QPushButton::clicked, this, &AboutPage::returnRequested);
}

void AboutPage::ShowAbout(const QString& pagePath) {
    std::string text;
    QFile file(templatePath_);
    if (!templatePath_.isEmpty() && file.open(QIODevice::ReadOnly)) {
        // No more than a page may hold: a larger template is refused anyway.
        text = file.read(static_cast<qint64>(kPageLimits.bytes) + 1).toStdString();
    } else {
        // No template beside the program: the name and version at least.
        text = "<p align=\"center\"><b>Noctiva X.X.XX</b></p>";
    }
    // The template may lie in the user's own data folder, beside packages:
    // it is guarded like them.
    const QByteArray bytes =
        QByteArray::fromStdString(AboutPageText(std::move(text), version_.toStdString()));
    WritePageFile(pagePath, bytes);
    view_->setHtml(DecodeCp1251(bytes));
}

}  // namespace noctiva::descriptions
