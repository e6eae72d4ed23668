// The main window's descriptions: the category bar and composed page of the
// description tab, the sizes of the font-size menu, and the about page.

#include <QFile>
#include <QVersionNumber>

#include "app/DayReportController.h"
#include "app/Form1.h"
#include "app/HoverFrames.h"
#include "app/PageSwitch.h"
#include "app/ReportPage.h"
#include "core/Report.h"
#include "descriptions/AboutPage.h"
#include "descriptions/DescriptionPage.h"
#include "descriptions/Packages.h"
#include "descriptions/PageFile.h"
#include "descriptions/PageText.h"
#include "notes/BalloonController.h"

namespace noctiva::app {

namespace {

std::vector<std::string> Folders() {
    std::vector<std::string> folders;
    for (const QString& f : descriptions::ProgramDataFolders()) {
        folders.push_back(QFile::encodeName(f).toStdString());
    }
    return folders;
}

// "1.4.54" from the program's version: major, minor, revision as two digits.
QString ProgramVersionText() {
    const QVersionNumber v = QVersionNumber::fromString(QStringLiteral(NOCTIVA_VERSION));
    return QString::fromStdString(
        descriptions::VersionText(v.majorVersion(), v.minorVersion(), v.microVersion()));
}

}  // namespace

void Form1::AttachDescriptions() {
    description_ = new descriptions::DescriptionPage(Picture4[0]);
    reportPage_ = new ReportPage(*description_, PagePath, this);
    about_ = new descriptions::AboutPage(
        Picture4[2],
        QFile::decodeName(QByteArray::fromStdString(descriptions::FindAboutTemplate(Folders()))),
        ProgramVersionText());
    QObject::connect(description_, &descriptions::DescriptionPage::balloonDismissed, this,
                     [this] { balloon_->NoBalon(); });
    // A new category: the page follows, without the note balloon of the day.
    QObject::connect(description_, &descriptions::DescriptionPage::categoryChosen, this, [this] {
        balloon_->CategoryChanged();
        reportPage_->CategoryChanged();
    });
    QObject::connect(description_, &descriptions::DescriptionPage::arrowHovered, this,
                     [this](QWidget* arrow) { hoverFrames_->ShowCur(arrow, 1); });
    QObject::connect(description_, &descriptions::DescriptionPage::hoverLeft, this,
                     [this] { hoverFrames_->HideCur(); });
    QObject::connect(report_, &DayReportController::reported, reportPage_, &ReportPage::ShowReport);
    QObject::connect(reportPage_, &ReportPage::noPackage, this, [this] { ShowAbout(); });
    QObject::connect(this, &Form1::aboutRequested, this, [this] {
        balloon_->NoBalon();
        ShowAbout();
    });
    QObject::connect(about_, &descriptions::AboutPage::returnRequested, this,
                     [this] { pages_->SwitchPage(pages_->curPage()); });
}

void Form1::FillCategories(int savedIndex) {
    description_->FillCategories(descriptions::FindPackages(Folders()), savedIndex);
}

void Form1::ShowAbout() {
    about_->ShowAbout(PagePath);
    pages_->SwitchPage(2);
}

}  // namespace noctiva::app
