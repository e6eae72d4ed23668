#pragma once
// The search's mode list. The closed box shows the chosen mode whole: a mode
// whose text is too long for the box in its font shows its shorter form
// there; the open list, currentText() and screen readers keep the full text.

#include <QComboBox>
#include <QString>

namespace noctiva::search {

class ModeList : public QComboBox {
    Q_OBJECT
  public:
    explicit ModeList(QWidget* parent);

    // Adds a mode; `shortText` is what the closed box shows when `text` does
    // not fit ("" for none: the text is then shown as it is).
    void addMode(const QString& text, const QString& shortText = {});
    // What the closed box shows for item i in the box's present size and font.
    QString closedText(int i) const;
    // The width the closed box has for its text, in pixels.
    int textRoom() const;

  protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace noctiva::search
