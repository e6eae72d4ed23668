/*
 * Builds the calendar page once and then refills its 42 day cells as the selection moves. The
 * constructor lays out the fixed panels, header, weekday heads, cells, legend and side columns.
 * After that, Follow, RebuildMonth and SetLunarDayRule decide when Rebuild must fill the cells
 * from the core month computation and the notes. The `shown_` member holds the month on screen, so
 * Follow rebuilds only when the selected month differs from it. `FirstDayCell` ties day numbers to
 * cells by index = FirstDayCell + day - 1, the formula used by SelectDay and the keyboard's note
 * request.
 */
#include "app/CalendarPage.h"

#include <algorithm>

#include <QDate>
#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QLocale>

#include "app/GridKeys.h"
#include "app/Navigation.h"
#include "app/SchemeColors.h"
#include "app/Selection.h"
#include "app/daycell/Day.h"
#include "app/daycell/DayAccessible.h"
#include "core/Report.h"
#include "core/Zodiac.h"
#include "pictures.h"
#include "platform/Fonts.h"
#include "platform/Twips.h"
#include "theme/SchemePainter.h"
#include "theme/TextColours.h"

namespace noctiva::app {

using platform::Twips;
using platform::TwipsToPixels;

// Indexed from 0 by the legend loop in BuildStatic, whose glyph for entry s is SignGlyph(s + 1),
// so this order and the glyph numbering must agree.
const std::array<const char*, 12> kLegendTexts = {
    "Овен (Луна восходящая / Дни тепла)",     "Телец (Луна восходящая / Дни холода)",
    "Близнецы (Луна восходящая / Дни света)", "Рак (Луна нисходящая / Дни воды)",
    "Лев (Луна нисходящая / Дни тепла)",      "Дева (Луна нисходящая / Дни холода)",
    "Весы (Луна нисходящая / Дни света)",     "Скорпион (Луна нисходящая / Дни воды)",
    "Стрелец (Луна нисходящая / Дни тепла)",  "Козерог (Луна восходящая / Дни холода)",
    "Водолей (Луна восходящая / Дни света)",  "Рыбы (Луна восходящая / Дни воды)",
};

// Collects the date, "сегодня", the lunar day, the signs and the note mark as parts and joins them
// with ", ", leaving out each part whose data is absent.
QString CellSpokenText(int year, int month, const core::MonthCell& cell, bool today, bool hasNote) {
    // Padding cells before day 1 and after the month's last day carry no day and get no spoken
    // text.
    if (cell.day <= 0) {
        return {};
    }
    QStringList parts;
    // The Russian "MMMM" beside a day gives the month in the genitive: "декабря".
    parts << QLocale(QLocale::Russian)
                 .toString(QDate(year, month, cell.day), QStringLiteral("d MMMM yyyy"));
    if (today) {
        parts << QStringLiteral("сегодня");
    }
    // A start day of 0 or less drops the lunar part; the end day is added only when positive and
    // different, so 5 and 6 give "5-й и 6-й лунный день" while 5 and 5 give "5-й лунный день".
    if (cell.moonDayAtStart > 0) {
        QString moon = QStringLiteral("%1-й").arg(cell.moonDayAtStart);
        if (cell.moonDayAtEnd > 0 && cell.moonDayAtEnd != cell.moonDayAtStart) {
            moon += QStringLiteral(" и %1-й").arg(cell.moonDayAtEnd);
        }
        parts << moon + QStringLiteral(" лунный день");
    }
    QStringList signs;
    for (const int sign : cell.Signs()) {
        // A sign whose name comes back empty is skipped rather than adding an empty part between
        // the "и".
        if (const QString name = QString::fromStdString(core::SignName(sign)); !name.isEmpty()) {
            signs << name;
        }
    }
    if (!signs.isEmpty()) {
        parts << signs.join(QStringLiteral(" и "));
    }
    if (hasNote) {
        parts << QStringLiteral("есть заметка");
    }
    return parts.join(QStringLiteral(", "));
}

namespace {

// The style sheet selector names the object "panel", so the fill and 1-pixel border apply only to
// frames with that name, not to every QFrame the sheet reaches.
QFrame* Panel(QWidget* parent, QRect r, const QColor& fill, const QColor& border) {
    auto* f = new QFrame(parent);
    f->setGeometry(r);
    f->setObjectName(QStringLiteral("panel"));
    f->setStyleSheet(QStringLiteral("QFrame#panel{background:%1;border:1px solid %2;}")
                         .arg(fill.name(), border.name()));
    return f;
}

// The Window colour of the palette is painted only because autoFillBackground is on; without it
// the heading would show the panel behind it.
QLabel* Heading(QWidget* parent, QRect r, const QString& text, const QColor& base) {
    auto* l = new QLabel(text, parent);
    l->setGeometry(r);
    l->setFont(platform::UiFont(8.25, true));
    l->setIndent(6);
    l->setAutoFillBackground(true);
    QPalette pal = l->palette();
    pal.setColor(QPalette::Window, base);
    l->setPalette(pal);
    return l;
}

}  // namespace

// Everything built here is static; the cells stay empty and the grid hidden until the first Follow
// or RebuildMonth calls Rebuild.
CalendarPage::CalendarPage(QWidget* page, Selection& selection, const core::ZoneSource& zone,
                           std::function<core::DateSerial()> today,
                           std::function<QString(core::DateSerial)> readNote,
                           const SchemeColors& scheme)
    : QObject(page),
      selection_(selection),
      zone_(zone),
      today_(std::move(today)),
      readNote_(std::move(readNote)) {
    BuildStatic(page, scheme);
}

CalendarPage::~CalendarPage() = default;

// All geometry is in twips turned into pixels, and the trailing names tag each widget with the
// shape it stands for.
void CalendarPage::BuildStatic(QWidget* page, const SchemeColors& sc) {
    using theme::SchemeRole;
    theme::SetSchemeRole(Panel(page, Twips(90, 135, 5760, 4725), sc.light, sc.dark),  // Shape7
                         SchemeRole::Panel);
    theme::SetSchemeRole(Panel(page, Twips(90, 4980, 8325, 1800), sc.pale, sc.dark),  // Shape8
                         SchemeRole::PalePanel);
    theme::SetSchemeRole(Panel(page, Twips(5940, 135, 2460, 4725), sc.pale, sc.dark),  // Shape3
                         SchemeRole::PalePanel);

    // Month header: arrows and the caption.
    auto* header = new QLabel(page);  // Picture5
    header->setGeometry(Twips(225, 285, 5475, 525));
    header->setAutoFillBackground(true);
    QPalette hp = header->palette();
    hp.setColor(QPalette::Window, sc.base);
    header->setPalette(hp);
    theme::SetSchemeRole(header, SchemeRole::HeaderStrip);
    header->setMouseTracking(true);
    // Lets eventFilter see pointer moves and entries on the header, which it reports as hoverLeft.
    header->installEventFilter(this);
    previousMonthArrow_ = platform::PictureCommand(
        header, pictures::pixmap(u"arrow_prev", Twips(675, 105, 360, 360).size()),
        Twips(675, 105, 360, 360).size(), QStringLiteral("Предыдущий месяц"));
    previousMonthArrow_->move(Twips(675, 105, 360, 360).topLeft());
    nextMonthArrow_ = platform::PictureCommand(
        header, pictures::pixmap(u"arrow_next", Twips(4410, 105, 360, 360).size()),
        Twips(4410, 105, 360, 360).size(), QStringLiteral("Следующий месяц"));
    nextMonthArrow_->move(Twips(4410, 105, 360, 360).topLeft());
    nextMonthArrow_->setObjectName(QStringLiteral("Image13"));
    previousMonthArrow_->setObjectName(QStringLiteral("Image14"));
    for (CommandWidget* arrow : {nextMonthArrow_, previousMonthArrow_}) {
        // The header below would hide the frame again.
        QObject::connect(arrow, &CommandWidget::hovered, this, &CalendarPage::arrowHovered);
    }
    caption_ = new QLabel(QStringLiteral("Месяц"), header);
    caption_->setGeometry(Twips(1440, 120, 2610, 330));
    caption_->setAlignment(Qt::AlignCenter);
    caption_->setFont(platform::UiFont(9.75, true));

    // The grid with its weekday headers and the hint.
    grid_ = new QFrame(page);
    grid_->setGeometry(Twips(135, 780, 5655, 4065));
    grid_->hide();
    theme::SetSchemeRole(grid_, SchemeRole::Page);
    static const char* kWeekdays[7] = {"ПН", "ВТ", "СР", "ЧТ", "ПТ", "СБ", "ВС"};
    for (int c = 0; c < 7; ++c) {
        auto* head = new QLabel(QString::fromUtf8(kWeekdays[c]), grid_);  // Frame2 with its label
        head->setGeometry(Twips(90 + 780 * c, 0, 810, 405).adjusted(0, 2, 0, -2));
        head->setAlignment(Qt::AlignCenter);
        head->setFont(platform::UiFont(8.25));
        head->setAutoFillBackground(true);
        QPalette pal = head->palette();
        pal.setColor(QPalette::Window, sc.light.darker(108));
        head->setPalette(pal);
        if (c == 5) {
            theme::SetDesignedText(head, theme::kSaturdayColour);
        } else if (c == 6) {
            theme::SetDesignedText(head, theme::kSundayColour);
        }
        theme::SetSchemeRole(head, SchemeRole::Page);
    }
    // Cell i sits at column i % 7 and row i / 7, so cell 15 is row 2, column 1; the seventh column
    // and sixth row are one pixel larger (54 and 40) than the others.
    for (int i = 0; i < kCells; ++i) {
        const int col = i % 7;
        const int row = i / 7;
        Day* d = new Day(grid_);
        d->setGeometry(TwipsToPixels(90 + 780 * col), TwipsToPixels(375 + 570 * row),
                       col == 6 ? 54 : 53, row == 5 ? 40 : 39);
        d->SetNoDayColor(sc.pale);
        d->SetDay(0);
        // Each lambda captures its own index, so the page's signals report which of the 42 cells
        // fired.
        QObject::connect(d, &Day::MouseUp, this, [this, i] { CellMouseUp(i); });
        QObject::connect(d, &Day::DblClick, this, [this, i] { emit cellDoubleClicked(i); });
        QObject::connect(d, &Day::MouseMove, this, [this, i] { emit cellHovered(i); });
        cells_[static_cast<size_t>(i)] = d;
    }
    InstallDayAccessible();
    gridKeys_ = new GridKeys(grid_, selection_);
    QObject::connect(gridKeys_, &GridKeys::noteRequested, this, [this] {
        // Before the first build FirstDayCell is -1 and the request is dropped; afterwards the
        // cell index comes from the selected day, as in SelectDay.
        if (FirstDayCell >= 0) {
            emit cellDoubleClicked(FirstDayCell + core::CivilFromSerial(selection_.value()).day -
                                   1);
        }
    });
    auto* hint = new QLabel(
        QStringLiteral("Для добавления / изменения заметки дважды щелкните по дню"), grid_);
    hint->setGeometry(Twips(105, 3825, 5550, 240));
    hint->setFont(platform::UiFont(7.5));

    // The sign legend: Aries to Virgo on the left, Libra to Pisces on the right.
    legend_ = new QFrame(page);
    legend_->setGeometry(Twips(105, 4995, 8295, 1770));
    legend_->setEnabled(false);
    theme::SetSchemeRole(legend_, SchemeRole::PaleArea);
    // Entries 0 to 5 fill the left column and 6 to 11 the right, each row 19 pixels below the one
    // before.
    for (int s = 0; s < 12; ++s) {
        const int col = s / 6;
        const int row = s % 6;
        auto* glyph = new QLabel(platform::SignGlyph(s + 1), legend_);
        glyph->setFont(QFont(platform::GlyphFamily(), 10));
        glyph->setGeometry(TwipsToPixels(col == 0 ? 135 : 4275), 4 + row * 19, 20, 18);
        auto* text = new QLabel(QString::fromUtf8(kLegendTexts[static_cast<size_t>(s)]), legend_);
        text->setFont(platform::UiFont(7.5));
        text->setGeometry(TwipsToPixels(col == 0 ? 470 : 4595), 4 + row * 19, 250, 18);
        theme::SetDesignedText(text, theme::kLegendColour);
        theme::SetDesignedText(glyph, theme::kLegendColour);
    }

    // The columns of the note commands and of the date search.
    commands_ = new QWidget(page);
    commands_->setGeometry(Twips(5955, 150, 2430, 1250));
    theme::SetSchemeRole(Heading(commands_, QRect(0, 0, commands_->width(), 20),
                                 QStringLiteral("Задачи календаря"), sc.base),  // Picture8
                         SchemeRole::HeaderStrip);
    search_ = new QWidget(page);
    search_->setGeometry(Twips(5955, 1425, 2430, 3420));
    // Both columns lie on the pale panel Shape3.
    theme::SetTextBackdrop(commands_, SchemeRole::PalePanel);
    theme::SetTextBackdrop(search_, SchemeRole::PalePanel);
    theme::SetSchemeRole(Heading(search_, QRect(0, 0, search_->width(), 20),
                                 QStringLiteral("Поиск даты"), sc.base),  // Picture9
                         SchemeRole::HeaderStrip);
}

// Clearing shown_ makes Follow rebuild even when the selected month is the one already on screen.
void CalendarPage::RebuildMonth() {
    shown_.reset();
    Follow(selection_.value());
}

void CalendarPage::Follow(core::DateSerial selected) {
    if (!core::InSupportedRange(selected)) {
        return;  // nothing selected yet
    }
    const core::CivilTime c = core::CivilFromSerial(selected);
    // An empty shown_ never equals a Month, so the first Follow after construction or Invalidate
    // always rebuilds.
    if (shown_ != Month{c.year, c.month}) {
        Rebuild(c.year, c.month);
    }
    SelectDay(selected);
}

// Only marks the grid stale; the cells change on the next Follow or RebuildMonth.
void CalendarPage::SetLunarDayRule(core::LunarDayRule rule) {
    rule_ = std::move(rule);
    Invalidate();
}

// Gets the ISO weekday of the 1st and the month's length, and CellDayNumber turns each cell index
// into its day number or 0 for padding.
void CalendarPage::Rebuild(int year, int month) {
    const int w = core::IsoWeekday(core::SerialFromCivil(year, month, 1));
    const int days = core::DaysInMonth(year, month);
    // Reset so the loop below can set it to the first cell whose day number is positive.
    FirstDayCell = -1;
    caption_->setText(QString::fromStdString(core::MonthName(month)) + QLatin1Char(' ') +
                      QString::number(year));
    // Hidden, the grid loses the keyboard: it takes it back once shown.
    const bool hadFocus = grid_->hasFocus();
    grid_->hide();
    const core::TimeConverter conv(zone_);
    core::LunationCursor cursor;
    core::LunarDayCursor byRule(rule_);
    // One cursor of the chosen kind serves all 42 cells of this rebuild, passed to
    // ComputeMonthCell in cell order.
    const bool byAge = rule_.kind == core::LunarDayRuleKind::Age;
    const core::DateSerial today = today_();
    for (int i = 0; i < kCells; ++i) {
        const int n = core::CellDayNumber(i, w, days);
        Day* d = cells_[static_cast<size_t>(i)];
        if (n > 0 && FirstDayCell == -1) {
            FirstDayCell = i;
        }
        d->SetDay(n);
        // Padding cells use date 0, and readNote is called only for real days.
        const core::DateSerial date = n > 0 ? core::SerialFromCivil(year, month, n) : 0;
        d->setTag(n > 0 ? readNote_(date) : QString());
        d->SetDesc(d->tag());
        const core::MonthCell cell = byAge ? core::ComputeMonthCell(year, month, n, conv, cursor)
                                           : core::ComputeMonthCell(year, month, n, conv, byRule);
        d->SetMoonDay(cell.moonDayAtStart);
        d->SetZodiac(platform::ZodiacCodeOfSign(cell.signAtStart));
        d->SetMoonDayAtEnd(cell.moonDayAtEnd);
        d->SetZodiacAtEnd(platform::ZodiacCodeOfSign(cell.signAtEnd));
        d->SetDeSelect();
        const bool isToday = n > 0 && core::SameCalendarDay(date, today);
        d->setAccessibleName(CellSpokenText(year, month, cell, isToday, d->IsMarked()));
        if (n > 0) {
            if (isToday) {
                d->SetToday();
            }
        } else {
            d->ShowNoteMarkers(QStringLiteral(" "));
        }
    }
    grid_->show();
    if (hadFocus) {
        grid_->setFocus(Qt::OtherFocusReason);
    }
    // Set only after every cell is filled, and completed_ counts the rebuilds that reached this
    // point.
    shown_ = Month{year, month};
    ++completed_;
}

// Handles one month either way: December 2009 with step +1 gives m = 13, wrapped to January 2010;
// January with step -1 wraps to December of the year before.
void CalendarPage::StepMonth(int step) {
    const core::CivilTime c = core::CivilFromSerial(selection_.value());
    int m = c.month + step;
    int y = c.year;
    if (m == 13) {
        m = 1;
        ++y;
    } else if (m == 0) {
        m = 12;
        --y;
    }
    // Before January 1900 and after December 2100 the selection refuses.
    selection_.Select(WithYear(WithMonth(selection_.value(), m), y));
}

// cellClicked is emitted for every cell, but the selection moves only when a month is shown and
// the cell holds a day; the selected time of day is kept.
void CalendarPage::CellMouseUp(int index) {
    emit cellClicked(index);
    const int day = cells_[static_cast<size_t>(index)]->GetDay();
    if (!shown_ || day <= 0) {
        return;
    }
    const core::CivilTime c = core::CivilFromSerial(selection_.value());
    // The day of the month the grid shows, at the selected time of day.
    selection_.Select(
        core::SerialFromCivil(shown_->year, shown_->month, day, c.hour, c.minute, c.second));
}

// With FirstDayCell 2, day 13 lands in cell 2 + 13 - 1 = 14; an index past the 42 cells leaves no
// cell selected, and FollowCell then receives null.
void CalendarPage::SelectDay(core::DateSerial selected) {
    for (Day* d : cells_) {
        d->SetDeSelect();
    }
    // Before the first build the cells are only deselected; the keyboard is not moved and no
    // signal is sent.
    if (FirstDayCell < 0) {
        return;
    }
    const int index = FirstDayCell + core::CivilFromSerial(selected).day - 1;
    Day* d = index < static_cast<int>(cells_.size()) ? cells_[static_cast<size_t>(index)] : nullptr;
    if (d != nullptr) {
        d->SetSelect();
    }
    gridKeys_->FollowCell(d);
    emit selectedCellMarked(d != nullptr && d->IsMarked());
}

// A linear search over the 42 cells; objects that are not cells, including null, give -1.
int CalendarPage::indexOf(const QObject* object) const {
    const auto it = std::find(cells_.begin(), cells_.end(), object);
    return it == cells_.end() ? -1 : static_cast<int>(it - cells_.begin());
}

// Installed on the month header only, and it never consumes an event: each goes on to the base
// filter.
bool CalendarPage::eventFilter(QObject* watched, QEvent* event) {
    // The pointer over the month header, around its arrows.
    if (event->type() == QEvent::MouseMove || event->type() == QEvent::Enter) {
        emit hoverLeft();
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace noctiva::app
