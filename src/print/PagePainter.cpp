/*
 * Lays out and paints the month and year calendar pages in logical units of tenths of a point,
 * which the painter's window maps onto the device. A month page has a title band, a weekday row, a
 * 7 by 6 grid of cells filled by PaintCell with the grid lines drawn over them, and a footer. A
 * year page has twelve small month blocks in four columns and three rows, and a phase legend above
 * the footer. Each entry point saves and restores the painter, so its window and fonts do not
 * carry over to the caller.
 */
#include "print/PagePainter.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QTextLayout>
#include <algorithm>
#include <array>

#include "core/Spans.h"
#include "core/Zodiac.h"

namespace noctiva::print {

namespace {

// Every length below is in tenths of a point.
constexpr double kMargin = 280;    // about 1 cm around the page
constexpr double kTitle = 420;     // the title band
constexpr double kWeekdays = 220;  // the weekday row
constexpr double kFooter = 220;    // the footer line
constexpr double kPad = 40;        // inside a cell
constexpr double kLine = 6;        // the grid lines

// Monday comes first, so columns 5 and 6 are the weekend and take the weekend colour.
const std::array<const char*, 7> kWeekdayNames = {"ПН", "ВТ", "СР", "ЧТ", "ПТ", "СБ", "ВС"};

// size is a pixel size in the painter's coordinates, which on these pages are tenths of a point,
// so 120 means 12 points.
QFont PageFont(int size, bool bold = false, bool italic = false) {
    QFont font;
    // The first of these families that the system has is used; the style hint covers a system that
    // has none of them.
    font.setFamilies({"DejaVu Sans", "Liberation Sans", "Noto Sans"});
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(size);
    font.setBold(bold);
    font.setItalic(italic);
    return font;
}

QString Text(const std::string& s) {
    return QString::fromStdString(s);
}

// One line of text at the top of `box`, cut with "…" where it is too wide;
// returns its height (0 when the line does not fit under the box's bottom).
double DrawLine(QPainter& painter, const QRectF& box, const QString& text, Qt::Alignment align) {
    const QFontMetricsF fm(painter.font(), painter.device());
    // A box shorter than one line draws nothing and returns 0, so the caller's box does not move
    // down.
    if (fm.height() > box.height()) {
        return 0;
    }
    const QString shown = fm.elidedText(text, Qt::ElideRight, box.width());
    painter.drawText(QRectF(box.left(), box.top(), box.width(), fm.height()),
                     align | Qt::AlignTop | Qt::TextSingleLine, shown);
    // Returns the line spacing rather than the height, so that stacked lines keep the font's
    // leading.
    return fm.lineSpacing();
}

// Text wrapped within `box`; the last line that fits is cut with "…" when
// more text follows.
void DrawWrapped(QPainter& painter, const QRectF& box, const QString& text) {
    const QFontMetricsF fm(painter.font(), painter.device());
    // The count of whole lines that fit: a box 200 high with a spacing of 75 holds 2.
    const int fitting = static_cast<int>(box.height() / fm.lineSpacing());
    if (fitting <= 0 || text.isEmpty()) {
        return;
    }
    QString flat = text;
    // Line breaks become spaces, so the note flows as one paragraph.
    flat.replace('\n', ' ');
    QTextLayout layout(flat, painter.font(), painter.device());
    layout.beginLayout();
    std::vector<std::pair<int, int>> lines;  // start, length
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        // The lines are laid out at the box's width only to learn where each one breaks; they are
        // drawn one by one below.
        line.setLineWidth(box.width());
        lines.emplace_back(line.textStart(), line.textLength());
    }
    layout.endLayout();
    double y = box.top();
    for (int i = 0; i < fitting && i < static_cast<int>(lines.size()); ++i) {
        const auto [start, length] = lines[static_cast<size_t>(i)];
        // Trimming drops the space that a break leaves at the edge of a line.
        QString shown = flat.mid(start, length).trimmed();
        // On the last line that fits, when more lines follow, the rest of the text is cut into
        // that line with a trailing ellipsis.
        if (i == fitting - 1 && i + 1 < static_cast<int>(lines.size())) {
            shown = fm.elidedText(flat.mid(start).trimmed() + QStringLiteral(" …"), Qt::ElideRight,
                                  box.width());
            if (!shown.endsWith(QChar(0x2026))) {
                shown += QChar(0x2026);
            }
        }
        painter.drawText(QRectF(box.left(), y, box.width(), fm.height()),
                         Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, shown);
        y += fm.lineSpacing();
    }
}

QString SignsText(const std::vector<int>& signs) {
    // Joins the sign names with arrows: two signs give "first → second", and no signs give an
    // empty text.
    QString text;
    for (int s : signs) {
        if (!text.isEmpty()) {
            text += QStringLiteral(" → ");
        }
        text += Text(core::SignName(s));
    }
    return text;
}

void PaintCell(QPainter& painter, const QRectF& cell, const core::PageCell& c,
               const PageColours& colours) {
    // A cell with day 0 lies outside the month and gets only the panel colour.
    if (c.day == 0) {
        painter.fillRect(cell, colours.panel);
        return;
    }
    painter.save();
    // Clipping keeps long text out of the next cell; the save and restore around it undo the clip.
    painter.setClipRect(cell);
    // The padding is 40 at the sides and 24 at the top and bottom.
    QRectF box = cell.adjusted(kPad, kPad * 0.6, -kPad, -kPad * 0.6);

    // The date on the left, the phase with its time on the right.
    painter.setFont(PageFont(120, true));
    painter.setPen(c.weekend ? colours.weekend : colours.text);
    const QString day = QString::number(c.day);
    // The date's width fixes where the phase text may begin, kPad to its right.
    const double dayWidth = QFontMetricsF(painter.font(), painter.device()).horizontalAdvance(day);
    const double top = DrawLine(painter, box, day, Qt::AlignLeft);
    if (c.phase) {
        painter.setFont(PageFont(85));
        painter.setPen(colours.text);
        const QRectF right(box.left() + dayWidth + kPad, box.top() + 25,
                           box.width() - dayWidth - kPad, box.height());
        DrawLine(painter, right, Text(core::PhaseSymbol(*c.phase) + " " + c.phaseTime),
                 Qt::AlignRight);
    }
    // Only the date's line moves the box down; the phase line sits beside it.
    box.setTop(box.top() + top);

    painter.setFont(PageFont(85, true));
    painter.setPen(colours.lunar);
    // Each drawn line moves the box's top down by its spacing. A line that does not fit is
    // skipped, but a later line in a smaller font may still fit.
    box.setTop(box.top() + DrawLine(painter, box, Text(c.moonDays), Qt::AlignLeft));
    painter.setFont(PageFont(75));
    painter.setPen(colours.text);
    box.setTop(box.top() + DrawLine(painter, box, SignsText(c.signs), Qt::AlignLeft));

    painter.setFont(PageFont(65));
    for (const core::LunarDayStart& s : c.starts) {
        box.setTop(box.top() + DrawLine(painter, box,
                                        Text(s.time + " — " + core::LunarDayName(s.lunarDay)),
                                        Qt::AlignLeft));
    }
    for (const std::string& line : c.events) {
        box.setTop(box.top() + DrawLine(painter, box, Text(line), Qt::AlignLeft));
    }
    if (!c.note.empty()) {
        painter.setFont(PageFont(65, false, true));
        // The note takes whatever height is left below the other lines.
        DrawWrapped(painter, box, Text(c.note));
    }
    painter.restore();
}

void DrawGridLines(QPainter& painter, const QRectF& area, int columns, int rows,
                   const PageColours& colours) {
    painter.setPen(QPen(colours.grid, kLine));
    painter.setBrush(Qt::NoBrush);
    // Cell width and height are the same for every line, so column i lies at left + i·w, the
    // spacing MonthCellRect uses.
    const double w = area.width() / columns;
    const double h = area.height() / rows;
    for (int i = 0; i <= columns; ++i) {
        painter.drawLine(QPointF(area.left() + i * w, area.top()),
                         QPointF(area.left() + i * w, area.bottom()));
    }
    for (int j = 0; j <= rows; ++j) {
        painter.drawLine(QPointF(area.left(), area.top() + j * h),
                         QPointF(area.right(), area.top() + j * h));
    }
}

void PaintTitle(QPainter& painter, const QRectF& page, const QString& title,
                const PageColours& colours) {
    // The band is 60 shorter than kTitle, which leaves a gap between it and the weekday row.
    const QRectF band(page.left() + kMargin, page.top() + kMargin, page.width() - 2 * kMargin,
                      kTitle - 60);
    painter.fillRect(band, colours.panel);
    painter.setFont(PageFont(200, true));
    painter.setPen(colours.text);
    painter.drawText(band, Qt::AlignCenter | Qt::TextSingleLine, title);
}

void PaintFooter(QPainter& painter, const QRectF& page, const QString& left,
                 const PageColours& colours) {
    painter.setFont(PageFont(80));
    painter.setPen(colours.text);
    // The footer line ends at the bottom margin and starts 60 below the top of the footer band.
    const QRectF line(page.left() + kMargin, page.bottom() - kMargin - kFooter + 60,
                      page.width() - 2 * kMargin, kFooter - 60);
    DrawLine(painter, line, QStringLiteral("Noctiva"), Qt::AlignRight);
    // The left text stops 1000 units (100 points) short of the right edge, which leaves room for
    // the right-aligned name drawn first.
    DrawLine(painter, line.adjusted(0, 0, -1000, 0), left, Qt::AlignLeft);
}

void Begin(QPainter& painter, const QRectF& page) {
    // Maps the logical page onto the device, so every length after this is in tenths of a point.
    painter.setWindow(page.toRect());
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
}

}  // namespace

