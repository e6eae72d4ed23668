#pragma once
// "Печать…" and "Сохранить в PDF…": the selected month as a printed page,
// through the system's print dialog with a preview, or into a PDF file.

#include <QColor>
#include <QObject>
#include <QString>
#include <functional>

#include "core/MonthPage.h"

class QWidget;

namespace noctiva::app {

class MonthPrinter : public QObject {
    Q_OBJECT
  public:
    // The page of the month the window shows, as it is now.
    using PageSource = std::function<core::MonthPage()>;
    // The file to write, "" when the user cancels.
    using AskFile = std::function<QString(const QString& suggested)>;
    using Warn = std::function<void(const QString& message)>;
    // The scheme's base colour, for the panels of the page.
    using BaseColour = std::function<QColor()>;

    MonthPrinter(QWidget* window, PageSource page, BaseColour base, Warn warn);

    // The print dialog with its preview.
    void Print();
    // Asks for a file and writes the page; false when nothing was written.
    bool SavePdf();
    // Tests answer the file dialog.
    void setAskFile(AskFile ask) { askFile_ = std::move(ask); }

    // "Луна-2026-12.pdf"
    static QString SuggestedName(const core::MonthPage& page);

  private:
    QWidget* window_;
    PageSource page_;
    BaseColour base_;
    Warn warn_;
    AskFile askFile_;
};

}  // namespace noctiva::app
