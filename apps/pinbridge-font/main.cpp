// pinbridge-font: bakes the game's glyph atlas from the two TrueType faces.
//   pinbridge-font [--out FOLDER] [--regular FILE.ttf] [--bold FILE.ttf]
// Writes FOLDER/Text.png and FOLDER/Text.json (default FOLDER: the source tree's
// content/Fonts). Each file is written beside its place and renamed over it, so an
// interrupted run leaves the previous atlas whole.
#include "engine/font/FontBaker.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <string_view>
#include <system_error>

namespace {

// Returns false with a message in error when the file could not be put in place. On success error
// is left as it was, so main can pass one string to both calls.
bool WriteFile(const std::filesystem::path& file, const void* data, std::size_t size,
               std::string& error) {
    // The suffix is appended to the whole name, so Text.png becomes Text.png.tmp in the same
    // folder. The rename then stays within one folder and need not copy between file systems.
    std::filesystem::path temporary = file;
    temporary += ".tmp";
    {
        // The inner block closes the stream before the rename below, so no open handle is left on
        // the temporary file.
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
        // Flushing pushes buffered bytes out now, so that a full disk shows up in the test that
        // follows and not unseen in the destructor.
        out.flush();
        if (!out) {
            error = "cannot write " + temporary.string();
            return false;
        }
    }
    std::error_code ec;
    std::filesystem::rename(temporary, file, ec);
    if (ec) {
        std::filesystem::remove(temporary, ec);
        error = "cannot replace " + file.string() + ": " + ec.message();
        return false;
    }
    return true;
}

// Asking for help ends here too, so --help also exits with status 2 and prints to stderr.
int Usage() {
    std::cerr << "usage: pinbridge-font [--out FOLDER] [--regular FILE.ttf] [--bold FILE.ttf]\n";
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    engine::FontBakeSettings settings;
    std::filesystem::path folder = std::filesystem::path(PB_SOURCE_CONTENT_DIR) / "Fonts";
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--help" || arg == "-h")
            return Usage();
        // Every option other than help takes a value, so a last argument standing alone is refused
        // before its name is looked at.
        if (i + 1 >= argc)
            return Usage();
        if (arg == "--out")
            folder = argv[++i];
        else if (arg == "--regular")
            settings.regular = argv[++i];
        else if (arg == "--bold")
            settings.bold = argv[++i];
        else
            return Usage();
    }

    engine::BakedFont baked;
    std::string error;
    if (!engine::BakeFont(settings, baked, error)) {
        std::cerr << "pinbridge-font: " << error << "\n";
        return 1;
    }
    // Warnings are printed but do not stop the bake; the files are still written and the exit
    // status can still be 0.
    for (const std::string& warning : baked.warnings)
        std::cerr << "pinbridge-font: " << warning << "\n";

    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) {
        std::cerr << "pinbridge-font: cannot make " << folder.string() << ": " << ec.message()
                  << "\n";
        return 1;
    }
    // Text.json is only tried once Text.png is in place.
    if (!WriteFile(folder / "Text.png", baked.png.data(), baked.png.size(), error) ||
        !WriteFile(folder / "Text.json", baked.json.data(), baked.json.size(), error)) {
        std::cerr << "pinbridge-font: " << error << "\n";
        return 1;
    }
    std::cout << "pinbridge-font: " << baked.width << " x " << baked.height << " atlas, "
              << baked.glyphCount << " glyphs, " << baked.kerningPairCount
              << " kerning pairs; Text.png " << baked.png.size() << " bytes, Text.json "
              << baked.json.size() << " bytes, in " << folder.string() << "\n";
    return 0;
}