PageColours PageColours::FromBase(const QColor& base) {
    PageColours c;
    const QColor b = base.toRgb();
    // A quarter of the way to white, thrice: the window's lighter panels.
    auto towardsWhite = [](const QColor& col, double share) {
        return QColor::fromRgbF(static_cast<float>(col.redF() + (1 - col.redF()) * share),
                                static_cast<float>(col.greenF() + (1 - col.greenF()) * share),
                                static_cast<float>(col.blueF() + (1 - col.blueF()) * share));
    };
    c.panel = towardsWhite(b, 0.75);
    c.grid = b.darker(150);
    c.weekend = QColor(192, 0, 0);
    c.lunar = QColor(0, 0, 128);
    c.text = Qt::black;
    return c;
}

PageColours PageColours::Greyscale() {
    PageColours c;
    c.panel = QColor(230, 230, 230);
    c.grid = QColor(96, 96, 96);
    c.weekend = Qt::black;
    c.lunar = Qt::black;
    c.text = Qt::black;
    return c;
}

QRectF LogicalPage(const QPageLayout& layout) {
    // The paint rectangle's size in points, times ten; its offset is dropped, so the page starts
    // at the origin.
    const QRectF points = layout.paintRect(QPageLayout::Point);
    return QRectF(0, 0, points.width() * 10, points.height() * 10);
}

