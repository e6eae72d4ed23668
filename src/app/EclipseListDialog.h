#pragma once
// "Затмения…": the eclipses of the coming years at the chosen place, one
// row each with its date, kind, local times and whether it is seen there.
// Enter or a double click on a row goes to that eclipse's greatest phase.

#include <QDialog>
#include <vector>

#include "core/DaySky.h"

class QTreeWidget;

namespace noctiva::app {

class EclipseListDialog : public QDialog {
    Q_OBJECT
  public:
    // The years the list covers from its first date.
    static constexpr int kYears = 10;

    EclipseListDialog(const core::Place& place, core::DateSerial fromLocal,
                      const core::ZoneSource& zone, QWidget* parent = nullptr);

    QTreeWidget* list() const { return list_; }
    const std::vector<core::EclipseEntry>& entries() const { return entries_; }

  signals:
    // The local instant of the chosen eclipse's greatest phase.
    void chosen(core::DateSerial local);

  protected:
    void keyPressEvent(QKeyEvent* event) override;

  private:
    void Choose();

    QTreeWidget* list_ = nullptr;
    std::vector<core::EclipseEntry> entries_;
};

}  // namespace noctiva::app
