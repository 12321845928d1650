/*
 * Maps a progression status to a fixed lower-case word; a value outside the three cases gives
 * "unknown".
 */
#include "engine/analytics/ProgressionStatus.h"

namespace engine {

const char* ProgressionStatusName(ProgressionStatus status) {
    switch (status) {
    case ProgressionStatus::Start:
        return "start";
    case ProgressionStatus::Complete:
        return "complete";
    case ProgressionStatus::Fail:
        return "fail";
    }
    return "unknown";
}

} // namespace engine
