#pragma once
// The void-of-course Moon of the reported day, below the Moon's rise and
// set: its lines in the panel's own colours, each wrapped at its spaces to
// the panel's width, in up to kRows rows; the tooltip tells everything (the
// convention, each void, its last aspect and where it ends). Empty while the
// void is not shown.

#include <QString>
#include <QStringList>
#include <QWidget>

class QLabel;

namespace noctiva::app {

class VoidOfCourseLines : public QWidget {
    Q_OBJECT
  public:
    static constexpr int kRows = 2;

    VoidOfCourseLines(QWidget* parent, int width, int rowHeight);

    // The lines and the tooltip of the whole.
    void Show(const QStringList& lines, const QString& toolTip);
    // No lines, no tooltip.
    void Clear() { Show({}, QString()); }
    // The lines as given, joined by "\n".
    QString text() const { return lines_.join(QLatin1Char('\n')); }
    // Whether the lines fit their rows, wrapped.
    bool fits() const;

  private:
    QLabel* label_ = nullptr;
    QStringList lines_;
};

}  // namespace noctiva::app
