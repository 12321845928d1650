/*
 * Checks how SoundManager plays one music track at a time. PlayMusic makes a new audio source the
 * current track and moves the former one to the list of fadings out, StopMusic only does the
 * latter, and stepping the world advances both kinds of fade until a faded-out source is
 * destroyed. The volume a track rises to is the music volume times the correction from the
 * settings. The later tests cover streaming, mute, a missing file and the scene component that
 * passes its calls on to the service.
 */
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioStream.h"
#include "engine/audio/AudioSystem.h"
#include "game/sound/SoundManagerComponent.h"
#include "tests/game/sound/SoundWorld.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include <string>
#include <vector>

namespace game::testing {
namespace {

using engine::LogType;

// A world whose music fades in 1 s, to half volume.
class MusicTest : public ::testing::Test {
protected:
    MusicTest() {
        auto settings = world.RegisterSettings();
        // These two values give the numbers in the tests: a track rises to 1 x 0.5 = 0.5 in one
        // second and passes 0.25 half way.
        settings->MusicFadeTime = 1.0f;
        settings->MusicVolumeCorrection = 0.5f;
        world.AddMusicFile("Theme", 3.0f);
        world.AddMusicFile("Other", 3.0f);
    }

    // Valid only while a track is current: after StopMusic() there is none, and after another
    // PlayMusic() this is the new one. Tests that follow an old track therefore take a handle to
    // its source first.
    const SoundManager::SMMusic& music() { return *world.manager().Music(); }
    engine::AudioSource& source() { return *music().Source; }

