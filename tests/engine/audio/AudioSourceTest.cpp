/*
 * Drives AudioSource through whole runtime frames and checks both sides of the audio step: what
 * the source reports of itself, and the voices that the step hands to the recording device. A test
 * sets up sources, calls Play, steps the runtime by a number of 1/60 s frames, then compares times
 * and voice states. The device keeps only the latest update and finds voices by clip pointer, so
 * sources that are looked up side by side need a clip each. Pause, volume and device are global
 * state, which the AudioWorld fixture sets before a test and puts back after it.
 */
#include "AudioFixture.h"

#include "engine/core/Scene.h"

#include <gtest/gtest.h>

#include <functional>

namespace engine::testing {
namespace {

using AudioSourceTest = AudioWorld;

// One default runtime frame in seconds, as a float. The runtime counts its step in whole
// nanoseconds, so times are compared with a tolerance.
constexpr float kStep = 1.0f / 60;

// Destroys a scene object from its frame update, before the audio step of that frame.
class Destroyer : public Component {
public:
    SceneObject* target = nullptr;

protected:
    void OnFrame() override {
        if (target)
            GetScene().DestroyImmediate(target);
        // Cleared so that the next frame does not destroy the same object through a dangling
        // pointer.
        target = nullptr;
    }
};

TEST_F(AudioSourceTest, AOneShotClipPlaysItsLengthThenEnds) {
    auto clip = MakeClip(0.5f);
    AudioSource* source = MakeSource(clip);
    source->Play();
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_EQ(source->Time(), 0.0f);

    // 29 frames are just short of half a second of real time.
    runtime.Step(29);
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_NEAR(source->Time(), 29 * kStep, 1e-4f);
    ASSERT_NE(device->Find(clip.get()), nullptr);
    EXPECT_TRUE(device->Find(clip.get())->playing);
    EXPECT_NEAR(device->Find(clip.get())->time, source->Time(), 1e-6f);

    // 31 frames are 0.517 s, safely past the end. Exactly 30 would land on the 0.5 s boundary,
    // where rounding of the step decides the outcome.
    runtime.Step(2);
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_FALSE(source->IsHeld());
    EXPECT_EQ(source->Time(), 0.0f);
    EXPECT_EQ(device->Find(clip.get()), nullptr) << "an ended voice is gone from the device";
}

TEST_F(AudioSourceTest, ALoopingClipWrapsAndGoesOn) {
    auto clip = MakeClip(0.5f);
    AudioSource* source = MakeSource(clip);
    source->loop = true;
    source->Play();
    runtime.Step(45); // 0.75 s
    EXPECT_TRUE(source->IsPlaying());
    // 0.75 s into a 0.5 s clip is 0.25 s into its second round.
    EXPECT_NEAR(source->Time(), 0.25f, 1e-3f);
    EXPECT_TRUE(device->Find(clip.get())->loop);
}

// The pause holds a source that does not ignore it, in place, and lets the other run.
TEST_F(AudioSourceTest, TheListenersPauseHoldsOnlyPausableSources) {
    // Two seconds outlast the 42 frames (0.7 s) stepped here, so a source that is not playing was
    // held and did not run out.
    auto pausableClip = MakeClip(2.0f, "Pausable");
    auto ignoringClip = MakeClip(2.0f, "Ignoring");
    AudioSource* pausable = MakeSource(pausableClip);
    AudioSource* ignoring = MakeSource(ignoringClip);
    ignoring->ignoreListenerPause = true;
    pausable->Play();
    ignoring->Play();
    runtime.Step(6);

    AudioListener::SetPaused(true);
    const float heldAt = pausable->Time();
    runtime.Step(30);
    EXPECT_FALSE(pausable->IsPlaying());
    EXPECT_TRUE(pausable->IsHeld());
    // Exact equality is meant: a held source does not advance at all, so there is no rounding to
    // allow for.
    EXPECT_EQ(pausable->Time(), heldAt);
    ASSERT_NE(device->Find(pausableClip.get()), nullptr) << "a held voice stays, silent";
    EXPECT_FALSE(device->Find(pausableClip.get())->playing);
    EXPECT_TRUE(ignoring->IsPlaying());
    EXPECT_FALSE(ignoring->IsHeld());
    // It ran through the pause: 6 frames before it and 30 during it.
    EXPECT_NEAR(ignoring->Time(), 36 * kStep, 1e-4f);

    AudioListener::SetPaused(false);
    runtime.Step(6);
    EXPECT_TRUE(pausable->IsPlaying());
    EXPECT_NEAR(pausable->Time(), heldAt + 6 * kStep, 1e-4f);
    EXPECT_TRUE(device->Find(pausableClip.get())->playing);

    // Stopped while held, it is neither held nor playing.
    AudioListener::SetPaused(true);
    // The listener is still paused here, so it is Stop alone that ends the hold.
    pausable->Stop();
    EXPECT_FALSE(pausable->IsHeld());
}

// Audio runs by real time: a stopped game clock does not stop it.
TEST_F(AudioSourceTest, TimeScaleZeroDoesNotStopAudio) {
    runtime.GetClock().SetTimeScale(0);
    AudioSource* source = MakeSource(MakeClip(1.0f));
    source->Play();
    runtime.Step(30);
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_NEAR(source->Time(), 0.5f, 1e-3f);
    // 61 frames in all, 1.017 s, pass the end of the 1 s clip.
    runtime.Step(31);
    EXPECT_FALSE(source->IsPlaying());
}

TEST_F(AudioSourceTest, PlayNeedsAClipWithDataAndStartsOver) {
    AudioSource* source = MakeSource();
    // Without a clip Play does nothing, and the next step tells the device of no voice.
    source->Play();
    EXPECT_FALSE(source->IsPlaying());
    runtime.Step();
    EXPECT_TRUE(device->last.empty());

    auto clip = MakeClip(1.0f);
    source->clip = clip;
    source->Play();
    runtime.Step(20);
    // Copied out as a number, because the next update replaces the voice it is read from.
    const std::uint64_t firstPlay = device->Find(clip.get())->playId;
    source->Play();
    EXPECT_EQ(source->Time(), 0.0f);
    runtime.Step();
    EXPECT_NE(device->Find(clip.get())->playId, firstPlay) << "the device restarts its voice";
    // One frame since the second Play, not 21 since the first.
    EXPECT_NEAR(source->Time(), kStep, 1e-6f);

    source->Stop();
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_EQ(source->Time(), 0.0f);
}

// A disabled source keeps its place, unheard, and goes on when enabled again.
TEST_F(AudioSourceTest, ADisabledSourceWaitsWhereItWas) {
    auto clip = MakeClip(1.0f);
    AudioSource* source = MakeSource(clip);
    source->Play();
    runtime.Step(10);
    const float at = source->Time();

    source->SetEnabled(false);
    runtime.Step(10);
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_EQ(source->Time(), at);
    // Unlike a source held by the listener's pause, whose voice stays with playing off, a disabled
    // source has no voice on the device.
    EXPECT_EQ(device->Find(clip.get()), nullptr);

    source->SetEnabled(true);
    runtime.Step(1);
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_NEAR(source->Time(), at + kStep, 1e-6f);
}

TEST_F(AudioSourceTest, PlayOnAwakePlaysTheFirstTimeItIsEnabled) {
    SceneObject* object = runtime.GetScene().CreateObject("Awake");
    // Deactivated before the component is added, so that the clip and playOnAwake are in place by
    // the time the source is first enabled.
    object->SetActive(false);
    auto* source = object->AddComponent<AudioSource>();
    source->clip = MakeClip(0.1f);
    source->playOnAwake = true;
    EXPECT_FALSE(source->IsPlaying());
    object->SetActive(true);
    // Playback starts within SetActive, with no frame in between.
    EXPECT_TRUE(source->IsPlaying());

    // 10 frames are 0.167 s, longer than the 0.1 s clip, so a source playing after the next
    // activation could only have been started again.
    runtime.Step(10); // played through
    object->SetActive(false);
    object->SetActive(true);
    EXPECT_FALSE(source->IsPlaying()) << "only the first time";
}

struct VolumeCase {
    float volume;
    bool mute;
    float group; // negative: no group
    float listener;
    float effective; // the source's own
    float heard;     // what the device is told
};

// AudioWorld already derives from testing::Test, so only the parameter interface is added.
// TestWithParam would bring in a second Test base.
class AudioVolumeTest : public AudioWorld, public ::testing::WithParamInterface<VolumeCase> {};

TEST_P(AudioVolumeTest, EffectiveVolumeFollowsMuteGroupAndListener) {
    const VolumeCase& c = GetParam();
    auto clip = MakeClip(1.0f);
    AudioSource* source = MakeSource(clip);
    source->volume = c.volume;
    source->mute = c.mute;
    // A group at volume 0 is a real group that silences the source, so only negative values mean
    // none.
    if (c.group >= 0)
        source->output = MixerGroup::Make("Group", c.group);
    AudioListener::SetVolume(c.listener);
    EXPECT_FLOAT_EQ(source->EffectiveVolume(), c.effective);
    source->Play();
    runtime.Step();
    // Holds for the muted and zero-volume cases as well: a silent source still runs and keeps its
    // voice, at volume 0.
    ASSERT_NE(device->Find(clip.get()), nullptr);
    EXPECT_FLOAT_EQ(device->Find(clip.get())->volume, c.heard);
}

// In the last case volume and listener are both -1. Multiplied without limits they would give 1,
// full volume, while holding each to 0..1 gives silence.
INSTANTIATE_TEST_SUITE_P(
    Volumes, AudioVolumeTest,
    ::testing::Values(VolumeCase{1, false, -1, 1, 1, 1}, VolumeCase{0.5f, false, -1, 1, 0.5f, 0.5f},
                      VolumeCase{0.5f, false, 0.5f, 1, 0.25f, 0.25f},
                      VolumeCase{0.8f, true, 0.5f, 1, 0, 0}, VolumeCase{1, false, 0, 1, 0, 0},
                      VolumeCase{0.5f, false, 1, 0.5f, 0.5f, 0.25f},
                      // Out of range volumes are held to 0..1.
                      VolumeCase{2, false, 3, 4, 1, 1}, VolumeCase{-1, false, 1, -1, 0, 0}));

// The device hears this scene's playing sources, each with a stable id and its position.
TEST_F(AudioSourceTest, TheDeviceHearsThisScenesSourcesOnly) {
    auto clipA = MakeClip(1.0f, "A");
    auto clipB = MakeClip(1.0f, "B");
    AudioSource* a = MakeSource(clipA);
    AudioSource* b = MakeSource(clipB);
    b->spatialBlend = 1;
    b->Owner().GetTransform().SetPosition({3, 0, -2});
    AudioListener::SetPosition({1, 1, 1});
    a->Play();
    b->Play();

    // A source of another scene is left to that scene's step.
    Clock otherClock;
    // This scene has a clock of its own and is not stepped by the runtime, so its source stays at
    // time 0 until audio.Step is called for it below.
    Scene other(otherClock);
    auto* elsewhere = other.CreateObject("Elsewhere")->AddComponent<AudioSource>();
    auto clipC = MakeClip(1.0f, "C");
    elsewhere->clip = clipC;
    elsewhere->Play();

    runtime.Step();
    ASSERT_EQ(device->last.size(), 2u);
    EXPECT_EQ(device->listener, Vec3(1, 1, 1));
    const VoiceState* voiceA = device->Find(clipA.get());
    const VoiceState* voiceB = device->Find(clipB.get());
    ASSERT_TRUE(voiceA && voiceB);
    EXPECT_NE(voiceA->id, voiceB->id);
    EXPECT_EQ(voiceB->position, Vec3(3, 0, -2));
    EXPECT_EQ(voiceB->spatialBlend, 1.0f);
    EXPECT_EQ(elsewhere->Time(), 0.0f);
    // The voice pointers point into the device's list, which the next update overwrites, so the id
    // is copied before stepping.
    const std::uint64_t idA = voiceA->id;
    runtime.Step();
    EXPECT_EQ(device->Find(clipA.get())->id, idA);

    otherClock.Advance(Runtime::kDefaultStepNs);
    audio.Step(other, otherClock);
    EXPECT_NEAR(elsewhere->Time(), kStep, 1e-6f);
    // Each update replaces the whole list, so stepping the other scene leaves only its voice, and
    // the first scene's two are gone from it.
    ASSERT_EQ(device->last.size(), 1u);
    EXPECT_EQ(device->last[0].clip, clipC.get());
}

// A source destroyed during a frame is gone from that frame's step on, and the others play on.
TEST_F(AudioSourceTest, ASourceDestroyedMidFrameIsDropped) {
    auto doomedClip = MakeClip(1.0f, "Doomed");
    auto keptClip = MakeClip(1.0f, "Kept");
    AudioSource* doomed = MakeSource(doomedClip);
    AudioSource* kept = MakeSource(keptClip);
    doomed->Play();
    kept->Play();
    runtime.Step();
    auto* destroyer = runtime.GetScene().CreateObject("Destroyer")->AddComponent<Destroyer>();
    destroyer->target = &doomed->Owner();
    runtime.Step();
    // The source is destroyed by now, so doomed must not be used. The clip is still owned by
    // doomedClip, which keeps its address valid for the lookup.
    EXPECT_EQ(device->Find(doomedClip.get()), nullptr);
    ASSERT_NE(device->Find(keptClip.get()), nullptr);
    // The second frame counts in full for the kept source, although the other one was removed
    // during it.
    EXPECT_NEAR(kept->Time(), 2 * kStep, 1e-6f);
    runtime.Step();
    EXPECT_EQ(device->last.size(), 1u);
}

// Runs without the fixture, since it swaps the global device itself. Ending on the silent device
// leaves no recording one behind for later tests.
TEST(AudioSystemDeviceTest, SetDeviceNonePutsBackTheSilentOne) {
    AudioSystem::SetDevice(std::make_unique<RecordingDevice>());
    EXPECT_EQ(AudioSystem::Device().Name(), "Recording");
    AudioSystem::SetDevice(nullptr);
    EXPECT_EQ(AudioSystem::Device().Name(), "Silent");
}

} // namespace
} // namespace engine::testing
