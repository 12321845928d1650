#include "game/presentation/SoundCue.h"
#include "game/sound/SoundManager.h"
#include "tests/support/GameWorld.h"

#include <gtest/gtest.h>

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

} // namespace
} // namespace game
