#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

// Appends whole lines to a text file, one open-write-close per line, so each line is on disk
// (as far as a crash of the process goes) once Append returns.
class LineFile {
public:
    // Writes `line` and a line break at the end of `file`, creating the file and its folders
    // when missing. A file left ending mid-line (a crash during a write) first gets a line
    // break, so the new line stays whole. A write that fails part way is cut off again.
    // On failure `error` says why; never throws except for lack of memory.
    static bool Append(const std::filesystem::path& file, std::string_view line,
                       std::string& error);
};

} // namespace engine
