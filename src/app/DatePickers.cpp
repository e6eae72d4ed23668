/*
 * Converts between core date serials and UTC QDateTime values, and implements the date-time
 * pickers. `DatePicker` exposes its shown field to screen readers through an accessibility
 * factory, moves the first keystroke after focus or a click into a field, and marks a text it
 * cannot accept in red with a tooltip. On Enter or focus-out, `Settle` first tries the field's own
 * `validate` and `fixup` and refuses only what they cannot make whole; the base class then settles
 * the text, and any later change of value clears the refusal. `MonthPicker` shows, parses,
 * validates and completes nominative month names in place of the locale's.
 */
#include "app/DatePickers.h"

#include <QAccessibleValueInterface>
#include <QAccessibleWidget>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <algorithm>
#include <cmath>

#include "core/DateText.h"
#include "core/Zodiac.h"
#include "theme/TextColours.h"

namespace noctiva::app {

// Copies the civil fields into a UTC QDateTime; `SerialOfDateTime` reverses it, passing only whole
// seconds, so milliseconds of a QDateTime are dropped.
QDateTime DateTimeOfSerial(core::DateSerial d) {
    const core::CivilTime c = core::CivilFromSerial(d);
    return QDateTime(QDate(c.year, c.month, c.day), QTime(c.hour, c.minute, c.second), Qt::UTC);
}

core::DateSerial SerialOfDateTime(const QDateTime& dt) {
    const QDate d = dt.date();
    const QTime t = dt.time();
    return core::SerialFromCivil(d.year(), d.month(), d.day(), t.hour(), t.minute(), t.second());
}

QString DateTimeText(core::DateSerial d) {
    return QString::fromStdString(core::FormatDateTime(d));
}

QDateTime FirstPickerDateTime() {
    // The bounds come from the core's supported years, so a picker never offers an instant the
    // core rejects as out of range.
    return QDateTime(QDate(core::kFirstSupportedYear, 1, 1), QTime(0, 0), Qt::UTC);
}

QDateTime LastPickerDateTime() {
    return QDateTime(QDate(core::kLastSupportedYear, 12, 31), QTime(23, 59, 59), Qt::UTC);
}

namespace {

// A picker as screen readers see it: a spin box named by its accessible
// name whose value is the field it shows (the day, the month's number, the
// year, the time as hours with the minutes after the point, 22.12) and
// whose text is the text shown.
class PickerAccessible : public QAccessibleWidget, public QAccessibleValueInterface {
  public:
    explicit PickerAccessible(DatePicker* picker)
        : QAccessibleWidget(picker, QAccessible::SpinBox) {}

    DatePicker* picker() const { return static_cast<DatePicker*>(widget()); }

    // Answering ValueInterface lets a screen reader read and set the number; every other interface
    // type falls to the widget's defaults.
    void* interface_cast(QAccessible::InterfaceType t) override {
        if (t == QAccessible::ValueInterface) {
            return static_cast<QAccessibleValueInterface*>(this);
        }
        return QAccessibleWidget::interface_cast(t);
    }
    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Value) {
            return picker()->text();
        }
        return QAccessibleWidget::text(t);
    }

    QVariant currentValue() const override { return PickerValue(picker()->dateTime(), sections()); }
    // Day is tested before month and year, so a picker showing several date fields takes the value
    // as the day. Example: a month picker on 31 March given 2 gives m = 2 and day min(31, days in
    // February), so 28 or 29 February.
    void setCurrentValue(const QVariant& value) override {
        QDateTime dt = picker()->dateTime();
        const double v = value.toDouble();
        const int whole = static_cast<int>(v);
        QDate d = dt.date();
        const auto s = sections();
        if (s & QDateTimeEdit::DaySection) {
            d = QDate(d.year(), d.month(), std::clamp(whole, 1, d.daysInMonth()));
        } else if (s & QDateTimeEdit::MonthSection) {
            const int m = std::clamp(whole, 1, 12);
            d = QDate(d.year(), m, std::min(d.day(), QDate(d.year(), m, 1).daysInMonth()));
        } else if (s & QDateTimeEdit::YearSection) {
            const int y = std::clamp(whole, core::kFirstSupportedYear, core::kLastSupportedYear);
            d = QDate(y, d.month(), std::min(d.day(), QDate(y, d.month(), 1).daysInMonth()));
        } else {
            // lround, not truncation: for 22.12 the double difference can be slightly under 0.12,
            // and truncating would give 11 minutes; 22.12 gives 22:12 with the seconds kept.
            const int minute = std::clamp(static_cast<int>(std::lround((v - whole) * 100)), 0, 59);
            dt.setTime(QTime(std::clamp(whole, 0, 23), minute, dt.time().second()));
        }
        // In the time branch `d` is unchanged, so this only rewrites the same date.
        dt.setDate(d);
        picker()->setDateTime(dt);
    }
    QVariant maximumValue() const override { return Bound(false); }
    QVariant minimumValue() const override { return Bound(true); }
    QVariant minimumStepSize() const override { return isTime() ? 0.01 : 1.0; }

