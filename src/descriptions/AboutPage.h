#pragma once
// The about page: the program's own page with its version, and the "Ok"
// button that returns to the page open before.

#include <QString>
#include <QWidget>

class QPushButton;

namespace noctiva::descriptions {

class OfflineBrowser;

class AboutPage : public QWidget {
    Q_OBJECT
  public:
    // Fills `page` (the about page); templatePath is "aboutpage.html" as
    // found, version the program's version text ("1.4.54").
    AboutPage(QWidget* page, QString templatePath, QString version);

    // Reads the template, puts the version in place of its first "X.X.XX",
    // guards it as a package page (AboutPageText), writes the result to
    // pagePath and shows it. The caller switches to the
    // about page.
    void ShowAbout(const QString& pagePath);

    OfflineBrowser* view() const { return view_; }
    QPushButton* okButton() const { return okButton_; }

  signals:
    // "Ok": back to the page that was open before.
    void returnRequested();

  private:
    QString templatePath_;
    QString version_;
    OfflineBrowser* view_ = nullptr;
    QPushButton* okButton_ = nullptr;  // "Ok"
};

}  // namespace noctiva::descriptions
