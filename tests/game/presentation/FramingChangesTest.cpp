// The level's framing following what changes during a level: the window's shape, interface
// that reserves room coming and going, and the way back to the normal view after the level.

#include "engine/camera/Camera.h"
#include "engine/core/Scene.h"
#include "engine/core/Screen.h"
#include "engine/font/GlyphAtlas.h"
#include "engine/resources/Resources.h"
#include "engine/ui/UiRect.h"
#include "game/autoplay/AutoPlayer.h"
#include "game/bridge/CameraController.h"
#include "game/core/GameController.h"
#include "game/core/LevelNameHelper.h"
#include "game/core/Stage.h"
#include "game/level/LevelCamera.h"
#include "game/presentation/LevelFraming.h"
#include "game/presentation/ReservedArea.h"
#include "game/presentation/SafeArea.h"
#include "game/scene/InterfaceBuild.h"
#include "tests/game/presentation/FramingCheck.h"
#include "tests/support/GameSceneWorld.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace game {
namespace {

class FramingChangesTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Screen::SetSize(540, 960);
        const auto previous = engine::Resources::ContentRoot();
        engine::Resources::SetContentRoot(PB_SOURCE_CONTENT_DIR);
        std::string error;
        atlas = engine::GlyphAtlas::Load("Fonts/Text", error);
        engine::Resources::SetContentRoot(previous);
        ASSERT_TRUE(atlas) << error;
        world.AddShippedLevel("Tutorial2");
        world.AddShippedLevel("Stage1");
        LevelNameHelper::SaveLevelNum(1);
        world.Start();
        framing = world.scene().FindComponent<LevelFraming>();
        loader = world.scene().FindComponent<LevelLoader>();
        ASSERT_TRUE(framing && loader);
    }
    void TearDown() override { engine::Screen::SetSize(1080, 1920); }

    bool AtRest() const {
        const CameraController* camera = CameraController::Instance.Get();
        return camera && !(camera->MoveTween() && camera->MoveTween()->IsActive()) &&
               !framing->IfMoving();
    }

    // The frame's problems, none when everything reads inside the safe area.
    std::vector<std::string> Problems() {
        return testing::FrameCheck::Read(world.scene(), *atlas, *loader)
            .Problems(SafeArea::Of(world.scene()));
    }

    std::shared_ptr<const engine::GlyphAtlas> atlas;
    engine::testing::GameSceneWorld world;
    LevelFraming* framing = nullptr;
    LevelLoader* loader = nullptr;
};

TEST_F(FramingChangesTest, FollowsTheScreenAndTheReservedRoomAndLetsGoAfterTheLevel) {
    std::ostringstream log;
    AutoPlayer player(world.runtime(), {1, 0, 120}, log);
    // Into the level, then hold still on the entry pin.
    ASSERT_TRUE(world.StepUntil(
        [&] {
            player.Tick();
            const Stage* stage = Stage::Instance.Get();
            return stage && stage->State() == StageState::Game;
        },
        30));
    ASSERT_TRUE(world.StepUntil([&] { return AtRest(); }, 5));
    EXPECT_TRUE(framing->IfFitted());
    EXPECT_EQ(Problems(), std::vector<std::string>{});

    // A window turned into other shapes is fitted at once.
    for (auto [w, h] : {std::pair{1280, 720}, std::pair{844, 390}, std::pair{540, 960}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        engine::Screen::SetSize(w, h);
        world.Step();
        EXPECT_FALSE(framing->IfMoving());
        EXPECT_EQ(Problems(), std::vector<std::string>{});
    }

    // A band of interface that reserves the lower half: the level glides up out of its way.
    engine::SceneObject* canvas = world.scene().Find("Canvas");
    ASSERT_NE(canvas, nullptr);
    engine::SceneObject* band = scene::Element(canvas->GetTransform(), "TestBand", {0.5f, 0.0f},
                                               {0.5f, 0.0f}, {0, 0}, {1080, 800});
    band->AddComponent<ReservedArea>();
    world.StepSeconds(0.1);
    EXPECT_TRUE(framing->IfMoving());
    ASSERT_TRUE(world.StepUntil([&] { return AtRest(); }, 2));
    const engine::Rect withBand = SafeArea::Of(world.scene());
    EXPECT_GE(withBand.y, band->GetComponent<engine::UiRect>()->ScreenRect().Max().y);
    EXPECT_EQ(framing->FittedArea(), withBand);
    EXPECT_EQ(Problems(), std::vector<std::string>{});
    // And back down once it goes.
    band->SetActive(false);
    world.StepSeconds(0.1);
    ASSERT_TRUE(world.StepUntil([&] { return AtRest(); }, 2));
    EXPECT_LT(framing->FittedArea().y, withBand.y);
    EXPECT_EQ(Problems(), std::vector<std::string>{});

    // After the level the camera has its own view back.
    ASSERT_TRUE(
        world.StepUntil([&] { return player.Tick() != AutoPlayer::Progress::Playing; }, 120));
    ASSERT_TRUE(world.StepUntil(
        [&] {
            const GameController* game = GameController::Instance.Get();
            return game && game->State() == GameState::Menu && !framing->IfMoving();
        },
        10));
    const engine::Camera* camera = engine::Camera::Main();
    EXPECT_FALSE(framing->IfFitted());
    EXPECT_FLOAT_EQ(camera->fieldOfView, LevelCamera::VerticalFovDegrees);
    EXPECT_FLOAT_EQ(camera->minAspect, LevelCamera::Aspect);
    EXPECT_FLOAT_EQ(camera->lensShift.x, 0.0f);
    EXPECT_FLOAT_EQ(camera->lensShift.y, 0.0f);
}

} // namespace
} // namespace game
