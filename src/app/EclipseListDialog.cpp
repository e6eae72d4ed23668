/*
 * Lists the eclipses from local midnight of the given day up to the first of January kYears later,
 * capped at 2101, and shows one row for each entry. The list is computed on the window's thread
 * when the dialog is built. Rows keep the order of entries_, so a row's index picks its entry in
 * Choose. Choose emits that entry's local greatest phase and accepts the dialog.
 */
#include "app/EclipseListDialog.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "core/DateText.h"

namespace noctiva::app {

EclipseListDialog::EclipseListDialog(const core::Place& place, core::DateSerial fromLocal,
                                     const core::ZoneSource& zone, QWidget* parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("EclipseList"));
    setWindowTitle(QStringLiteral("Затмения"));
    const core::TimeConverter conv(zone);
    const core::CivilTime c = core::CivilFromSerial(fromLocal);
    // Drops the time of day, so the list starts at local midnight of fromLocal's date.
    const core::DateSerial from = core::SerialFromCivil(c.year, c.month, c.day);
    // The end is exclusive. For example, from 2024 the list runs up to 1 January 2034, so the
    // caption's last year is 2033. The cap keeps the end no later than 1 January 2101.
    const core::DateSerial to = core::SerialFromCivil(std::min(c.year + kYears, 2101), 1, 1);
    // A decade takes a few milliseconds: no need to leave the window's thread.
    entries_ = core::EclipseList(place, conv.LocalToUT(from), conv.LocalToUT(to), conv);

    auto* layout = new QVBoxLayout(this);
    const QString where = place.name.empty() ? QStringLiteral("%1° %2°")
                                                   .arg(place.latitude, 0, 'f', 4)
                                                   .arg(place.longitude, 0, 'f', 4)
                                             : QString::fromStdString(place.name);
    // substr(0, 10) keeps only the first ten characters of the formatted start, the date without
    // the minute.
    auto* caption =
        new QLabel(QStringLiteral("Затмения с %1 по %2 год, время местное; место: %3")
                       .arg(QString::fromStdString(core::FormatDateMinute(from).substr(0, 10)))
                       .arg(std::min(c.year + kYears, 2101) - 1)
                       .arg(where),
                   this);
    layout->addWidget(caption);
    list_ = new QTreeWidget(this);
    list_->setObjectName(QStringLiteral("EclipseRows"));
    list_->setRootIsDecorated(false);
    list_->setAlternatingRowColors(true);
    list_->setHeaderLabels({QStringLiteral("Дата"), QStringLiteral("Затмение"),
                            QStringLiteral("Здесь"), QStringLiteral("Время")});
    for (const core::EclipseEntry& e : entries_) {
        auto* row = new QTreeWidgetItem(list_);
        row->setText(0, QString::fromStdString(e.dateText));
        row->setText(1, QString::fromStdString(e.name));
        row->setText(2, e.seen ? QStringLiteral("видно") : QStringLiteral("не видно"));
        row->setText(3, QString::fromStdString(e.timesText));
        row->setToolTip(3, row->text(3));
        // Eclipses not seen at the place are greyed in every column with the palette's disabled
        // text colour.
        if (!e.seen) {
            for (int col = 0; col < 4; ++col) {
                row->setForeground(col, palette().color(QPalette::Disabled, QPalette::Text));
            }
        }
    }
    // Only the first three columns are fitted to their contents. The times column stretches over
    // the remaining width, and its full text is also in the row's tooltip.
    for (int col = 0; col < 3; ++col) {
        list_->resizeColumnToContents(col);
    }
    list_->header()->setStretchLastSection(true);
    if (list_->topLevelItemCount() > 0) {
        list_->setCurrentItem(list_->topLevelItem(0));
    }
    layout->addWidget(list_);
    auto* hint = new QLabel(
        QStringLiteral("Enter или двойной щелчок — перейти к наибольшей фазе затмения"), this);
    layout->addWidget(hint);
    // Enter comes up from the list to keyPressEvent; a single click only chooses the row.
    QObject::connect(list_, &QTreeWidget::itemDoubleClicked, this, [this] { Choose(); });
    resize(900, 420);
}

void EclipseListDialog::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        Choose();
        return;
    }
    QDialog::keyPressEvent(event);
}

void EclipseListDialog::Choose() {
    const int i = list_->indexOfTopLevelItem(list_->currentItem());
    // With no current row (an empty list) the index is -1, so nothing is emitted and the dialog
    // stays open.
    if (i < 0 || i >= static_cast<int>(entries_.size())) {
        return;
    }
    emit chosen(entries_[static_cast<size_t>(i)].localPeak);
    accept();
}

}  // namespace noctiva::app
