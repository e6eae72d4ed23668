#pragma once
// The void-of-course Moon of the month the grid shows, for the cells'
// tooltips: computed once per month and convention on the worker
// (core::VoidsOfCourse over the month's local days, as noctiva-moon's voc
// computes them), so that pointing at a cell costs nothing more. Until the
// month is known, and while the void is not shown, the cells say nothing
// of it.

#include <QObject>
#include <optional>
#include <string>
#include <vector>

#include "core/TimeBase.h"
#include "core/VoidOfCourse.h"

namespace noctiva::app {

class Selection;
class VoidWorker;

class MonthVoids : public QObject {
    Q_OBJECT
  public:
    MonthVoids(Selection& selection, VoidWorker& worker, const core::ZoneSource& zone,
               QObject* parent = nullptr);

    void SetConvention(std::optional<core::VoidConvention> convention);
    // The lines of the voids that touch a local date of the month known, one
    // per void ("Луна без курса: с 03:12 до 05:31"); "" for a day without
    // one or a month not known yet.
    std::string LinesOf(int year, int month, int day) const;
    // Whether the voids of the month of the selected instant are known.
    bool known() const;

  signals:
    // The voids of the month shown are known.
    void ready();

  private:
    void Update();

    Selection& selection_;
    VoidWorker& worker_;
    const core::ZoneSource& zone_;
    std::optional<core::VoidConvention> convention_;
    // What is asked for and what is known: the month and the convention.
    struct Key {
        int year = 0;
        int month = 0;
        core::VoidConvention convention = core::VoidConvention::Modern;
        bool operator==(const Key&) const = default;
    };
    std::optional<Key> asked_;
    std::optional<Key> known_;
    std::vector<core::VoidOfCourse> voids_;
};

}  // namespace noctiva::app
