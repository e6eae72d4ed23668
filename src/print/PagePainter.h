#pragma once
// Draws the printed month and year pages from their descriptions onto any
// painter: a printer, a PDF file or a picture. The page is laid out in
// tenths of a point over the device's paint rectangle.

#include <QColor>
#include <QRectF>
#include <vector>

#include "core/MonthPage.h"

class QPainter;
class QPagedPaintDevice;
class QPageLayout;

namespace noctiva::print {

// The colours of a page. Text stays dark on every background, so that a
// greyscale printer keeps it readable.
struct PageColours {
    QColor panel;    // the background of the title, the weekday row and empty cells
    QColor grid;     // the lines between the cells
    QColor weekend;  // the day numbers of Saturday and Sunday
    QColor lunar;    // the lunar days
    QColor text;     // everything else
    // The shades of a scheme's base colour, like the window's panels.
    static PageColours FromBase(const QColor& base);
    // Greys only, for a printer without colour.
    static PageColours Greyscale();
};

// The logical page for a device: its paint rectangle in tenths of a point,
// at the origin.
QRectF LogicalPage(const QPagedPaintDevice& device);
QRectF LogicalPage(const QPageLayout& layout);
// Where the 42 cells of a month lie on a logical page: cell i in column
// i mod 7 and row i div 7.
QRectF MonthCellRect(const QRectF& page, int cell);

// painter must be active on a device whose paint rectangle `page` describes
// (LogicalPage); the painter's window is set to it while drawing.
void PaintMonthPage(QPainter& painter, const QRectF& page, const core::MonthPage& month,
                    const PageColours& colours);
// The twelve months of `months` (January first) with their phases.
void PaintYearPage(QPainter& painter, const QRectF& page,
                   const std::vector<core::MonthPage>& months, const PageColours& colours);

}  // namespace noctiva::print
