/*
 * Loads the kept font atlas on first use and gives later callers the same object, throwing if the
 * load failed.
 */
#pragma once

#include "engine/font/GlyphAtlas.h"
#include "engine/resources/Resources.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace engine::testing {

// The atlas kept in content/Fonts, loaded once for the whole test binary.
inline const GlyphAtlas& CommittedAtlas() {
    static const std::shared_ptr<const GlyphAtlas> atlas = [] {
        // The root is shared by the whole process, so it is put back after the load.
        const std::filesystem::path previous = Resources::ContentRoot();
        Resources::SetContentRoot(PB_SOURCE_CONTENT_DIR);
        std::string error;
        auto loaded = GlyphAtlas::Load("Fonts/Text", error);
        Resources::SetContentRoot(previous);
        if (!loaded)
            ADD_FAILURE() << error;
        return loaded;
    }();
    // A failed load stays null and is not retried, so each call throws.
    if (!atlas)
        throw std::runtime_error("no committed font atlas");
    return *atlas;
}

} // namespace engine::testing
