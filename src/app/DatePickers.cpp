#include "app/DatePickers.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>

#include "core/DateText.h"
#include "core/Zodiac.h"

namespace noctiva::app {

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
    return QDateTime(QDate(core::kFirstSupportedYear, 1, 1), QTime(0, 0), Qt::UTC);
}

QDateTime LastPickerDateTime() {
    return QDateTime(QDate(core::kLastSupportedYear, 12, 31), QTime(23, 59, 59), Qt::UTC);
}

DatePicker::DatePicker(const QString& format, const QString& takes, QWidget* parent)
    : QDateTimeEdit(parent), takes_(takes) {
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
    QObject::connect(this, &QDateTimeEdit::dateTimeChanged, this, [this] { setRefused(false); });
}

void DatePicker::setRefused(bool refused) {
    if (refused == refused_) {
        return;
    }
    refused_ = refused;
    QPalette pal = palette();
    pal.setColor(QPalette::Text,
                 refused ? QColor(Qt::red) : QApplication::palette(this).color(QPalette::Text));
    setPalette(pal);
    setToolTip(refused ? takes_ : QString());
}

void DatePicker::Settle() {
    QString text = lineEdit()->displayText();
    int pos = lineEdit()->cursorPosition();
    if (validate(text, pos) == QValidator::Acceptable) {
        return;
    }
    fixup(text);
    if (validate(text, pos) == QValidator::Acceptable) {
        lineEdit()->setText(text);
        return;
    }
    setRefused(true);
}

void DatePicker::focusOutEvent(QFocusEvent* event) {
    Settle();
    const bool refused = refused_;
    QDateTimeEdit::focusOutEvent(event);
    setRefused(refused);  // the field put its old text back
}

void DatePicker::keyPressEvent(QKeyEvent* event) {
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

QString MonthPicker::textFromDateTime(const QDateTime& dt) const {
    return NominativeMonth(dt.date().month());
}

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
