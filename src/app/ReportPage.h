#pragma once
// The description page of the day report: composed again only when what it
// is made of changes (the instant and the pages of its lunar day, sign,
// phase, quality and rising or falling Moon; the category; the font size),
// not at every report.

#include <QObject>
#include <QString>
#include <array>
#include <optional>
#include <string>

#include "core/Report.h"
#include "descriptions/PageText.h"

namespace noctiva::descriptions {
class DescriptionPage;
}

namespace noctiva::app {

class ReportPage : public QObject {
    Q_OBJECT
  public:
    ReportPage(descriptions::DescriptionPage& page, QString pagePath, QObject* parent = nullptr);

    // A new report, a new font size, a new category: the page follows.
    void ShowReport(const core::DayReport& report);
    void SetFontSize(descriptions::FontSizeChoice size);
    void CategoryChanged();

    descriptions::FontSizeChoice fontSize() const { return size_; }
    // How many times the page was composed (for tests).
    int compositions() const { return compositions_; }

  signals:
    // No usable package: the about page stands in for the description.
    void noPackage();

  private:
    struct Inputs {
        core::DateSerial local = 0;
        std::array<std::string, 5> pages;
        int fontPt = 0;
        int htmlFontSize = 0;
        QString category;
        QString package;
        bool operator==(const Inputs&) const = default;
    };
    void Compose();

    descriptions::DescriptionPage& page_;
    QString pagePath_;
    descriptions::FontSizeChoice size_;
    std::optional<core::DayReport> report_;
    std::optional<Inputs> composed_;
    int compositions_ = 0;
};

}  // namespace noctiva::app