  private:
    QDateTimeEdit::Sections sections() const { return picker()->displayedSections(); }
    // True when no date field is shown, i.e. a time picker: its bounds are 0.0 to 23.59 and its
    // step 0.01, one minute.
    bool isTime() const {
        return !(sections() & (QDateTimeEdit::DaySection | QDateTimeEdit::MonthSection |
                               QDateTimeEdit::YearSection));
    }
    QVariant Bound(bool lowest) const {
        const auto s = sections();
        if (s & QDateTimeEdit::DaySection) {
            // The day's upper bound is 31 in every month; `setCurrentValue` clamps to the actual
            // month length.
            return lowest ? 1 : 31;
        }
        if (s & QDateTimeEdit::MonthSection) {
            return lowest ? 1 : 12;
        }
        if (s & QDateTimeEdit::YearSection) {
            return lowest ? core::kFirstSupportedYear : core::kLastSupportedYear;
        }
        return lowest ? 0.0 : 23.59;
    }

    static QVariant PickerValue(const QDateTime& dt, QDateTimeEdit::Sections s) {
        if (s & QDateTimeEdit::DaySection) {
            return dt.date().day();
        }
        if (s & QDateTimeEdit::MonthSection) {
            return dt.date().month();
        }
        if (s & QDateTimeEdit::YearSection) {
            return dt.date().year();
        }
        // Minutes go after the point: 9:05 gives 9.05.
        return dt.time().hour() + dt.time().minute() / 100.0;
    }
};

// Any other class name gets nullptr, which leaves it to other factories or Qt's default.
QAccessibleInterface* PickerFactory(const QString& className, QObject* object) {
    if (className == QLatin1String("noctiva::app::DatePicker")) {
        return new PickerAccessible(static_cast<DatePicker*>(object));
    }
    return nullptr;
}

}  // namespace

DatePicker::DatePicker(const QString& format, const QString& takes, QWidget* parent)
    : QDateTimeEdit(parent), takes_(takes) {
    QAccessible::installFactory(PickerFactory);  // once: Qt keeps each factory once
    setTimeSpec(Qt::UTC);
    setLocale(QLocale(QLocale::Russian, QLocale::Russia));
    setDisplayFormat(format);
    // A format without date fields must not pin the date: set the range after it.
    setDateTimeRange(FirstPickerDateTime(), LastPickerDateTime());
    setButtonSymbols(QAbstractSpinBox::UpDownArrows);
    // A text that is no value leaves the value as it was (Settle says why).
    setCorrectionMode(QAbstractSpinBox::CorrectToPreviousValue);
    // A typed value counts as soon as the text is a whole value of the field,
    // without Enter: "15" in the day is the 15th at once. A keystroke that
    // leaves no such value (the "1" of "15", which may still become 10 to 19;
    // "201" of a year; an empty field) changes nothing until one follows, or
    // until Enter or leaving the field settles it.
    setKeyboardTracking(true);
    // Any change of value, whether typed, stepped or set from code, clears the red text and
    // tooltip.
    QObject::connect(this, &QDateTimeEdit::dateTimeChanged, this, [this] { setRefused(false); });
    // Clicks land on the inner line edit, not on the spin box, so the filter has to be on it.
    lineEdit()->installEventFilter(this);
}

bool DatePicker::eventFilter(QObject* watched, QEvent* event) {
    if (watched == lineEdit() && (event->type() == QEvent::MouseButtonPress ||
                                  event->type() == QEvent::MouseButtonRelease)) {
        // The cursor may have moved, so the next letter or digit selects a field again.
        freshCursor_ = true;
    }
    return QDateTimeEdit::eventFilter(watched, event);
}

void DatePicker::focusInEvent(QFocusEvent* event) {
    QDateTimeEdit::focusInEvent(event);
    freshCursor_ = true;
}

void DatePicker::SelectFieldForTyping() {
    freshCursor_ = false;
    // A selection already present (as after Tab) is kept as it is; a format with no fields has
    // nothing to select.
    if (lineEdit()->hasSelectedText() || sectionCount() == 0) {
        return;
    }
    if (currentSection() == QDateTimeEdit::NoSection) {
        setCurrentSectionIndex(0);
    }
    setSelectedSection(currentSection());
}

