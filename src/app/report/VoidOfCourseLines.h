#pragma once
// The void-of-course Moon of the reported day, below the Moon's rise and
// set: up to two lines in the panel's own colours, each cut with "…" when
// too wide; the tooltip tells everything (the convention, each void, its
// last aspect and where it ends). Hidden while the void is not shown.

#include <QString>
#include <QStringList>
#include <QWidget>
#include <array>

class QLabel;

namespace noctiva::app {

class VoidOfCourseLines : public QWidget {
    Q_OBJECT
  public:
    static constexpr int kRows = 2;

    VoidOfCourseLines(QWidget* parent, int width, int rowHeight);

    // The lines (at most kRows of them shown) and the tooltip of the whole.
    void Show(const QStringList& lines, const QString& toolTip);
    // No lines, no tooltip.
    void Clear() { Show({}, QString()); }
    // The lines as given, whole, joined by "\n".
    QString text() const { return lines_.join(QLatin1Char('\n')); }

  private:
    std::array<QLabel*, kRows> rows_{};
    QStringList lines_;
};

}  // namespace noctiva::app
