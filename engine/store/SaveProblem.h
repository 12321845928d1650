#pragma once

#include <string_view>

namespace engine {

// Why saved progress cannot reach lasting storage, in words a player can read.
enum class SaveProblem {
    None,
    DiskFull,
    ReadOnly,
    NoPermission,
    // A directory, a link or another odd file where the store puts its temp, lock or save file.
    InTheWay,
    BrowserStorageFull,
    BrowserRefused,
    Other,
};

// The problem a failed system call's errno means. 0 is Other (a failure without an errno).
SaveProblem SaveProblemFromErrno(int code);

// "the disk is full", ...; empty for None.
std::string_view SaveProblemText(SaveProblem problem);

} // namespace engine
