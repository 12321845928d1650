/*
 * Encodes the picture fully in memory, writes it to a temporary file and renames that over the
 * target. A step that fails stops the rest and fills in the error, and the temporary file is
 * removed if writing or renaming it was what failed.
 */
#include "engine/window/PngFile.h"

#include "engine/window/PngEncode.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <unistd.h>

namespace engine {

namespace {

// Writes and flushes the whole of `bytes` to `file`; the reason when it cannot.
bool WriteWhole(const std::filesystem::path& file, const std::vector<std::uint8_t>& bytes,
                std::string& reason) {
    std::FILE* out = std::fopen(file.c_str(), "wb");
    if (!out) {
        reason = std::strerror(errno);
        return false;
    }
    // The order matters: fflush hands stdio's buffer to the system and fsync then pushes it to the
    // disk, all before the caller renames the file.
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size() &&
              std::fflush(out) == 0 && ::fsync(::fileno(out)) == 0;
    if (!ok)
        reason = std::strerror(errno);
    if (std::fclose(out) != 0 && ok) {
        reason = std::strerror(errno);
        ok = false;
    }
    return ok;
}

} // namespace

bool WritePng(const std::filesystem::path& path, int width, int height,
              const std::vector<std::uint8_t>& rgba, std::string& error) {
    const std::string name = "\"" + path.string() + "\"";
    // The factors are widened before multiplying so that large sizes do not overflow int; 2 by 3
    // pixels need 24 bytes.
    if (width < 1 || height < 1 ||
        rgba.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4) {
        error = "cannot write " + name + ": the picture's pixels do not match its size";
        return false;
    }
    std::vector<std::uint8_t> png;
    if (!window_png::EncodeRgba(rgba.data(), width, height, png)) {
        error = "cannot write " + name + ": the picture could not be encoded";
        return false;
    }
    // Process 123 writes shot.png as shot.png.123.tmp, so two processes saving to the same path do
    // not share a temporary file.
    std::filesystem::path temporary = path;
    temporary += "." + std::to_string(::getpid()) + ".tmp";
    std::string reason;
    if (!WriteWhole(temporary, png, reason)) {
        std::remove(temporary.c_str());
        error = "cannot write " + name + ": " + reason;
        return false;
    }
    if (std::rename(temporary.c_str(), path.c_str()) != 0) {
        reason = std::strerror(errno);
        std::remove(temporary.c_str());
        error = "cannot write " + name + ": " + reason;
        return false;
    }
    return true;
}

} // namespace engine
