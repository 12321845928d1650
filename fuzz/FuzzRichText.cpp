// Interface texts with style tags: parsing never fails, and the runs hold the stripped text.
#include "engine/ui/RichText.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string joined;
    for (const engine::TextRun& run : engine::RichText::Parse(text)) {
        if (run.text.empty() || !(run.size >= 0))
            __builtin_trap();
        joined += run.text;
    }
    if (joined != engine::RichText::Strip(text) || joined.size() > text.size())
        __builtin_trap();
    return 0;
}
