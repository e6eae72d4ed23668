/*
 * A combo box whose closed field shows an item's short text when the full text is too wide to fit;
 * the open list still shows the full texts.
 */
#include "search/ModeList.h"

#include <QStyleOptionComboBox>
#include <QStylePainter>

namespace noctiva::search {

namespace {

constexpr int kShortTextRole = Qt::UserRole + 1;

}  // namespace

ModeList::ModeList(QWidget* parent) : QComboBox(parent) {}

void ModeList::addMode(const QString& text, const QString& shortText) {
    addItem(text);
    // The short text is kept on the newly added last item under a private data role.
    setItemData(count() - 1, shortText, kShortTextRole);
}

int ModeList::textRoom() const {
    QStyleOptionComboBox opt;
    initStyleOption(&opt);
    const QRect field =
        style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, this);
    // The label is drawn a pixel in from each side of the field.
    return field.width() - 2;
}

QString ModeList::closedText(int i) const {
    const QString text = itemText(i);
    const QString shortText = itemData(i, kShortTextRole).toString();
    // Without a short text the full text stays, even where it is cut.
    if (shortText.isEmpty() || fontMetrics().horizontalAdvance(text) <= textRoom()) {
        return text;
    }
    return shortText;
}

void ModeList::paintEvent(QPaintEvent*) {
    QStylePainter painter(this);
    painter.setPen(palette().color(QPalette::Text));
    QStyleOptionComboBox opt;
    initStyleOption(&opt);
    // The frame and arrow are drawn first, then the label, with the current text swapped for the
    // one that fits.
    painter.drawComplexControl(QStyle::CC_ComboBox, opt);
    if (currentIndex() >= 0) {
        opt.currentText = closedText(currentIndex());
    }
    painter.drawControl(QStyle::CE_ComboBoxLabel, opt);
}

}  // namespace noctiva::search
