/*
 * Both setters refuse instants that fail core::InSupportedRange. Select announces only a different
 * value, while Reselect always announces.
 */
#include "app/Selection.h"

namespace noctiva::app {

Selection::Selection(QObject* parent) : QObject(parent) {}

bool Selection::Select(core::DateSerial v) {
    if (!core::InSupportedRange(v)) {
        return false;
    }
    if (v != value_) {
        value_ = v;
        emit changed(value_);
    }
    return true;
}

bool Selection::Reselect(core::DateSerial v) {
    if (!core::InSupportedRange(v)) {
        return false;
    }
    value_ = v;
    emit changed(value_);
    return true;
}

}  // namespace noctiva::app
