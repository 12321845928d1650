/*
 * Builds the runs on demand: color and richText are public fields that change unannounced, so Runs
 * compares them with the copies it last built from, while SetText clears runsValid_.
 */
#include "engine/ui/Text.h"

#include "engine/ui/RichText.h"

namespace engine {

const std::vector<TextRun>& Text::Runs() const {
    if (runsValid_ && runsColor_ == color && runsRich_ == richText)
        return runs_;
    if (richText) {
        runs_ = RichText::Parse(text_, color);
    } else {
        runs_.clear();
        if (!text_.empty())
            runs_.push_back({text_, color});
    }
    runsColor_ = color;
    runsRich_ = richText;
    runsValid_ = true;
    return runs_;
}

std::string Text::PlainText() const {
    return richText ? RichText::Strip(text_) : text_;
}

} // namespace engine
