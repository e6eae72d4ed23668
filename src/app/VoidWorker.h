#pragma once
// The void-of-course Moon computed away from the window's thread: the
// planets' positions of one day take milliseconds. One worker thread runs
// one job at a time, so that the planets' library, which keeps caches in
// static variables, never computes on two threads at once. Each job has a
// slot (the report's day, the month shown): a job that a newer one of
// its slot has replaced before it started is dropped, and its result, had it
// run, is never delivered.

#include <QMetaObject>
#include <QObject>
#include <QThreadPool>
#include <array>
#include <atomic>
#include <exception>
#include <memory>

#include "core/Planets.h"

namespace noctiva::app {

class VoidWorker : public QObject {
    Q_OBJECT
  public:
    enum Slot { kDay, kMonth, kSlots };

    explicit VoidWorker(QObject* parent = nullptr);
    // Waits for the job running; those waiting are dropped.
    ~VoidWorker() override;

    // Runs work(sky) on the worker thread, then done(result) on this
    // object's thread, unless a newer job of the slot was asked for in
    // between. A job that throws delivers nothing.
    template <class Work, class Done>
    void Run(Slot slot, Work work, Done done);
    // Drops the slot's jobs not yet delivered.
    void Cancel(Slot slot) { ++generation_[slot]; }
    // Waits until no job runs or waits (for tests).
    void WaitForDone() { pool_.waitForDone(); }

  private:
    std::unique_ptr<const core::PlanetSky> sky_;  // the planets' library
    std::array<std::atomic<int>, kSlots> generation_{};
    QThreadPool pool_;
};

template <class Work, class Done>
void VoidWorker::Run(Slot slot, Work work, Done done) {
    const int generation = ++generation_[slot];
    pool_.start([this, slot, generation, work = std::move(work), done = std::move(done)] {
        if (generation_[slot] != generation) {
            return;
        }
        using Result = decltype(work(*sky_));
        std::shared_ptr<Result> result;
        try {
            result = std::make_shared<Result>(work(*sky_));
        } catch (const std::exception&) {
            return;
        }
        QMetaObject::invokeMethod(
            this,
            [this, slot, generation, done, result] {
                if (generation_[slot] == generation) {
                    done(*result);
                }
            },
            Qt::QueuedConnection);
    });
}

}  // namespace noctiva::app