    SoundWorld world;
};

// The fade counts real time: a slowed game does not slow it.
TEST_F(MusicTest, ATrackFadesInOverTheFadeTime) {
    world.SetTimeScale(0.5f);
    SoundManager::PlayMusic("Theme");
    ASSERT_TRUE(world.manager().Music());
    EXPECT_EQ(source().Owner().Name(), "Music: Theme");
    EXPECT_EQ(source().GetTransform().Parent(), &world.manager().GetTransform());
    EXPECT_TRUE(source().loop);
    EXPECT_EQ(source().priority, 0);
    EXPECT_TRUE(source().ignoreListenerPause);
    EXPECT_EQ(source().volume, 0.0f);
    EXPECT_TRUE(source().IsPlaying());
    EXPECT_EQ(source().clip->Name(), "Theme");
    EXPECT_EQ(world.manager().CurrentMusicName(), "Theme");

    // Half of the fade towards 0.5 gives 0.25. Had the fade followed the halved game time, it
    // would have reached only 0.125.
    world.StepSeconds(0.5);
    EXPECT_NEAR(source().volume, 0.25f, 0.01f);
    EXPECT_TRUE(music().FadingIn);
    world.StepSeconds(0.55);
    EXPECT_FALSE(music().FadingIn);
    // Compared exactly: at 1.05 s the fade is over and has to leave the target itself, not the
    // last fraction it worked out.
    EXPECT_EQ(source().volume, 0.5f);
}

TEST_F(MusicTest, PlayingTheCurrentTrackOrNoneChangesNothing) {
    SoundManager::PlayMusic("Theme");
    world.StepSeconds(0.5);
    // Source, timer and child count are noted in the middle of the fade, so a restarted fade or a
    // second source would show as a difference.
    engine::AudioSource* playing = &source();
    const float timer = music().Timer;
    const std::size_t children = world.manager().GetTransform().ChildCount();

    SoundManager::PlayMusic("Theme");
    SoundManager::PlayMusic("");
    EXPECT_EQ(world.log().Of(LogType::Log),
              (std::vector<std::string>{"Music already playing: Theme", "Music empty or null"}));
    EXPECT_EQ(&source(), playing);
    EXPECT_EQ(music().Timer, timer);
    EXPECT_TRUE(world.manager().MusicFadingsOut().empty());
    EXPECT_EQ(world.manager().GetTransform().ChildCount(), children);
}

// A new track fades in while the old one fades out from where it was, then goes.
TEST_F(MusicTest, ANewTrackFadesTheOldOneOut) {
    SoundManager::PlayMusic("Theme");
    // Waits until the fade in is over, so the old track starts its way out from the full 0.5.
    world.StepSeconds(2.0);
    engine::Handle<engine::AudioSource> old = &source();

    SoundManager::PlayMusic("Other");
    ASSERT_EQ(world.manager().MusicFadingsOut().size(), 1u);
    EXPECT_EQ(world.manager().MusicFadingsOut()[0].StartVolume, 0.5f);
    EXPECT_EQ(source().Owner().Name(), "Music: Other");
    world.StepSeconds(0.5);
    ASSERT_TRUE(old);
    // Half of the fade out from 0.5 leaves 0.25.
    EXPECT_NEAR(old->volume, 0.25f, 0.01f);
    world.StepSeconds(0.55);
    world.Step();
    EXPECT_FALSE(old) << "destroyed once faded out";
    EXPECT_TRUE(world.manager().MusicFadingsOut().empty());
    EXPECT_EQ(source().volume, 0.5f);
}

TEST_F(MusicTest, StopFadesTheTrackOutAndDestroysIt) {
    SoundManager::PlayMusic("Theme");
    world.StepSeconds(0.5);
    engine::Handle<engine::AudioSource> old = &source();
    SoundManager::StopMusic();
    // The track stops being the current one at once, though its source still has to fade. With the
    // name cleared too, the later PlayMusic("Theme") is not turned away as already playing, which
    // the empty log confirms.
    EXPECT_FALSE(world.manager().Music());
    EXPECT_EQ(world.manager().CurrentMusicName(), "");
    world.StepSeconds(1.1);
    EXPECT_FALSE(old);
    EXPECT_EQ(world.manager().GetTransform().ChildCount(), 0u);

    SoundManager::PlayMusic("Theme");
    EXPECT_TRUE(world.manager().Music()) << "a stopped track can be played again";
    EXPECT_EQ(world.log().Count(LogType::Log), 0);
}

// The shipped track is decoded as it plays: a few blocks ahead, through its fades.
// A device that hears, so streamed music is decoded (the silent one leaves it undecoded).
struct HearingDevice : engine::SilentDevice {
    bool WantsSamples() const override { return true; }
};
// Puts the device in for the length of a scope, so it is taken out again even when a failed ASSERT
// leaves the test early.
struct HearingFor {
    HearingFor() { engine::AudioSystem::SetDevice(std::make_unique<HearingDevice>()); }
    ~HearingFor() { engine::AudioSystem::SetDevice(nullptr); }
};

TEST_F(MusicTest, WithoutASoundCardTheTrackRunsOnUndecoded) {
    SoundManager::PlayMusic("Theme");
    world.StepSeconds(1.1);
    EXPECT_TRUE(source().IsPlaying());
    // The source counts as playing all the same: its state does not depend on a decoder being
    // there.
    EXPECT_EQ(source().Stream(), nullptr);
}

TEST_F(MusicTest, TheShippedTrackStreamsThroughItsFades) {
    // Has to be in place before PlayMusic(), so that the track starts on a device that wants
    // samples.
    const HearingFor hearing;
    // Copied under a name of its own, because the fixture has already added a "Theme" and
    // copy_file fails when the target exists.
    std::filesystem::copy_file(std::filesystem::path(PB_SOURCE_CONTENT_DIR) /
                                   "Sounds/Music/Theme.ogg",
                               world.contentRoot() / "Sounds/Music/Shipped.ogg");
    SoundManager::PlayMusic("Shipped");
    ASSERT_TRUE(source().clip);
    EXPECT_TRUE(source().clip->IsStreamed());
    EXPECT_TRUE(source().clip->Samples().empty());
    world.StepSeconds(1.1);
    EXPECT_FALSE(music().FadingIn);
    EXPECT_EQ(source().volume, 0.5f);
    EXPECT_TRUE(source().IsPlaying());
    ASSERT_NE(source().Stream(), nullptr);
    EXPECT_EQ(source().Stream()->BlockCount(), engine::AudioStream::kBlocks);

    engine::Handle<engine::AudioSource> old = &source();
    SoundManager::StopMusic();
    world.StepSeconds(0.5);
    ASSERT_TRUE(old);
    EXPECT_NEAR(old->volume, 0.25f, 0.02f);
    // The source keeps playing while it fades out, so the stream has to serve a track that is no
    // longer the current one.
    EXPECT_TRUE(old->IsPlaying());
    world.StepSeconds(0.6);
    EXPECT_FALSE(old);
    EXPECT_EQ(world.log().Count(LogType::Warning), 0);
}

TEST_F(MusicTest, MusicVolumeZeroDuringAFadeInEndsItAtZero) {
    SoundManager::PlayMusic("Theme");
    world.StepSeconds(0.3);
    // Changing the volume ends the fade in on the spot. The new target is 0 x 0.5 = 0, and the
    // second that follows must not raise it again.
    SoundManager::SetMusicVolume(0);
    EXPECT_FALSE(music().FadingIn);
    EXPECT_EQ(music().TargetVolume, 0.0f);
    EXPECT_EQ(source().volume, 0.0f);
    world.StepSeconds(1.0);
    EXPECT_EQ(source().volume, 0.0f);

    SoundManager::SetMusicVolume(0.8f);
    // With no fade running, the new volume is applied directly: 0.8 x 0.5 = 0.4.
    EXPECT_FLOAT_EQ(source().volume, 0.4f) << "at once, with the correction";
}

TEST_F(MusicTest, MuteReachesTheTrackAndTheNextOne) {
    SoundManager::PlayMusic("Theme");
    SoundManager::SetMusicMuted(true);
    EXPECT_TRUE(source().mute);
    SoundManager::PlayMusic("Other");
    // The mute was set before this source existed, so it is kept by the service and given to each
    // new track.
    EXPECT_TRUE(source().mute);
    SoundManager::SetMusicMuted(false);
    EXPECT_FALSE(source().mute);
}

TEST_F(MusicTest, AMissingTrackIsSetUpSilent) {
    SoundManager::PlayMusic("Nowhere");
    ASSERT_TRUE(world.manager().Music());
    // A track without a file still gets a source and its fade, and its name is remembered: asking
    // for it again is answered with "already playing".
    EXPECT_EQ(source().clip, nullptr);
    EXPECT_FALSE(source().IsPlaying());
    world.StepSeconds(1.1);
    EXPECT_FALSE(music().FadingIn);
    SoundManager::PlayMusic("Nowhere");
    EXPECT_EQ(world.log().CountWith(LogType::Log, {"Music already playing: Nowhere"}), 1);
}

// The scene's binding component: its track starts when it first becomes active, and its
// operations are the service's.
TEST_F(MusicTest, TheBindingComponentDrivesTheService) {
    world.RegisterPreloaded({MakeClip("Tap", 1.0f)});
    // The track name is set while the component is being made, before the Step that activates it
    // and starts the music.
    auto* binding = world.Make<SoundManagerComponent>(
        "Sound", [](SoundManagerComponent& c) { c._music = "Theme"; });
    world.Step();
    EXPECT_EQ(world.manager().CurrentMusicName(), "Theme");

    binding->PlaySound("Tap");
    binding->PlaySoundNotPausable("Tap");
    ASSERT_EQ(world.manager().Sounds().size(), 2u);
    EXPECT_FALSE(world.manager().Sounds()[0]->Source->ignoreListenerPause);
    EXPECT_TRUE(world.manager().Sounds()[1]->Source->ignoreListenerPause);

    binding->ChangeMusicVolume(0.2f);
    binding->ChangeSoundVolume(0.3f);
    // Music is toggled once and ends muted; sound is toggled twice and ends as it began.
    binding->ToggleMusicMuted();
    binding->ToggleSoundMuted();
    binding->ToggleSoundMuted();
    EXPECT_EQ(SoundManager::GetMusicVolume(), 0.2f);
    EXPECT_EQ(SoundManager::GetSoundVolume(), 0.3f);
    EXPECT_TRUE(SoundManager::GetMusicMuted());
    EXPECT_FALSE(SoundManager::GetSoundMuted());
}

TEST_F(MusicTest, TheBindingComponentWithoutATrackPlaysNone) {
    world.Make<SoundManagerComponent>("Sound");
    world.Step();
    EXPECT_FALSE(world.manager().Music());
    // PlayMusic("") would have logged "Music empty or null", so an empty log shows that the
    // component does not make the call at all.
    EXPECT_EQ(world.log().Count(LogType::Log), 0);
}

} // namespace
} // namespace game::testing
