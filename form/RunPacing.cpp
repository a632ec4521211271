/*
 * Reports at most one due frame per 16 ms of the given clock.
 */
#include "RunPacing.h"

namespace form {

bool RunPacing::FrameDue() {
    const auto now = clock_();
    if (frameStarted_ && now - *frameStarted_ < kFrame) {
        return false;
    }
    frameStarted_ = now;
    return true;
}

}  // namespace form
