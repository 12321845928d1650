/*
 * Walks the hero into the kingdom on several screen shapes and checks that the Play button covers
 * neither him nor the kingdom. Scenery projects what is visible to boxes through the main camera,
 * and PlayBox gives the button's box to compare with them. The test samples the scenery while he
 * walks in, then again once his crowns are spent and the kingdom is complete.
 */
#include "engine/camera/Camera.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/ui/UiRect.h"
#include "game/core/GameController.h"
#include "game/core/GameSave.h"
#include "game/hero/Hero.h"
#include "game/hero/HeroController.h"
#include "game/meta/KingdomController.h"
#include "game/meta/KingdomVisualGroup.h"
#include "tests/game/presentation/FramingCheck.h"
#include "tests/support/GameSceneWorld.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace game {
namespace {

struct Shape {
    const char* name;
    int width, height;
};

class KingdomViewTest : public ::testing::TestWithParam<Shape> {};

// Screen boxes of what Play must stay clear of: the hero with his crowns, and each part of the
// kingdom that shows.
std::vector<testing::Box> Scenery(engine::Scene& scene) {
    // The hero is added first because the test reads him as arriving[0]. Parts that are gone or
    // switched off are skipped, so an unbuilt part cannot count as covered.
    const engine::Camera* camera = engine::Camera::Main();
    const engine::Mat4 viewProjection = camera->ProjectionMatrix() * camera->ViewMatrix();
    std::vector<testing::Box> boxes;
    auto add = [&](const engine::Transform& t, std::string what) {
        testing::Box box;
        box.what = std::move(what);
        testing::Meshes(viewProjection, t, testing::World(t), {}, box);
        if (box.x1 >= box.x0)
            boxes.push_back(box);
    };
    add(HeroController::CurrentHero()->GetTransform(), "the hero and his crowns");
    for (const KingdomVisualGroup* group : scene.FindComponents<KingdomVisualGroup>())
        for (const auto& part : group->SortedObjects())
            if (part && part->ActiveInHierarchy())
                add(part->GetTransform(), part->Name());
    return boxes;
}

// Two opposite corners of the screen rectangle span the box. Without a StartButton nothing is
// added, and the test asserts x0 < x1 before relying on the result.
testing::Box PlayBox(engine::Scene& scene) {
    testing::Box button;
    button.what = "Play";
    if (const engine::SceneObject* play = scene.Find("StartButton")) {
        const engine::Rect r = play->GetComponent<engine::UiRect>()->ScreenRect();
        button.Add({r.x, r.y});
        button.Add({r.x + r.width, r.y + r.height});
    }
    return button;
}

// Play stands clear of the hero and his ten crowns as he reaches the kingdom pin, and of the
// whole kingdom once it is built.
TEST_P(KingdomViewTest, PlayStaysClearOfTheHeroHisCrownsAndTheKingdom) {
    const Shape shape = GetParam();
    engine::Screen::SetSize(shape.width, shape.height);
    {
        // The screen size is set before this world is built and put back only after the block has
        // destroyed it.
        engine::testing::GameSceneWorld world;
        world.AddShippedLevel("Tutorial1");
        GameSave::SetCrowns(10);
        GameSave::AddScore(990);
        world.Start();
        GameController::Instance->OnStartGameClicked();
        // The last frame of the walk in: the hero on the kingdom pin with his stack.
        std::vector<testing::Box> arriving;
        // The state is tested before sampling, so arriving keeps the boxes from the last check
        // before Kingdom. If the state were Kingdom at once, it would stay empty and fail the
        // assertion below.
        ASSERT_TRUE(world.StepUntil([&] {
            if (GameController::Instance->State() == GameState::Kingdom)
                return true;
            arriving = Scenery(world.scene());
            return false;
        }));
        ASSERT_FALSE(arriving.empty());
        // Measured once, on arrival, and used again for the finished kingdom.
        const testing::Box play = PlayBox(world.scene());
        ASSERT_LT(play.x0, play.x1);
        EXPECT_FALSE(arriving[0].Overlaps(play)) << "Play covers " << arriving[0].Describe();

        ASSERT_TRUE(world.StepUntil([] { return GameSave::Crowns() == 0; }, 10));
        world.StepSeconds(1);
        ASSERT_TRUE(world.Object("StartButton").ActiveInHierarchy());
        ASSERT_FLOAT_EQ(GameSave::BuildingPercent(), 1.0f);
        for (const testing::Box& box : Scenery(world.scene()))
            EXPECT_FALSE(box.Overlaps(play)) << "Play covers " << box.Describe();
    }
    engine::Screen::SetSize(1080, 1920);
}

// The names become test name suffixes, which allow no dot, hence 9x19_5: 390 * 19.5 / 9 = 845,
// close to 844.
INSTANTIATE_TEST_SUITE_P(Screens, KingdomViewTest,
                         ::testing::Values(Shape{"Upright", 540, 960},
                                           Shape{"Phone9x19_5", 390, 844},
                                           Shape{"Sideways", 960, 540}),
                         [](const auto& param) { return std::string(param.param.name); });

} // namespace
} // namespace game
