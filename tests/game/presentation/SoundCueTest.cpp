#include "game/presentation/SoundCue.h"
#include "engine/resources/Resources.h"
#include "game/scene/SoundsBuild.h"
#include "game/sound/SoundManager.h"
#include "game/sound/SoundManagerSettings.h"
#include "tests/support/GameWorld.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace game {
namespace {

// Asked for twice in a frame, an effect plays once; another effect, or the same one in the
// next frame, plays again.
TEST(SoundCueTest, AnEffectIsAskedForAtMostOnceAFrame) {
    engine::testing::GameWorld world;
    SoundCue::ResetForTests();
    world.Step();
    const auto& sounds = SoundManager::Instance()->Sounds();
    EXPECT_TRUE(SoundCue::Play("Hit"));
    EXPECT_FALSE(SoundCue::Play("Hit"));
    EXPECT_FALSE(SoundCue::Play("Hit", true)) << "not as an interface sound either";
    EXPECT_TRUE(SoundCue::Play("Kick"));
    EXPECT_EQ(sounds.size(), 2u);
    world.Step();
    EXPECT_TRUE(SoundCue::Play("Hit"));
    EXPECT_EQ(sounds.size(), 3u);
}

// Every effect the presentation names is shipped, decodes, and is loaded with the game.
TEST(SoundCueTest, EveryEffectIsShippedAndPreloaded) {
    const auto previous = engine::Resources::ContentRoot();
    engine::Resources::SetContentRoot(PB_SOURCE_CONTENT_DIR);
    SoundManagerSettings settings;
    scene::PreloadSounds(settings);
    engine::Resources::SetContentRoot(previous);

    std::set<std::string> loaded;
    for (const auto& clip : settings.PreloadedLoadedClips) {
        EXPECT_GT(clip->Length(), 0.04f) << clip->Name();
        EXPECT_LT(clip->Length(), 0.5f) << clip->Name() << " is short";
        loaded.insert(clip->Name());
    }
    std::set<std::string> named = {
        cues::kBridgeConnect, cues::kBridgeDrop,    cues::kStep,        cues::kCaptureNeutral,
        cues::kCaptureMult,   cues::kCaptureCastle, cues::kHit,         cues::kKick,
        cues::kCrownPickup,   cues::kCrownConvert,  cues::kKingdomPart, cues::kButton};
    for (int step = 1; step <= cues::kStretchSteps; ++step)
        named.insert(cues::kBridgeStretch + std::to_string(step));
    EXPECT_EQ(loaded, named);
}

} // namespace
} // namespace game
