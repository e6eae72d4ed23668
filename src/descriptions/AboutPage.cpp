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
    WebBrowser2 = new OfflineBrowser(this);
    WebBrowser2->setAccessibleName(QStringLiteral("О программе"));
    Command2 = new QPushButton(QStringLiteral("Ok"), this);
    Command2->setGeometry(platform::Twips(3285, 6345, 1590, 330));
    WebBrowser2->setGeometry(4, 4, width() - 8, Command2->y() - 10);
    QObject::connect(Command2, &QPushButton::clicked, this, &AboutPage::returnRequested);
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
    WebBrowser2->setHtml(DecodeCp1251(bytes));
}

}  // namespace noctiva::descriptions
