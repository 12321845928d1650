/*
 * Follows effects from the request to their removal, through the handle that a play call returns
 * and the list the manager keeps. A request may be refused, start at once from a preloaded or
 * given clip, or wait for the single loading slot; ended and stopped sounds leave the list in
 * later frames. Time moves only when the test steps the world, so checks made before a step see
 * what the call did by itself. Other tests cover pausing, delays, volumes and the operations on a
 * handle.
 */
#include "engine/audio/AudioClips.h"
#include "engine/core/Transform.h"
#include "tests/game/sound/SoundWorld.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace game::testing {
namespace {

using engine::LogType;
using SoundPtr = SoundManager::SoundPtr;

// The order matters: a handle may be null, refused or already removed, and its source may be gone,
// so each is ruled out before the source is asked.
bool Playing(const SoundPtr& sound) {
    return sound && sound->IsValid && sound->Source && sound->Source->IsPlaying();
}

// No frame passes between the requests, so all ten count as the same moment. Nine play, and the
// tenth still returns a handle with its name, but not a valid one.
TEST(SoundPlaybackTest, TenOfOneNameInAFrameLeaveTheTenthRefused) {
    SoundWorld world;
    world.RegisterPreloaded({MakeClip("Tap", 1.0f)});
    std::vector<SoundPtr> taps;
    for (int i = 0; i < 10; ++i)
        taps.push_back(SoundManager::PlaySound("Tap"));

    for (int i = 0; i < 9; ++i)
        EXPECT_TRUE(Playing(taps[static_cast<std::size_t>(i)])) << i;
    EXPECT_FALSE(taps[9]->IsValid);
    EXPECT_EQ(taps[9]->Name, "Tap");
    // Comparing the whole list also proves that the nine accepted sounds logged nothing at this
    // level.
    EXPECT_EQ(world.log().Of(LogType::Log),
              std::vector<std::string>{"Too much duplicates for sound: Tap"});
    EXPECT_EQ(world.manager().Sounds().size(), 9u);
    EXPECT_EQ(taps[0]->Source->clip->Name(), "Tap");
    EXPECT_EQ(taps[0]->Source->Owner().Name(), "Sound: Tap");
    EXPECT_EQ(taps[0]->Source->GetTransform().Parent(), &world.manager().GetTransform());
}

// At most 17 effects at once, whatever their names; a given clip counts too, and only this
// limit applies to it.
TEST(SoundPlaybackTest, TheEighteenthEffectIsRefused) {
    SoundWorld world;
    std::vector<std::shared_ptr<engine::AudioClip>> clips;
    // Distinct names keep the limit on duplicates out of the way, so only the total can refuse a
    // sound.
    for (int i = 0; i < 18; ++i)
        clips.push_back(MakeClip("S" + std::to_string(i), 1.0f));
    world.RegisterPreloaded(clips);
    for (int i = 0; i < 16; ++i)
        EXPECT_TRUE(Playing(SoundManager::PlaySound("S" + std::to_string(i))));
    // Sixteen named effects, S0 to S15, plus this clip make 17 and fill the limit. UI sounds take
    // a place like the others.
    EXPECT_TRUE(Playing(SoundManager::PlaySoundUI(MakeClip("Direct", 1.0f))));
    EXPECT_EQ(world.manager().Sounds().size(), 17u);

    // Being preloaded does not help S17, and a clip passed directly is refused as well, which
    // gives the two log entries below.
    EXPECT_FALSE(SoundManager::PlaySound("S17")->IsValid);
    EXPECT_FALSE(SoundManager::PlaySound(MakeClip("Other", 1.0f))->IsValid);
    EXPECT_EQ(world.log().CountWith(LogType::Log, {"Too much sounds"}), 2);
    EXPECT_EQ(world.manager().Sounds().size(), 17u);
}

TEST(SoundPlaybackTest, RefusedRequests) {
    SoundWorld world;
    SoundPtr empty = SoundManager::PlaySound("");
    EXPECT_FALSE(empty->IsValid);
    EXPECT_EQ(world.log().CountWith(LogType::Log, {"Sound null or empty"}), 1);
    // The two refusals differ: an empty name yields a handle that is not valid, a null clip yields
    // a null pointer. Callers that pass clips must check the result before chaining operations on
    // it.
    EXPECT_EQ(SoundManager::PlaySound(std::shared_ptr<engine::AudioClip>()), nullptr);
    EXPECT_EQ(SoundManager::PlaySoundUI(std::shared_ptr<engine::AudioClip>()), nullptr);

    // A refused sound ignores its operations, but keeps its own volume and node.
    engine::SceneObject* node = world.scene().CreateObject("Node");
    empty->SetVolume(0.4f).SetLooped(true).Set3D(true).AttachToObject(&node->GetTransform()).Stop();
    EXPECT_EQ(empty->GetVolume(), 0.4f);
    EXPECT_TRUE(empty->IsAttachedToTransform);
    EXPECT_EQ(empty->Attach.Get(), &node->GetTransform());
    EXPECT_TRUE(world.manager().Sounds().empty());
}

// Finished effects leave one per frame, first in the list first, with their objects.
TEST(SoundPlaybackTest, FinishedEffectsAreRemovedOnePerFrame) {
    SoundWorld world;
    // The short clip ends within a single step, while the long one outlasts the whole test.
    world.RegisterPreloaded({MakeClip("Short", 0.005f), MakeClip("Long", 5.0f)});
    SoundPtr a = SoundManager::PlaySound("Short");
    SoundPtr longOne = SoundManager::PlaySound("Long");
    SoundPtr b = SoundManager::PlaySound("Short");
    SoundPtr c = SoundManager::PlaySoundUI("Short");
    world.Step(); // the clips play through in the audio step
    // The source still exists here although it has ended; the manager takes the sound out only in
    // a later step.
    EXPECT_FALSE(a->Source->IsPlaying());

    std::vector<std::size_t> counts;
    std::vector<std::string> left; // which of the finished ones are still there
    for (int i = 0; i < 4; ++i) {
        // The list starts as a, Long, b, c. The steps remove a, then b, then c, passing over Long,
        // so the counts run 3, 2, 1 and stay at 1.
        world.Step();
        counts.push_back(world.manager().Sounds().size());
        left.push_back(std::string(a->IsValid ? "a" : "") + (b->IsValid ? "b" : "") +
                       (c->IsValid ? "c" : ""));
    }
    EXPECT_EQ(counts, (std::vector<std::size_t>{3, 2, 1, 1}));
    EXPECT_EQ(left, (std::vector<std::string>{"bc", "c", "", ""}));
    EXPECT_FALSE(a->IsValid);
    EXPECT_FALSE(b->IsValid);
    EXPECT_FALSE(c->IsValid);
    EXPECT_FALSE(a->Source) << "its object is gone";
    EXPECT_EQ(world.manager().Sounds().front(), longOne);
    // The remaining child is the object of the long sound, so the finished ones left no objects
    // behind.
    EXPECT_EQ(world.manager().Owner().GetTransform().ChildCount(), 1u);
}

// With automatic pausing, a time scale below 0.1 holds the listener: pausable effects keep
// their place and stay; effects that ignore the pause and the music go on.
TEST(SoundPlaybackTest, ASlowedGameHoldsOnlyThePausableSounds) {
    SoundWorld world;
    // Step is shorter than the one second stepped below, so it would end if it were not held;
    // Click and Theme are long enough to keep playing.
    world.RegisterPreloaded({MakeClip("Step", 0.5f), MakeClip("Click", 3.0f)});
    world.AddMusicFile("Theme", 4.0f);
    SoundManager::PlayMusic("Theme");
    SoundPtr pausable = SoundManager::PlaySound("Step");
    SoundPtr ui = SoundManager::PlaySoundUI("Click");
    world.Step();

    world.SetTimeScale(0.05f);
    world.Step();
    ASSERT_TRUE(engine::AudioListener::IsPaused());
    // Taken after the listener has paused, so the held position can be compared exactly.
    const float held = pausable->Source->Time();
    const float uiBefore = ui->Source->Time();
    const float musicBefore = world.manager().Music()->Source->Time();
    const float volumeBefore = world.manager().Music()->Source->volume;

    // These are real seconds: at a scale of 0.05 the UI sound and the music still advance by more
    // than 0.9.
    world.StepSeconds(1.0); // longer than the pausable clip
    ASSERT_TRUE(pausable->IsValid) << "a held sound is not finished";
    EXPECT_EQ(pausable->Source->Time(), held);
    EXPECT_TRUE(pausable->Source->IsHeld());
    EXPECT_GT(ui->Source->Time(), uiBefore + 0.9f);
    EXPECT_GT(world.manager().Music()->Source->Time(), musicBefore + 0.9f);
    EXPECT_GT(world.manager().Music()->Source->volume, volumeBefore) << "the fade goes on";

    world.SetTimeScale(1.0f);
    world.Step();
    EXPECT_FALSE(engine::AudioListener::IsPaused());
    // At most half a second of the clip is left, so one second is enough for it to end and be
    // removed.
    world.StepSeconds(1.0);
    EXPECT_FALSE(pausable->IsValid) << "played out once released";
}

// Pausing by hand is for games that turn automatic pausing off.
TEST(SoundPlaybackTest, PauseByHandOnlyWithoutAutoPause) {
    for (bool autoPause : {true, false}) {
        SCOPED_TRACE(autoPause);
        SoundWorld world;
        // Set before the first SoundManager call, because the service makes itself then and works
        // from a copy of the settings.
        world.RegisterSettings()->AutoPause = autoPause;
        SoundManager::Pause();
        EXPECT_EQ(engine::AudioListener::IsPaused(), !autoPause);
        world.Step();
        // A frame at normal time scale must not lift a pause made by hand, nor bring one in when
        // automatic pausing is on.
        EXPECT_EQ(engine::AudioListener::IsPaused(), !autoPause);
        SoundManager::UnPause();
        EXPECT_FALSE(engine::AudioListener::IsPaused());
    }
}

// Effects that are not preloaded load one at a time; the others wait for the slot.
TEST(SoundPlaybackTest, LoadsTakeTurnsThroughTheLoadingSlot) {
    SoundWorld world;
    world.AddEffectFile("A", 1.0f);
    world.AddEffectFile("B", 1.0f);
    SoundPtr a = SoundManager::PlaySound("A");
    SoundPtr b = SoundManager::PlaySound("B");
    // Both count as loading from the start, but only the holder of the slot has IsPossessedLoading
    // set. A asked first, so B waits.
    EXPECT_TRUE(a->IsLoading && a->IsPossessedLoading);
    EXPECT_TRUE(b->IsLoading && !b->IsPossessedLoading);
    EXPECT_TRUE(world.manager().IfLoadingInProgress());

    int aDone = 0, bDone = 0;
    // The frame limit ends the loop if a load never finishes; the asserts after it then fail,
    // since a frame number of 0 means not done.
    for (int frame = 1; frame <= 30 && b->IsLoading; ++frame) {
        world.Step();
        if (a->IsLoading) {
            EXPECT_FALSE(b->IsPossessedLoading) << frame;
        }
        if (!aDone && !a->IsLoading)
            aDone = frame;
        if (!bDone && !b->IsLoading)
            bDone = frame;
    }
    ASSERT_GT(aDone, 0);
    // Strictly later: B may not finish in the same frame as A, since it gets the slot only after A
    // has let go.
    ASSERT_GT(bDone, aDone);
    EXPECT_TRUE(Playing(a));
    EXPECT_TRUE(Playing(b));
    EXPECT_EQ(a->Source->clip->Name(), "A");
    EXPECT_FALSE(world.manager().IfLoadingInProgress());
}

// A failed load ends the loading state and logs the name; one more step then removes the sound.
// The slot must be free again, or later loads would wait for good.
TEST(SoundPlaybackTest, AMissingClipIsReportedAndItsSoundRemoved) {
    SoundWorld world;
    SoundPtr sound = SoundManager::PlaySound("Nope");
    for (int frame = 0; frame < 10 && sound->IsLoading; ++frame)
        world.Step();
    ASSERT_FALSE(sound->IsLoading);
    EXPECT_EQ(world.log().CountWith(LogType::Log, {"Sound not loaded: Nope"}), 1);
    world.Step();
    EXPECT_FALSE(sound->IsValid);
    EXPECT_TRUE(world.manager().Sounds().empty());
    EXPECT_FALSE(world.manager().IfLoadingInProgress());
}

// Stopping a sound that holds the slot gives the slot to the next one.
TEST(SoundPlaybackTest, StoppingALoadingSoundFreesTheSlot) {
    SoundWorld world;
    world.AddEffectFile("A", 1.0f);
    world.AddEffectFile("B", 1.0f);
    SoundPtr a = SoundManager::PlaySound("A");
    SoundPtr b = SoundManager::PlaySound("B");
    // Stopped before any step, so the load is still pending and the slot has to be given back by
    // Stop itself.
    a->Stop();
    EXPECT_FALSE(a->IsLoading);
    EXPECT_FALSE(a->IsPossessedLoading);
    // False although B is still waiting: this reports whether the slot is held, not whether sounds
    // are queued for it.
    EXPECT_FALSE(world.manager().IfLoadingInProgress());

    for (int frame = 0; frame < 30 && b->IsLoading; ++frame)
        world.Step();
    EXPECT_TRUE(Playing(b));
    EXPECT_FALSE(a->IsValid) << "the stopped sound was removed";
    // A stopped load is not a failed one, so no message about a sound that was not loaded may
    // appear.
    EXPECT_EQ(world.log().Count(LogType::Log), 0);
}

TEST(SoundPlaybackTest, AClipFromABundleLoadsByItsPlainName) {
    SoundWorld world;
    // The file lies in the bundle's own folder, and the play call names only the clip and the
    // bundle.
    WriteWav(world.contentRoot() / "Bundles" / "Extra" / "Boom.wav", 1.0f);
    SoundPtr boom = SoundManager::PlaySoundUI("Boom", engine::AudioBundle("Bundles/Extra"));
    EXPECT_TRUE(boom->IsLoading);
    // The choice to ignore the pause is already on the source while the clip is still loading.
    EXPECT_TRUE(boom->Source->ignoreListenerPause);
    for (int frame = 0; frame < 10 && boom->IsLoading; ++frame)
        world.Step();
    EXPECT_TRUE(Playing(boom));
}

// A preloaded effect plays at once; forgetting it sends the next play to the loader.
TEST(SoundPlaybackTest, PreloadAndUnload) {
    SoundWorld world;
    world.AddEffectFile("Tap", 1.0f);
    // No step follows, so the clip must be ready when LoadSound returns. A name without a file is
    // simply not marked as preloaded.
    SoundManager::LoadSound("Tap");
    SoundManager::LoadSound("Missing");
    EXPECT_TRUE(world.manager().IfPreloaded("Tap"));
    EXPECT_FALSE(world.manager().IfPreloaded("Missing"));
    EXPECT_TRUE(Playing(SoundManager::PlaySound("Tap")));

    SoundManager::UnloadSound("Tap", false);
    EXPECT_FALSE(world.manager().IfPreloaded("Tap"));
    // The file is still there, so the sound is accepted and goes through loading instead of
    // playing at once.
    EXPECT_TRUE(SoundManager::PlaySound("Tap")->IsLoading);
}

// A delayed effect counts game time when pausable and real time otherwise.
TEST(SoundPlaybackTest, DelayedEffectsFollowTheirClock) {
    for (bool pausable : {true, false}) {
        SCOPED_TRACE(pausable);
        SoundWorld world;
        world.RegisterPreloaded({MakeClip("Tap", 2.0f)});
        // At half speed the 0.5 delay takes 1 second of real time for the pausable effect. After
        // 0.4 real seconds neither has started; after 0.6 only the real-time one has, as game time
        // is at 0.3; after 1.1 game time is 0.55 and both have.
        world.SetTimeScale(0.5f);
        SoundManager::PlaySoundWithDelay("Tap", 0.5f, pausable);
        world.StepSeconds(0.4);
        EXPECT_TRUE(world.manager().Sounds().empty());
        world.StepSeconds(0.2);
        EXPECT_EQ(world.manager().Sounds().size(), pausable ? 0u : 1u);
        world.StepSeconds(0.5);
        // Exactly one also shows that the real-time effect, started earlier, did not play a second
        // time.
        ASSERT_EQ(world.manager().Sounds().size(), 1u);
        EXPECT_EQ(world.manager().Sounds()[0]->Source->ignoreListenerPause, !pausable);
    }
}

// Volume, mute and correction reach every effect source, each scaled by its own volume.
TEST(SoundPlaybackTest, VolumeAndMuteReachEveryEffect) {
    SoundWorld world;
    // Source volume is the sound's own volume times the sound volume times this correction: 1 x 1
    // x 0.5 gives 0.5 for a, and 0.5 x 1 x 0.5 gives 0.25 for b.
    world.RegisterPreloaded({MakeClip("Tap", 2.0f)})->SoundVolumeCorrection = 0.5f;
    SoundPtr a = SoundManager::PlaySound("Tap");
    SoundPtr b = SoundManager::PlaySound("Tap");
    EXPECT_FLOAT_EQ(a->Source->volume, 0.5f);
    b->SetVolume(0.5f);
    EXPECT_FLOAT_EQ(b->Source->volume, 0.25f);

    // The new setting reaches sounds already playing and keeps their own volumes: 0.8 x 0.5 is 0.4
    // for a, and half of that is 0.2 for b.
    SoundManager::SetSoundVolume(0.8f);
    EXPECT_FLOAT_EQ(a->Source->volume, 0.4f);
    EXPECT_FLOAT_EQ(b->Source->volume, 0.2f);

    SoundManager::SetSoundMuted(true);
    EXPECT_TRUE(a->Source->mute && b->Source->mute);
    // A sound started while muted must begin muted too, not only those that were playing at the
    // switch.
    EXPECT_TRUE(SoundManager::PlaySound("Tap")->Source->mute);
    EXPECT_EQ(a->Source->EffectiveVolume(), 0.0f);
}

TEST(SoundPlaybackTest, SoundOperationsReachTheirSource) {
    SoundWorld world;
    world.RegisterPreloaded({MakeClip("Tap", 2.0f)});
    engine::SceneObject* node = world.scene().CreateObject("Node");
    node->GetTransform().SetPosition({1, 2, 3});
    SoundPtr sound = SoundManager::PlaySound("Tap");
    sound->SetLooped(true).Set3D(true).SetPausable(false).AttachToObject(&node->GetTransform());
    // The reference is good only while the sound's object exists. The last check therefore comes
    // right after Stop, with no step in which the manager could remove it.
    engine::AudioSource& source = *sound->Source;
    EXPECT_TRUE(source.loop);
    EXPECT_EQ(source.spatialBlend, 1.0f);
    EXPECT_TRUE(source.ignoreListenerPause);
    // Attaching moves the source at once, without a step; later moves of the node are picked up in
    // the next step.
    EXPECT_EQ(source.GetTransform().Position(), (engine::Vec3{1, 2, 3}));

    node->GetTransform().SetPosition({4, 5, 6});
    world.Step();
    EXPECT_EQ(source.GetTransform().Position(), (engine::Vec3{4, 5, 6})) << "follows its node";
    // Losing the node neither stops nor moves the sound: it stays at the last position it
    // followed.
    world.scene().DestroyImmediate(node);
    world.Step();
    EXPECT_EQ(source.GetTransform().Position(), (engine::Vec3{4, 5, 6}));

    sound->Set3D(false).SetPosition({7, 8, 9});
    EXPECT_EQ(source.spatialBlend, 0.0f);
    EXPECT_EQ(source.GetTransform().Position(), (engine::Vec3{7, 8, 9}));
    sound->Stop();
    EXPECT_FALSE(source.IsPlaying());
}

TEST(SoundPlaybackTest, StopAllPausableSoundsSparesTheOthers) {
    SoundWorld world;
    world.AddEffectFile("Late", 1.0f);
    world.RegisterPreloaded({MakeClip("Tap", 2.0f)});
    SoundPtr pausable = SoundManager::PlaySound("Tap");
    SoundPtr ui = SoundManager::PlaySoundUI("Tap");
    // Not preloaded, so it is still loading when everything pausable is stopped; its load must be
    // dropped and the slot freed.
    SoundPtr loading = SoundManager::PlaySound("Late");
    SoundManager::StopAllPausableSounds();
    EXPECT_FALSE(pausable->Source->IsPlaying());
    EXPECT_TRUE(Playing(ui));
    EXPECT_FALSE(loading->IsLoading);
    EXPECT_FALSE(world.manager().IfLoadingInProgress());
    // Removal takes one sound per frame and two have to go, so three steps are enough to leave
    // only the UI sound.
    world.Step(3);
    EXPECT_EQ(world.manager().Sounds(), std::vector<SoundPtr>{ui});
}

} // namespace
} // namespace game::testing