QRectF LogicalPage(const QPagedPaintDevice& device) {
    return LogicalPage(device.pageLayout());
}

QRectF MonthCellRect(const QRectF& page, int cell) {
    // The grid starts under the title band and the weekday row and ends above the footer; its six
    // rows share the height between.
    const double top = page.top() + kMargin + kTitle + kWeekdays;
    const double bottom = page.bottom() - kMargin - kFooter;
    const double w = (page.width() - 2 * kMargin) / 7;
    const double h = (bottom - top) / 6;
    // Cell 9 lies in column 2 of row 1: x = left + kMargin + 2w and y = top + h.
    return QRectF(page.left() + kMargin + (cell % 7) * w, top + (cell / 7) * h, w, h);
}

void PaintMonthPage(QPainter& painter, const QRectF& page, const core::MonthPage& month,
                    const PageColours& colours) {
    painter.save();
    Begin(painter, page);
    PaintTitle(painter, page, Text(month.title), colours);

    const QRectF first = MonthCellRect(page, 0);
    // Cells 0 and 41 are the grid's top-left and bottom-right corners, which bound the weekday row
    // and the grid lines.
    const QRectF last = MonthCellRect(page, 41);
    const QRectF weekdays(first.left(), first.top() - kWeekdays, last.right() - first.left(),
                          kWeekdays);
    painter.fillRect(weekdays, colours.panel);
    painter.setFont(PageFont(90, true));
    for (int col = 0; col < 7; ++col) {
        painter.setPen(col >= 5 ? colours.weekend : colours.text);
        const QRectF cell = MonthCellRect(page, col);
        painter.drawText(QRectF(cell.left(), weekdays.top(), cell.width(), kWeekdays),
                         Qt::AlignCenter | Qt::TextSingleLine, kWeekdayNames[col]);
    }
    // month.cells must hold at least 42 entries; they are painted before the grid, so the lines
    // lie on top of the cell backgrounds.
    for (int i = 0; i < 42; ++i) {
        PaintCell(painter, MonthCellRect(page, i), month.cells[static_cast<size_t>(i)], colours);
    }
    DrawGridLines(painter, QRectF(first.topLeft(), last.bottomRight()), 7, 6, colours);
    PaintFooter(painter, page, Text(month.place + " · " + month.rule), colours);
    painter.restore();
}

