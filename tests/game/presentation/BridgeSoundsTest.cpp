#include "game/presentation/BridgeSounds.h"
#include "engine/resources/Resources.h"
#include "game/presentation/SoundCue.h"
#include "game/scene/SoundsBuild.h"
#include "game/sound/SoundManagerSettings.h"
#include "tests/game/bridge/BridgeWorld.h"
#include "tests/game/presentation/SoundRecorder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

namespace game {
namespace {

// The shipped clips, preloaded as the game preloads them, for as long as it lives.
class ShippedSounds {
public:
    ShippedSounds() : previous_(engine::Resources::ContentRoot()) {
        engine::Resources::SetContentRoot(PB_SOURCE_CONTENT_DIR);
        auto settings = std::make_shared<SoundManagerSettings>();
        scene::PreloadSounds(*settings);
        engine::Resources::RegisterSettings<SoundManagerSettings>(SoundManager::kSettingsName,
                                                                  std::move(settings));
    }
    ~ShippedSounds() {
        engine::Resources::Clear();
        engine::Resources::SetContentRoot(previous_);
    }

private:
    std::filesystem::path previous_;
};

int StepOf(const testing::Started& start) {
    return std::stoi(start.clip.substr(std::string(cues::kBridgeStretch).size()));
}

class BridgeSoundsTest : public ::testing::Test {
protected:
    BridgeSoundsTest() {
        sounds = world.Make<BridgeSounds>("BridgeSounds");
        hero = world.AddPin({0, 0, 0}, PinOwnerType::HeroCurrent);
        target = world.AddPin({4, 0, 0});
        world.DeliverPins();
        world.SetStage(StageState::Game);
    }
    std::uint64_t Frame() { return world.runtime().GetClock().FrameCount(); }

    ShippedSounds shipped;
    testing::SoundRecorder heard;
    testing::BridgeWorld world;
    BridgeSounds* sounds = nullptr;
    PinPoint* hero = nullptr;
    PinPoint* target = nullptr;
};

// Dragged out slowly, the rope creaks higher step by step, again now and then within a step,
// and not at all while the finger rests; let go on open ground it twangs.
TEST_F(BridgeSoundsTest, TheRopeCreaksHigherAsItStretchesAndRestsWithTheFinger) {
    world.Press(hero->Position());
    world.Step();
    EXPECT_TRUE(heard.StartsOf(cues::kBridgeStretch).empty()) << "a press stretches nothing";
    for (float z = 0; z < 5.5f; z += 0.03f) {
        world.Move({0, 0, z});
        world.Step();
    }
    const auto creaks = heard.StartsOf(cues::kBridgeStretch);
    ASSERT_FALSE(creaks.empty());
    EXPECT_EQ(StepOf(creaks.front()), 1) << "a short rope creaks low";
    EXPECT_EQ(StepOf(creaks.back()), cues::kStretchSteps);
    for (std::size_t i = 1; i < creaks.size(); ++i) {
        SCOPED_TRACE(creaks[i].clip + " in frame " + std::to_string(creaks[i].frame));
        EXPECT_GE(StepOf(creaks[i]), StepOf(creaks[i - 1])) << "it only rises";
        EXPECT_LE(StepOf(creaks[i]), StepOf(creaks[i - 1]) + 1) << "no step skipped";
        if (StepOf(creaks[i]) == StepOf(creaks[i - 1])) {
            EXPECT_GE(creaks[i].frame - creaks[i - 1].frame, 9u) << "repeats 0.15 s apart";
        }
    }
    EXPECT_GT(creaks.size(), static_cast<std::size_t>(cues::kStretchSteps))
        << "it keeps creaking while it keeps stretching";

    // The finger rests: silence, though the rope still sways.
    const std::size_t before = creaks.size();
    for (int i = 0; i < 60; ++i)
        world.Step();
    EXPECT_EQ(heard.StartsOf(cues::kBridgeStretch).size(), before);

    world.Release({0, 0, 5.5f});
    world.Step();
    EXPECT_TRUE(heard.StartedIn(cues::kBridgeDrop, Frame()));
    EXPECT_TRUE(heard.FramesOf(cues::kBridgeConnect).empty());

    // Laid on a pin: a thunk as the bridge lands, no twang.
    world.Drag(hero->Position(), target->Position());
    ASSERT_EQ(world.connections.size(), 1u);
    EXPECT_TRUE(heard.StartedIn(cues::kBridgeConnect, Frame()));
    EXPECT_EQ(heard.FramesOf(cues::kBridgeDrop).size(), 1u);
    EXPECT_EQ(heard.Doubled(), "");
}

} // namespace
} // namespace game
