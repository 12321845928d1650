/*
 * Checks the spread of score pop-ups twice: as plain lane numbers, and as drawn text while a whole
 * game scene turns ten crowns into score. In the scene test, LivePopups turns the pop-ups into
 * pixel boxes each time the stepping condition is asked, Overlap compares them in pairs, and the
 * texts seen are gathered for a count at the end. The screen size outlives the world, so it is set
 * before the world is built and put back afterwards.
 */
#include "game/presentation/ScorePopupLanes.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/font/GlyphAtlas.h"
#include "engine/font/TextLayout.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"
#include "game/core/GameController.h"
#include "game/core/GameSave.h"
#include "tests/engine/font/CommittedAtlas.h"
#include "tests/support/GameSceneWorld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace game {
namespace {

TEST(ScorePopupLanesTest, LanesGoMiddleRightLeftInTurn) {
    ScorePopupLanes lanes;
    std::vector<int> order;
    for (int i = 0; i < 7; ++i)
        order.push_back(lanes.LaneOf(i));
    EXPECT_EQ(order, (std::vector<int>{0, 1, -1, 0, 1, -1, 0}));
    // With three lanes index 5 goes left (5 mod 3 is 2, the third in turn); with a single lane it
    // has to fall in the middle.
    lanes._lanes = 1;
    EXPECT_EQ(lanes.LaneOf(5), 0);
}

struct Shape {
    const char* name;
    int width, height;
};

// The shown text of a live pop-up, in screen pixels.
struct Shown {
    std::string text;
    engine::Rect box;
};

// Gives an empty list when the holder or its canvas is missing, which looks the same as no pop-up
// showing; the caller's count of ten texts tells the two apart.
std::vector<Shown> LivePopups(engine::Scene& scene, const engine::GlyphAtlas& atlas) {
    std::vector<Shown> shown;
    const engine::SceneObject* income = scene.Find("ScoresIncome");
    const auto* canvas = income ? income->GetComponentInParent<engine::Canvas>() : nullptr;
    if (!canvas)
        return shown;
    for (const engine::Transform* popup : income->GetTransform().Children()) {
        const auto* text = popup->Owner().GetComponentInChildren<engine::Text>();
        const auto* rect = text ? text->Owner().GetComponent<engine::UiRect>() : nullptr;
        if (!rect || popup->LocalScale().x <= 0)
            continue;
        // Measured from the glyphs, since the rect need not fit the text. Text 40 units wide on a
        // pop-up scaled to 1.5 under a canvas factor of 0.5 gives 40 * 1.5 * 0.5 = 30 pixels.
        const engine::Vec2 size = engine::MeasureText(atlas, text->Runs(), text->fontSize) *
                                  popup->LossyScale().x * canvas->ScaleFactor();
        const engine::Vec2 centre = rect->ScreenRect().Center();
        shown.push_back(
            {text->GetText(), {centre.x - size.x / 2, centre.y - size.y / 2, size.x, size.y}});
    }
    return shown;
}

// Strict comparisons, so boxes that only share an edge, such as 0 to 10 and 10 to 20, do not
// overlap.
bool Overlap(const engine::Rect& a, const engine::Rect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height &&
           b.y < a.y + a.height;
}

class ScorePopupScreensTest : public ::testing::TestWithParam<Shape> {};

// Ten crowns turned into score in the kingdom: ten pop-ups, "x1" to "x10", each on screen and
// none over another at any frame, through the swell and fade of each.
TEST_P(ScorePopupScreensTest, TenCrownsConvertedShowTenPopupsThatNeverCoverEachOther) {
    const Shape shape = GetParam();
    engine::Screen::SetSize(shape.width, shape.height);
    engine::testing::GameSceneWorld world;
    world.AddShippedLevel("Tutorial1");
    GameSave::SetCrowns(10);
    world.Start();
    GameController::Instance->OnStartGameClicked();
    ASSERT_TRUE(
        world.StepUntil([] { return GameController::Instance->State() == GameState::Kingdom; }));

    std::set<std::string> seen;
    int overlaps = 0;
    const bool done = world.StepUntil(
        [&] {
            const std::vector<Shown> shown =
                LivePopups(world.scene(), engine::testing::CommittedAtlas());
            for (std::size_t i = 0; i < shown.size(); ++i) {
                seen.insert(shown[i].text);
                const engine::Rect& b = shown[i].box;
                EXPECT_TRUE(b.x >= 0 && b.y >= 0 &&
                            b.x + b.width <= static_cast<float>(shape.width) &&
                            b.y + b.height <= static_cast<float>(shape.height))
                    << shown[i].text << " runs off the screen";
                // Starting at i + 1 takes each pair once. The counter moves only when boxes
                // overlap, so the total is complete though just the first three are reported.
                for (std::size_t j = i + 1; j < shown.size(); ++j)
                    if (Overlap(b, shown[j].box) && overlaps++ < 3)
                        ADD_FAILURE() << shown[i].text << " covers " << shown[j].text;
            }
            // The crowns can be used up while a pop-up is still fading, so both have to be over.
            return GameSave::Crowns() == 0 && shown.empty();
        },
        10);
    engine::Screen::SetSize(1080, 1920);
    ASSERT_TRUE(done);
    EXPECT_EQ(seen.size(), 10u);
    EXPECT_TRUE(seen.count("x1") && seen.count("x10"));
    EXPECT_EQ(overlaps, 0);
}

INSTANTIATE_TEST_SUITE_P(Screens, ScorePopupScreensTest,
                         ::testing::Values(Shape{"Upright", 540, 960}, Shape{"Sideways", 960, 540}),
                         [](const auto& param) { return std::string(param.param.name); });

} // namespace
} // namespace game
