#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace engine {

// A whole file read into memory, refused before a byte is read when it cannot be one the game
// wrote or ships. The file is opened without blocking, so a FIFO or a device at the name never
// hangs the game, and checked with fstat on that descriptor (no race with a rename): only a
// regular file of at most the limit is read. The limit is checked again while reading, for a
// file that grows meanwhile. Nothing here throws.
struct WholeFile {
    // Failed: it could not be read now (an I/O error, no permission, no descriptors left) and
    // may be fine later. Invalid: what is there cannot be read as a file (not a regular file,
    // larger than the limit).
    enum class Status { Ok, Missing, Failed, Invalid };

    Status status = Status::Failed;
    std::string bytes;
    // Why it was not read, for a message: "not a regular file (a FIFO)", "too large (... bytes,
    // at most ...)", "cannot open: Permission denied".
    std::string error;

    bool Ok() const { return status == Status::Ok; }

    static WholeFile Read(const std::filesystem::path& file, std::uintmax_t maxBytes);
};

} // namespace engine
