#pragma once

#include "engine/core/Handle.h"
#include "engine/ui/Text.h"

namespace game {

// Interface helpers. Static only.
class UIHelper {
public:
    UIHelper() = delete;

    // Counts the number shown in `textObj` to `num` over `time` seconds, linearly. The count
    // starts from the text's number (0 when the whole text is not an integer) and shows an
    // empty text while the value is 0 or less. A time of 0 or less shows `num` at once. A
    // count already running on the text is not stopped. The count dies with the label.
    static void Print(engine::Text* textObj, int num, float time);
    static void Print(const engine::Handle<engine::Text>& textObj, int num, float time) {
        Print(textObj.Get(), num, time);
    }
};

} // namespace game
