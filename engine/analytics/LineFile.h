#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

// Appends whole lines to a text file, one open-write-close per line, so each line is on disk
// (as far as a crash of the process goes) once Append returns. The file keeps only its newest
// whole lines within kMaxBytes, and never takes the last of the disk's space, which the save
// needs more.
class LineFile {
public:
    // The most a line file holds, on the desktop and in the browser's copy of the folder.
    static constexpr std::size_t kMaxBytes = 64u << 10;
    // What an append leaves free on the disk at least; below it the line is not written.
    static constexpr std::uint64_t kFreeSpaceReserve = 1u << 20;

    // Writes `line` and a line break at the end of `file`, creating the file and its folders
    // when missing. A file left ending mid-line (a crash during a write) first gets a line
    // break, so the new line stays whole. A write that fails part way is cut off again. When
    // the file would grow past `cap` it is rewritten (a temporary file and a rename) with its
    // newest whole lines, the new one last, within three quarters of `cap`, so it is cut once
    // every many lines rather than at each. On failure `error` says why; never throws except
    // for lack of memory.
    static bool Append(const std::filesystem::path& file, std::string_view line, std::string& error,
                       std::size_t cap = kMaxBytes);

    // The longest tail of `text` of at most `cap` bytes that starts at the start of a line.
    static std::string_view LastLines(std::string_view text, std::size_t cap);
};

} // namespace engine
