#include "game/presentation/LabelBox.h"

#include "engine/font/GlyphAtlas.h"
#include "engine/font/TextLayout.h"
#include "engine/resources/Resources.h"
#include "engine/ui/RichText.h"

#include <gtest/gtest.h>

#include <string>

namespace game {
namespace {

// The room the layout keeps for a label covers every glyph quad the drawing lays out for it,
// whatever the number, so keeping the boxes apart keeps the drawn labels apart.
TEST(LabelBoxTest, CoversTheGlyphsOfEveryNumber) {
    const auto previous = engine::Resources::ContentRoot();
    engine::Resources::SetContentRoot(PB_SOURCE_CONTENT_DIR);
    std::string error;
    const auto atlas = engine::GlyphAtlas::Load("Fonts/Text", error);
    engine::Resources::SetContentRoot(previous);
    ASSERT_TRUE(atlas) << error;
    const float em = 44;
    for (const std::string text : {"1", "8", "x2", "x3", "10", "88", "111", "888", "2215", "8888",
                                   "44444", "-3", "1234567"}) {
        SCOPED_TRACE(text);
        std::vector<engine::GlyphQuad> quads;
        engine::LayOutText(*atlas, engine::RichText::Parse(text), em,
                           engine::Text::Alignment::Center, {{0, 0}, {0, 0}}, false, quads);
        const LabelBox box = LabelBox::Of(text, em);
        for (const engine::GlyphQuad& q : quads) {
            EXPECT_GE(q.min.x, -box.halfWidth);
            EXPECT_LE(q.max.x, box.halfWidth);
            EXPECT_GE(q.min.y, -box.halfHeight);
            EXPECT_LE(q.max.y, box.halfHeight);
        }
    }
}

} // namespace
} // namespace game
