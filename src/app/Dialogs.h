#pragma once
// The window's message boxes in one place, so that a test can answer them:
// while answers are given, no box opens.

#include <QObject>
#include <QString>
#include <functional>

class QWidget;

namespace noctiva::app {

class Dialogs : public QObject {
    Q_OBJECT
  public:
    using YesNo = std::function<bool(const QString& question)>;
    using Notice = std::function<void(const QString& message)>;

    // Boxes are owned by `parent` and captioned with the application's name.
    explicit Dialogs(QWidget* parent);

    // A warning question with "Да" and "Нет", "Нет" by default and on Escape;
    // true for "Да".
    bool AskYesNo(const QString& question) const;
    // A warning with one button.
    void Warn(const QString& message) const;

    // Answers in place of the user: questions go to `yesNo`, warnings to
    // `notice` (dropped when it is empty). Empty `yesNo` opens boxes again.
    void AnswerWith(YesNo yesNo, Notice notice = {});

  private:
    QString title() const;

    QWidget* parent_;
    YesNo yesNo_;
    Notice notice_;
};

}  // namespace noctiva::app
