#pragma once
// The lines under the Moon's rise and set in the day report: how far the
// Moon is and how large it looks, then the day's perigee or apogee, its
// eclipses and its supermoon. Each line keeps one row, or two while rows
// are left over; a line that still does not fit ends in "…", its tooltip
// and accessible name being the whole line.

#include <QStringList>
#include <QWidget>
#include <vector>

class QLabel;

namespace noctiva::app {

class SkyFactsLines : public QWidget {
    Q_OBJECT
  public:
    static constexpr int kRows = 6;
    static constexpr int kRowHeight = 15;
    static constexpr int kHeight = kRows * kRowHeight;

    // `width` in pixels of the window's design scale.
    SkyFactsLines(QWidget* parent, int width);

    // The distance line, then the day's other lines; an empty list clears.
    void SetLines(const QStringList& lines);
    // The lines as given, whole.
    QStringList lines() const { return lines_; }
    // The row labels, for tests.
    const std::vector<QLabel*>& rows() const { return rows_; }

  private:
    int width_;
    QStringList lines_;
    std::vector<QLabel*> rows_;
};

}  // namespace noctiva::app
