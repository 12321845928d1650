#include "game/core/FloatCulture.h"

#include <clocale>
#include <locale>
#include <string>

namespace game {

void FloatCulture::Apply() {
    // Installing a named C++ locale also resets every category of the C locale to it, which
    // would undo, say, a character set chosen with setlocale; put the C locale back after.
    const char* current = std::setlocale(LC_ALL, nullptr);
    const std::string cLocale = current ? current : "";
#if !defined(__EMSCRIPTEN__)
    // The browser build has no C++ streams, whose locale this is; leaving it untouched there
    // keeps the locale machinery out of the download (its C library's numbers are always C).
    std::locale::global(std::locale(std::locale(), std::locale::classic(), std::locale::numeric));
#endif
    if (!cLocale.empty())
        std::setlocale(LC_ALL, cLocale.c_str());
    std::setlocale(LC_NUMERIC, "C");
}

void FloatCulture::OnCreated() {
    Apply();
}

} // namespace game
