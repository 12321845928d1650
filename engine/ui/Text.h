#pragma once

#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/ui/TextRun.h"

#include <string>
#include <utility>
#include <vector>

namespace engine {

// A line of text drawn at its object: on the interface canvas (inside its UiRect, or its
// parent's), or in the world when the object is not under a canvas.
class Text : public Component {
public:
    enum class Alignment { Left, Center, Right };

    Color color = Color::White();
    // In canvas units under a canvas; world-space labels scale it with their transform.
    float fontSize = 36;
    Alignment alignment = Alignment::Center;
    // Whether style tags (see RichText) are read; off shows them as written.
    bool richText = true;
    // On the interface: drawn with a dark rim, for text laid over the world, which may be any
    // colour behind it. Labels in the world always have one.
    bool outline = false;

    const std::string& GetText() const { return text_; }
    void SetText(std::string text) {
        text_ = std::move(text);
        runsValid_ = false;
    }

    // The text split into styled runs (one run of `color` when richText is off). Kept until
    // the text, colour or richText changes, so drawing every frame does not parse again.
    const std::vector<TextRun>& Runs() const;
    // The text as shown, without tags.
    std::string PlainText() const;

private:
    std::string text_;
    mutable std::vector<TextRun> runs_;
    mutable Color runsColor_{};
    mutable bool runsRich_ = true;
    mutable bool runsValid_ = false;
};

} // namespace engine