void PaintYearPage(QPainter& painter, const QRectF& page,
                   const std::vector<core::MonthPage>& months, const PageColours& colours) {
    // Without months there is nothing to title or paint, and the painter is left as it was.
    if (months.empty()) {
        return;
    }
    painter.save();
    Begin(painter, page);
    PaintTitle(painter, page, QString::number(months.front().year), colours);

    const double top = page.top() + kMargin + kTitle;
    const double legend = 200;
    // A further 200 is kept above the footer for the phase legend.
    const double bottom = page.bottom() - kMargin - kFooter - legend;
    const double blockW = (page.width() - 2 * kMargin) / 4;
    const double blockH = (bottom - top) / 3;
    // Month m sits in column m mod 4 and row m div 4, so index 5 is in column 1, row 1; months
    // beyond twelve are ignored.
    for (size_t m = 0; m < months.size() && m < 12; ++m) {
        const core::MonthPage& month = months[m];
        const QRectF block(page.left() + kMargin + static_cast<double>(m % 4) * blockW,
                           top + static_cast<double>(m / 4) * blockH, blockW, blockH);
        const QRectF inner = block.adjusted(60, 20, -60, -40);
        painter.setFont(PageFont(100, true));
        painter.setPen(colours.text);
        painter.fillRect(QRectF(inner.left(), inner.top(), inner.width(), 150), colours.panel);
        painter.drawText(QRectF(inner.left(), inner.top(), inner.width(), 150),
                         Qt::AlignCenter | Qt::TextSingleLine, Text(core::MonthName(month.month)));
        const double cellW = inner.width() / 7;
        // Below the name bar, 150 high, and the weekday row, 130 high, six rows share the rest of
        // the block.
        const double cellH = (inner.height() - 150 - 130) / 6;
        painter.setFont(PageFont(60, true));
        for (int col = 0; col < 7; ++col) {
            painter.setPen(col >= 5 ? colours.weekend : colours.text);
            painter.drawText(QRectF(inner.left() + col * cellW, inner.top() + 150, cellW, 130),
                             Qt::AlignCenter | Qt::TextSingleLine, kWeekdayNames[col]);
        }
        for (int i = 0; i < 42; ++i) {
            const core::PageCell& c = month.cells[static_cast<size_t>(i)];
            if (c.day == 0) {
                continue;
            }
            // Rows start 280 down, below the name bar and the weekday row together.
            const QRectF cell(inner.left() + (i % 7) * cellW, inner.top() + 280 + (i / 7) * cellH,
                              cellW, cellH);
            painter.setPen(c.weekend ? colours.weekend : colours.text);
            // A day with a phase is bold and split: the number in the upper three fifths, the
            // phase symbol in the lower half.
            painter.setFont(PageFont(70, c.phase.has_value()));
            QString text = QString::number(c.day);
            if (c.phase) {
                painter.drawText(cell.adjusted(0, 0, 0, -cellH / 2.5),
                                 Qt::AlignCenter | Qt::TextSingleLine, text);
                painter.setFont(PageFont(55));
                painter.setPen(colours.text);
                painter.drawText(cell.adjusted(0, cellH / 2, 0, 0),
                                 Qt::AlignCenter | Qt::TextSingleLine,
                                 Text(core::PhaseSymbol(*c.phase)));
            } else {
                painter.drawText(cell, Qt::AlignCenter | Qt::TextSingleLine, text);
            }
        }
    }
    painter.setFont(PageFont(75));
    painter.setPen(colours.text);
    QString legendText;
    // The legend lists the four quarters with their symbols, five spaces apart.
    for (core::Quarter q = 0; q < 4; ++q) {
        legendText += Text(core::PhaseSymbol(q) + " " + core::QuarterName(q)) +
                      (q < 3 ? QStringLiteral("     ") : QString());
    }
    painter.drawText(QRectF(page.left() + kMargin, bottom, page.width() - 2 * kMargin, legend),
                     Qt::AlignCenter | Qt::TextSingleLine, legendText);
    // The footer uses the first month's place and rule for the whole year.
    PaintFooter(painter, page, Text(months.front().place + " · " + months.front().rule), colours);
    painter.restore();
}

}  // namespace noctiva::print
