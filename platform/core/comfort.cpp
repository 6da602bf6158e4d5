/*
 * Keeps one process-wide flag, off at start, behind a getter and setter.
 */
#include "platform/core/comfort.h"

namespace vt {
namespace {
bool& reduced() {
    static bool value = false;
    return value;
}
}  // namespace

bool motionReduced() { return reduced(); }
void setMotionReduced(bool on) { reduced() = on; }

}  // namespace vt
