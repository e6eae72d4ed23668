/*
 * Draws the month grid's sky marks. Each calendar cell gets one lazily made SkyMarkStrip child,
 * painted in two halves from its DayMark. SkyMarks listens to CalendarPage::built and fetches the
 * month's marks through MarksOf. MarksOf keeps one cached month keyed by year, month, coordinates
 * and supermoon rule. SetSky repaints the last shown month, TipLines computes a single day's facts
 * for tooltips, and markOf reports a strip's state as text.
 */
#include "app/SkyMarks.h"

#include <QPainter>
#include <QStringList>
#include <QWidget>
#include <exception>

#include "app/CalendarPage.h"
#include "app/daycell/Day.h"

namespace noctiva::app {

namespace {

// Strip width in pixels.
constexpr int kStripWidth = 3;
constexpr QColor kEclipseColour{0xC0, 0x10, 0x10};
constexpr QColor kApsisColour{0x20, 0x50, 0xC0};
constexpr QColor kSupermoonColour{0xE0, 0x90, 0x00};

}  // namespace

// The strip on a cell's left edge; the pointer passes through it.
class SkyMarkStrip : public QWidget {
  public:
    explicit SkyMarkStrip(QWidget* cell) : QWidget(cell) {
        setObjectName(QStringLiteral("SkyMark"));
        // Clicks and hovering pass through to the cell beneath the strip.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        hide();
    }
    void Set(const core::DayMark& mark) {
        mark_ = mark;
        // Geometry is recomputed on each Set to follow the cell's current height. raise keeps the
        // strip above the cell's other children.
        setGeometry(0, 0, kStripWidth, parentWidget()->height());
        setVisible(mark.Any());
        raise();
        update();
    }
    const core::DayMark& mark() const { return mark_; }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        // Example: a cell 41 pixels high has its upper half at rows 0–19 and its lower half at
        // rows 20–40.
        const int half = height() / 2;
        if (mark_.eclipse == core::EclipseMark::Seen) {
            p.fillRect(0, 0, width(), half, kEclipseColour);
        } else if (mark_.eclipse == core::EclipseMark::NotSeen) {
            // Dotted: seen elsewhere, not here.
            for (int y = 0; y < half; y += 4) {
                p.fillRect(0, y, width(), 2, kEclipseColour);
            }
        }
        const bool nearness = mark_.nearness != core::MoonNearness::Ordinary;
        // When both apply, the supermoon or micromoon colour takes the lower half instead of the
        // apsis colour.
        if (nearness || mark_.apsis != core::ApsisMark::None) {
            p.fillRect(0, half, width(), height() - half,
                       nearness ? kSupermoonColour : kApsisColour);
        }
    }

  private:
    core::DayMark mark_;
};

SkyMarks::SkyMarks(CalendarPage& calendar, const core::ZoneSource& zone, QObject* parent)
    : QObject(parent), calendar_(calendar), zone_(zone), place_(core::DefaultPlace()) {
    QObject::connect(&calendar_, &CalendarPage::built, this, &SkyMarks::Show);
}

void SkyMarks::SetSky(const core::Place& place, core::SupermoonRule rule) {
    place_ = place;
    rule_ = rule;
    if (shown_) {
        Show(shown_->first, shown_->second);
    }
}

const std::array<core::DayMark, 31>& SkyMarks::MarksOf(int year, int month) {
    // The place name is not part of the key, so renaming a place with the same coordinates reuses
    // the cache.
    const Key key{year, month, place_.latitude, place_.longitude, rule_};
    // On a hit, the cached array is returned by reference without computing; computed_ counts only
    // misses.
    if (cachedKey_ != key) {
        const core::TimeConverter conv(zone_);
        cached_ = core::MonthDayMarks(year, month, place_, conv, rule_);
        cachedKey_ = key;
        ++computed_;
    }
    return cached_;
}

void SkyMarks::Show(int year, int month) {
    shown_ = {year, month};
    // A month the computations cannot take (its zone fails) has no marks,
    // rather than those of the month before.
    std::array<core::DayMark, 31> marks{};
    try {
        marks = MarksOf(year, month);
    } catch (const std::exception&) {
        // The throw happens before cached_ is assigned. Clearing the key makes the next call
        // recompute rather than treat the stale array as a hit.
        cachedKey_.reset();
    }
    for (int i = 0; i < CalendarPage::kCells; ++i) {
        Day* cell = calendar_.cell(i);
        SkyMarkStrip*& strip = strips_[static_cast<size_t>(i)];
        // Strips are made on the first Show and reused for later months.
        if (strip == nullptr) {
            strip = new SkyMarkStrip(cell);
        }
        const int day = cell->GetDay();
        // A cell whose GetDay is not positive gets an empty mark; day d reads index d-1.
        strip->Set(day > 0 ? marks[static_cast<size_t>(day - 1)] : core::DayMark{});
    }
}

QString SkyMarks::TipLines(int year, int month, int day) const {
    const core::TimeConverter conv(zone_);
    core::DaySky sky;
    try {
        // The day is taken at local noon; a failure gives an empty tooltip text.
        sky = core::ComputeDaySky(place_, core::SerialFromCivil(year, month, day, 12, 0, 0), conv,
                                  rule_);
    } catch (const std::exception&) {
        return {};
    }
    QStringList lines;
    for (const std::string& line : sky.EventLines()) {
        lines << QString::fromStdString(line);
    }
    return lines.join(QLatin1Char('\n'));
}

QString SkyMarks::markOf(int index) const {
    // at throws std::out_of_range for an index outside the cell count. A strip not yet made, or
    // hidden, reads as "".
    const SkyMarkStrip* strip = strips_.at(static_cast<size_t>(index));
    if (strip == nullptr || strip->isHidden()) {
        return {};
    }
    const core::DayMark& m = strip->mark();
    QStringList parts;
    // Parts always appear in the order eclipse, apsis, nearness, e.g. "eclipse+perigee+supermoon".
    if (m.eclipse != core::EclipseMark::None) {
        parts << (m.eclipse == core::EclipseMark::Seen ? QStringLiteral("eclipse")
                                                       : QStringLiteral("eclipse-unseen"));
    }
    if (m.apsis != core::ApsisMark::None) {
        parts << (m.apsis == core::ApsisMark::Perigee ? QStringLiteral("perigee")
                                                      : QStringLiteral("apogee"));
    }
    if (m.nearness != core::MoonNearness::Ordinary) {
        parts << (m.nearness == core::MoonNearness::Supermoon ? QStringLiteral("supermoon")
                                                              : QStringLiteral("micromoon"));
    }
    return parts.join(QLatin1Char('+'));
}

}  // namespace noctiva::app
