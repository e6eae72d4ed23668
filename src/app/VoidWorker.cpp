/*
 * Builds the planets' library and a one-thread pool; destruction drops waiting jobs, then waits.
 */
#include "app/VoidWorker.h"

#include "ephemeris/LibnovaSky.h"

namespace noctiva::app {

VoidWorker::VoidWorker(QObject* parent)
    : QObject(parent), sky_(std::make_unique<ephemeris::LibnovaSky>()) {
    pool_.setMaxThreadCount(1);
}

VoidWorker::~VoidWorker() {
    pool_.clear();
    pool_.waitForDone();
}

}  // namespace noctiva::app
