#pragma once

#include "engine/math/Color.h"
#include "engine/ui/TextRun.h"

#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The style tags interface texts may carry:
//   <color=#RRGGBB> <color=#RRGGBBAA> <color=NAME> ... </color>
//       NAME: white black red green blue yellow orange grey gray cyan magenta. The tag's alpha
//       is multiplied by the base colour's, so fading a text fades its coloured parts too.
//   <b> ... </b>   <i> ... </i>
//   <size=N> ... </size>   N a positive number of canvas units (absolute, not a scale).
// Tags nest; tag and colour names ignore case. Anything that is not a well-formed known tag
// stays in the text as it is written (a console line may well contain "<"), and so does a
// closing tag with nothing open to close. An unclosed tag lasts to the end of the text.
// Parsing never throws on any input and takes time linear in its length.
class RichText {
public:
    RichText() = delete;

    // The runs of `text`, adjacent runs of the same style merged; none for an empty text.
    static std::vector<TextRun> Parse(std::string_view text, Color baseColor = Color::White());
    // `text` without its tags.
    static std::string Strip(std::string_view text);
};

} // namespace engine
