#pragma once

#include "engine/core/Component.h"

#include <string>
#include <string_view>
#include <utility>

namespace engine {

// A line of text drawn at its object: on the interface canvas, or in the world when the
// object is not under a canvas.
class Text : public Component {
public:
    const std::string& GetText() const { return text_; }
    void SetText(std::string text) { text_ = std::move(text); }

private:
    std::string text_;
};

} // namespace engine
