/*
 * Opens the window's question and warning boxes, captioned with the application's display name or
 * "Noctiva" when that is empty. Once AnswerWith has set a question handler, both calls go to the
 * handlers instead and no box opens.
 */
#include "app/Dialogs.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

namespace noctiva::app {

Dialogs::Dialogs(QWidget* parent) : QObject(parent), parent_(parent) {}

QString Dialogs::title() const {
    const QString name = QApplication::applicationDisplayName();
    return name.isEmpty() ? QStringLiteral("Noctiva") : name;
}

bool Dialogs::AskYesNo(const QString& question) const {
    if (yesNo_) {
        return yesNo_(question);
    }
    QMessageBox box(QMessageBox::Warning, title(), question, QMessageBox::NoButton, parent_);
    QPushButton* yes = box.addButton(QStringLiteral("Да"), QMessageBox::YesRole);
    QPushButton* no = box.addButton(QStringLiteral("Нет"), QMessageBox::NoRole);
    box.setDefaultButton(no);
    box.setEscapeButton(no);
    box.exec();
    return box.clickedButton() == yes;
}

void Dialogs::Warn(const QString& message) const {
    // Answering depends on the question handler alone: a notice given with an empty yesNo is
    // ignored, and the warning box still opens.
    if (yesNo_) {
        if (notice_) {
            notice_(message);
        }
        return;
    }
    QMessageBox::warning(parent_, title(), message);
}

void Dialogs::AnswerWith(YesNo yesNo, Notice notice) {
    yesNo_ = std::move(yesNo);
    notice_ = std::move(notice);
}

}  // namespace noctiva::app
