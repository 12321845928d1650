#pragma once

#include "engine/core/Component.h"

namespace game {

// Numbers in the game's texts and files use a decimal point and no digit grouping, whatever
// the device's language; this fixes that for the whole process.
class FloatCulture : public engine::Component {
public:
    // For code that runs before any scene. Only the number format changes: the other
    // categories of the C and C++ locales stay as they were.
    static void Apply();

protected:
    void OnCreated() override;
};

} // namespace game
