/*
 * Supplies calendar cells' tooltips on demand. An event filter on every cell catches tooltip
 * requests and builds the text for the cell's day in the month of the current selection: the
 * lunar-day and sign changes, the Moon's rise, transit and set, then any added date lines. The
 * text is shown over the cell, or nothing is shown while the note balloon is up.
 */
#include "app/DayChangesTips.h"

#include <QEvent>
#include <QHelpEvent>
#include <QToolTip>

#include "app/CalendarPage.h"
#include "app/Selection.h"
#include "app/daycell/Day.h"
#include "core/MoonSky.h"
#include "core/Spans.h"

namespace noctiva::app {

DayChangesTips::DayChangesTips(CalendarPage& calendar, Selection& selection,
                               const core::ZoneSource& zone, QObject* parent)
    : QObject(parent), calendar_(calendar), selection_(selection), zone_(zone) {
    // The default place holds until `SetSky` replaces the rule.
    rule_.place = core::DefaultPlace();
    for (int i = 0; i < CalendarPage::kCells; ++i) {
        // A tooltip asked for over any part of the cell without one of its
        // own (the note markers have theirs) comes up to the cell.
        calendar_.cell(i)->installEventFilter(this);
    }
}

QString DayChangesTips::textOf(int index) const {
    const int day = calendar_.cell(index)->GetDay();
    // A cell showing no day has day 0 or less and gets no tooltip.
    if (day <= 0) {
        return {};
    }
    // The grid shows the month of the selected instant.
    const core::CivilTime c = core::CivilFromSerial(selection_.value());
    const core::TimeConverter conv(zone_);
    const std::string changes = core::DayChangesText(c.year, c.month, day, conv, rule_);
    const std::string sky =
        core::MoonDayLines(core::MoonDayAt(rule_.place, c.year, c.month, day, conv), conv);
    // A newline goes only between non-empty parts: with no changes the text starts with the Moon's
    // lines.
    std::string text = changes.empty() ? sky : changes + "\n" + sky;
    for (const DateLines& lines : moreLines_) {
        if (const std::string more = lines(c.year, c.month, day); !more.empty()) {
            text += "\n" + more;
        }
    }
    return QString::fromStdString(text);
}

bool DayChangesTips::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::ToolTip) {
        return QObject::eventFilter(watched, event);
    }
    // Objects that are not cells give a negative index and go to the default handling.
    if (const int i = calendar_.indexOf(watched); i >= 0) {
        // With no balloon callback set, the text is always built.
        const QString text = balloonShown_ && balloonShown_() ? QString() : textOf(i);
        if (text.isEmpty()) {
            QToolTip::hideText();
            event->ignore();
        } else {
            QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(), text,
                               calendar_.cell(i));
        }
        // Taking the event in both branches means the cell never shows a tooltip of its own.
        return true;
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace noctiva::app
