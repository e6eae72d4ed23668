/*
 * Renders the day report into the description page and renders it again when the report, the font
 * size or the category changes. Each call goes through Compose, which does nothing until a report
 * exists and skips inputs equal to the last ones rendered.
 */
#include "app/ReportPage.h"

#include "descriptions/DescriptionPage.h"

namespace noctiva::app {

ReportPage::ReportPage(descriptions::DescriptionPage& page, QString pagePath, QObject* parent)
    : QObject(parent), page_(page), pagePath_(std::move(pagePath)) {}

void ReportPage::ShowReport(const core::DayReport& report) {
    report_ = report;
    Compose();
}

void ReportPage::SetFontSize(descriptions::FontSizeChoice size) {
    size_ = size;
    Compose();
}

void ReportPage::CategoryChanged() {
    Compose();
}

// composed_ is updated before ShowHtml, so a failed render with the same inputs is not retried.
// compositions_ counts only the renders actually attempted.
void ReportPage::Compose() {
    if (!report_) {
        return;  // nothing reported yet
    }
    const Inputs inputs{report_->local,     report_->pages,       size_.FontPt,
                        size_.HtmlFontSize, page_.categoryText(), page_.packagePath()};
    if (composed_ == inputs) {
        return;
    }
    composed_ = inputs;
    ++compositions_;
    if (!page_.ShowHtml(*report_, size_, pagePath_)) {
        emit noPackage();
    }
}

}  // namespace noctiva::app