void DatePicker::setRefused(bool refused) {
    // Without this, each call would rewrite the palette and tooltip even when nothing changes.
    if (refused == refused_) {
        return;
    }
    refused_ = refused;
    QPalette pal = palette();
    // The refused colour is derived from the application palette, and the normal one is taken back
    // from it rather than from a stored copy.
    pal.setColor(QPalette::Text, refused ? theme::RefusedText(QApplication::palette(this))
                                         : QApplication::palette(this).color(QPalette::Text));
    setPalette(pal);
    setToolTip(refused ? takes_ : QString());
}

void DatePicker::Settle() {
    // Copies, because `validate` and `fixup` may rewrite the text and cursor they are given.
    QString text = lineEdit()->displayText();
    int pos = lineEdit()->cursorPosition();
    // An acceptable text is left to the base class to commit.
    if (validate(text, pos) == QValidator::Acceptable) {
        return;
    }
    // Example: "Фев" is Intermediate, fixup makes it the full name, which is Acceptable and is
    // written into the line edit for the base class to commit; "Ма" matches two names, stays
    // Intermediate and is refused.
    fixup(text);
    if (validate(text, pos) == QValidator::Acceptable) {
        lineEdit()->setText(text);
        return;
    }
    setRefused(true);
}

void DatePicker::focusOutEvent(QFocusEvent* event) {
    Settle();
    // `refused_` is saved before the base handler and restored after it, so what the base class
    // does to the text leaves the refusal mark as `Settle` set it.
    const bool refused = refused_;
    QDateTimeEdit::focusOutEvent(event);
    setRefused(refused);  // the field put its old text back
}

void DatePicker::keyPressEvent(QKeyEvent* event) {
    // Only a printable letter or digit triggers the selection; Tab, arrows and other keys with no
    // such text do not.
    if (freshCursor_ && !event->text().isEmpty() && event->text().at(0).isLetterOrNumber()) {
        SelectFieldForTyping();
    } else if (!event->text().isEmpty() || event->key() == Qt::Key_Left ||
               event->key() == Qt::Key_Right) {
        freshCursor_ = false;  // the user moves or edits in the text on purpose
    }
    // Enter settles the text the same way as leaving the field.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        Settle();
        const bool refused = refused_;
        QDateTimeEdit::keyPressEvent(event);
        setRefused(refused);
        return;
    }
    QDateTimeEdit::keyPressEvent(event);
}

namespace {

QString NominativeMonth(int m) {
    return QString::fromStdString(core::MonthName(m));
}

}  // namespace

MonthPicker::MonthPicker(QWidget* parent)
    : DatePicker(QStringLiteral("MMMM"),
                 QStringLiteral("Месяц: его название или начало названия, например «Фев»"),
                 parent) {}

// Every value shows the whole nominative name, whatever the locale's "MMMM" would give.
QString MonthPicker::textFromDateTime(const QDateTime& dt) const {
    return NominativeMonth(dt.date().month());
}

// Example: on 31 January, "февраль" gives February with day min(31, 28 or 29). A text matching no
// name returns the current value unchanged.
QDateTime MonthPicker::dateTimeFromText(const QString& text) const {
    const QString t = text.trimmed();
    QDateTime current = dateTime();
    for (int m = 1; m <= 12; ++m) {
        if (NominativeMonth(m).compare(t, Qt::CaseInsensitive) == 0) {
            const QDate d = current.date();
            const int day = std::min(d.day(), QDate(d.year(), m, 1).daysInMonth());
            current.setDate(QDate(d.year(), m, day));
            return current;
        }
    }
    return current;
}

// Comparison ignores case and surrounding spaces. An empty text is a prefix of every name, so it
// is Intermediate, not Invalid.
QValidator::State MonthPicker::validate(QString& input, int& pos) const {
    Q_UNUSED(pos);
    const QString t = input.trimmed();
    bool prefix = false;
    for (int m = 1; m <= 12; ++m) {
        const QString name = NominativeMonth(m);
        if (name.compare(t, Qt::CaseInsensitive) == 0) {
            return QValidator::Acceptable;
        }
        if (name.startsWith(t, Qt::CaseInsensitive)) {
            prefix = true;
        }
    }
    return prefix ? QValidator::Intermediate : QValidator::Invalid;
}

// Completes only when exactly one name starts with the text; an empty text is left as it is.
void MonthPicker::fixup(QString& input) const {
    const QString t = input.trimmed();
    if (t.isEmpty()) {
        return;
    }
    QString only;
    for (int m = 1; m <= 12; ++m) {
        const QString name = NominativeMonth(m);
        if (name.startsWith(t, Qt::CaseInsensitive)) {
            if (!only.isEmpty()) {
                return;  // "Ма": March or May
            }
            only = name;
        }
    }
    if (!only.isEmpty()) {
        input = only;
    }
}

}  // namespace noctiva::app
