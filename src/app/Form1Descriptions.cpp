// The main window's descriptions: the description tab follows the day
// reports, its category and the font size; the about page comes up for
// "О программе".

#include <QAction>

#include "app/DayReportController.h"
#include "app/Form1.h"
#include "app/HoverFrames.h"
#include "app/NotesArea.h"
#include "app/ReportPage.h"
#include "app/WindowCommands.h"
#include "app/WindowOptions.h"
#include "app/WindowPages.h"
#include "descriptions/DescriptionPage.h"
#include "descriptions/PageText.h"
#include "notes/BalloonController.h"

namespace noctiva::app {

void Form1::AttachDescriptions(const Wiring& w) {
    descriptions::DescriptionPage* description = &pages_->description();
    ReportPage* reportPage = &pages_->reportPage();
    QObject::connect(description, &descriptions::DescriptionPage::balloonDismissed, this,
                     [this] { notes_->balloon().Dismiss(); });
    // A new category: the page follows, without the note balloon of the day.
    QObject::connect(description, &descriptions::DescriptionPage::categoryChosen, this,
                     [this, reportPage] {
                         notes_->balloon().CategoryChanged();
                         reportPage->CategoryChanged();
                     });
    QObject::connect(description, &descriptions::DescriptionPage::arrowHovered, this,
                     [this](QWidget* arrow) { hoverFrames_->ShowFrame(arrow, 1); });
    QObject::connect(description, &descriptions::DescriptionPage::hoverLeft, this,
                     [this] { hoverFrames_->HideFrames(); });
    QObject::connect(w.report, &DayReportController::reported, reportPage, &ReportPage::ShowReport);
    options_->Watch(&OptionValues::fontSize, reportPage, [reportPage](int item) {
        reportPage->SetFontSize(descriptions::FontSizeOf(item));
    });
    QObject::connect(w.commands->action(Command::About), &QAction::triggered, this, [this] {
        notes_->balloon().Dismiss();
        pages_->ShowAbout();
    });
}

}  // namespace noctiva::app
