#pragma once
// The text caret blinks for a while after the last key press or click, then
// stays lit, as the desktop's own toolkits do: a window left alone with the
// keyboard in a text field wakes nobody twice a second. A desktop that wants
// no blinking at all keeps it so.

#include <QObject>
#include <QTimer>

namespace noctiva::platform {

class CaretBlink : public QObject {
    Q_OBJECT
  public:
    // How long the caret blinks after the last key press or click.
    static constexpr int kBlinkMs = 10000;

    // Watches the whole application's input (the application owns it).
    explicit CaretBlink(QObject* application, int blinkMs = kBlinkMs);

    // Whether the caret blinks now.
    bool blinking() const;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void Wake();

    int flashTime_;  // the desktop's blink period, 0 for none
    QTimer rest_;
};

}  // namespace noctiva::platform
