#pragma once
// The four pickers of the selected instant. Each holds a whole date-time and
// shows some of its fields. Values are wall-clock readings kept in a UTC
// QDateTime, so that no daylight-saving rule of Qt moves them.

#include <QDateTimeEdit>

#include "core/TimeBase.h"

namespace noctiva::app {

QDateTime DateTimeOfSerial(core::DateSerial d);
core::DateSerial SerialOfDateTime(const QDateTime& dt);

// Text of a date-time as the window shows it: "07.06.2009 22:12:54".
QString DateTimeText(core::DateSerial d);

// The range every picker allows: 1 January 1900 to 31 December 2100.
QDateTime FirstPickerDateTime();
QDateTime LastPickerDateTime();

// A picker refuses a text it cannot show (a year outside 1900 to 2100, a
// month name it does not know): when the user leaves the field or presses
// Enter, the value stays what it was, the text turns red and the tooltip
// says what the field takes, until the value next changes.
class DatePicker : public QDateTimeEdit {
    Q_OBJECT
  public:
    // `takes`: what the field takes, for the tooltip of a refused text.
    DatePicker(const QString& format, const QString& takes, QWidget* parent = nullptr);

    core::DateSerial serial() const { return SerialOfDateTime(dateTime()); }
    void setSerial(core::DateSerial d) { setDateTime(DateTimeOfSerial(d)); }

    // Whether the last text the user left here was refused.
    bool refused() const { return refused_; }
    void setRefused(bool refused);

  protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    // A click in the text leaves the cursor where a typed value would be
    // refused (between two fields): the next keystroke goes to a field.
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    // The first keystroke after the focus came or the text was clicked
    // replaces the field at the cursor (the first one when the cursor
    // stands between two), as after Tab: a typed value needs no field chosen
    // first.
    void SelectFieldForTyping();

    // Before the field settles its text: a text the field can complete
    // becomes whole, any other that is no value is refused.
    void Settle();

    QString takes_;
    bool refused_ = false;
    bool freshCursor_ = false;  // nothing typed since the focus came or the text was clicked
};

// The month picker names the month in the nominative ("Июнь"), where a
// "MMMM" field of the Russian locale would give the genitive ("июня").
// A unique beginning of a name ("Фев") completes to its month.
class MonthPicker : public DatePicker {
    Q_OBJECT
  public:
    explicit MonthPicker(QWidget* parent = nullptr);

  protected:
    QString textFromDateTime(const QDateTime& dt) const override;
    QDateTime dateTimeFromText(const QString& text) const override;
    QValidator::State validate(QString& input, int& pos) const override;
    void fixup(QString& input) const override;
};

}  // namespace noctiva::app
