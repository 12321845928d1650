/*
 * Turns a system error code into one of a few kinds of save failure, and each kind into a phrase
 * for the player. Both are plain lookups without state, and whatever has no entry of its own ends
 * in the general wording.
 */
#include "engine/store/SaveProblem.h"

#include <cerrno>

namespace engine {

SaveProblem SaveProblemFromErrno(int code) {
    switch (code) {
    case ENOSPC:
    case EDQUOT:
    case EFBIG: // a file size limit: full as far as the save goes
        return SaveProblem::DiskFull;
    case EROFS:
        return SaveProblem::ReadOnly;
    case EACCES:
    case EPERM:
        return SaveProblem::NoPermission;
    case EISDIR:
    case ENOTDIR:
    // What open gives for a symbolic link under O_NOFOLLOW.
    case ELOOP:
    case EEXIST:
    case ENOTEMPTY:
    case ENXIO: // a FIFO nobody reads, a socket
        return SaveProblem::InTheWay;
    default:
        return SaveProblem::Other;
    }
}

std::string_view SaveProblemText(SaveProblem problem) {
    switch (problem) {
    case SaveProblem::None:
        // KeyValueStore::Problem() passes this on as its empty "all saved" answer.
        return {};
    case SaveProblem::DiskFull:
        return "the disk is full";
    case SaveProblem::ReadOnly:
        return "the data folder is read-only";
    case SaveProblem::NoPermission:
        return "the data folder cannot be written (no permission)";
    case SaveProblem::InTheWay:
        return "something in the data folder is in the way";
    case SaveProblem::BrowserStorageFull:
        return "the browser's storage is full";
    case SaveProblem::BrowserRefused:
        return "the browser does not allow saving";
    case SaveProblem::Other:
        // Leaves the switch for the general sentence, which also catches a value outside the enum.
        break;
    }
    return "the data folder cannot be written";
}

} // namespace engine
