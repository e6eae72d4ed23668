#pragma once
// The options of the "Настройки" menu as the window uses them: one object
// holds the values, the menu shows them, and the parts that depend on an
// option watch it here. The values are read and written with the other
// window settings (WindowSettings).

#include <QObject>

#include "theme/ColourSchemes.h"

namespace noctiva::app {

struct OptionValues {
    bool zam = true;        // "Показывать заметки": the note balloon of the day
    bool ecliptic = false;  // "Показывать Луну на эклиптике"
    bool toTray = false;    // "Сворачиваться в значок"
    bool wineMode = false;  // "Режим совместимости Wine": no header gradient
    int fontSize = 1;  // "Размер шрифта", 0 ("Мелкий") to 4 ("Очень крупный")
    bool customColor = false;  // "Другая" colour scheme
    // The base colour; until one is stored, the system's button face.
    theme::ColourValue colorValue = theme::kButtonFace;
    int color = 0;  // scheme index, 0 to 8; -1 when no scheme item is checked
};

class WindowOptions : public QObject {
    Q_OBJECT
  public:
    explicit WindowOptions(QObject* parent = nullptr) : QObject(parent) {}

    const OptionValues& values() const { return values_; }

    // Takes every value at once (start-up); one `changed` follows.
    void Load(const OptionValues& values) {
        const OptionValues before = values_;
        values_ = values;
        emit changed(before);
    }

    // Sets one value; `changed` follows when it differs.
    template <class T>
    void Set(T OptionValues::*field, T value) {
        if (values_.*field == value) {
            return;
        }
        const OptionValues before = values_;
        values_.*field = value;
        emit changed(before);
    }

    // Calls onChange(new value) whenever `field` changes, while `receiver` lives.
    template <class T, class F>
    void Watch(T OptionValues::*field, QObject* receiver, F onChange) {
        QObject::connect(this, &WindowOptions::changed, receiver,
                         [this, field, onChange](const OptionValues& before) {
                             if (before.*field != values_.*field) {
                                 onChange(values_.*field);
                             }
                         });
    }

  signals:
    // One or more values changed; `before` holds them as they were.
    void changed(const noctiva::app::OptionValues& before);

  private:
    OptionValues values_;
};

}  // namespace noctiva::app
