#include "engine/audio/AudioClips.h"
#include "engine/runtime/SceneRegistry.h"
#include "engine/store/KeyValueStore.h"
#include "tests/game/sound/SoundWorld.h"

#include <gtest/gtest.h>

namespace game::testing {
namespace {

using engine::LogType;

// The service makes itself on first use, on a root of its own that a scene reload keeps.
TEST(SoundManagerTest, CreatesItselfOnceAndSurvivesASceneReload) {
    SoundWorld world;
    engine::SceneRegistry::Register("Empty",
                                    [](engine::Scene& scene) { scene.CreateObject("Thing"); });

    SoundManager* first = SoundManager::Instance();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->Owner().Name(), "SoundManager (singleton)");
    EXPECT_EQ(first->GetTransform().Parent(), nullptr);
    EXPECT_EQ(SoundManager::Instance(), first);
    EXPECT_EQ(
        world.log().CountWith(LogType::Warning, {"SoundManagerSettings not founded resources. "
                                                 "Using default settings"}),
        1);

    world.runtime().LoadScene("Empty");
    world.Step();
    EXPECT_EQ(SoundManager::Instance(), first);
    EXPECT_EQ(world.scene().FindComponents<SoundManager>().size(), 1u);
    EXPECT_TRUE(SoundManager::IsValid());
    engine::SceneRegistry::Clear();
}

// A second service placed in a scene (say, one that is reloaded) goes away at once and leaves
// the first one working.
TEST(SoundManagerTest, ADuplicateIsDestroyedAndDoesNotEndTheService) {
    SoundWorld world;
    SoundManager* service = SoundManager::Instance();
    engine::SceneObject* holder = world.scene().CreateObject("Holder");
    engine::SceneObject* extra = world.scene().CreateObject("Extra", &holder->GetTransform());
    extra->AddComponent<SoundManager>();
    world.Step();

    EXPECT_EQ(world.scene().FindComponents<SoundManager>().size(), 1u);
    EXPECT_EQ(holder->GetTransform().ChildCount(), 0u);
    EXPECT_TRUE(SoundManager::IsValid());
    EXPECT_EQ(SoundManager::Instance(), service);
}

// A service placed under another object still becomes its own root, so it survives reloads.
TEST(SoundManagerTest, AServicePlacedInTheSceneStandsOnItsOwnRoot) {
    SoundWorld world;
    engine::SceneObject* holder = world.scene().CreateObject("Holder");
    engine::SceneObject* object = world.scene().CreateObject("Audio", &holder->GetTransform());
    auto* placed = object->AddComponent<SoundManager>();
    EXPECT_EQ(SoundManager::Instance(), placed);
    EXPECT_EQ(object->GetTransform().Parent(), nullptr);
    EXPECT_TRUE(object->SurvivesReload());
}

// Once the service is destroyed (the application quits), nothing makes a new one, and every
// operation quietly does nothing.
TEST(SoundManagerTest, AfterTheServiceIsDestroyedInstanceIsNone) {
    SoundWorld world;
    SoundManager* service = SoundManager::Instance();
    world.scene().DestroyImmediate(&service->Owner());
    world.log().Clear();

    EXPECT_FALSE(SoundManager::IsValid());
    EXPECT_EQ(SoundManager::Instance(), nullptr);
    EXPECT_EQ(world.log().CountWith(LogType::Warning,
                                    {"[Singleton] Instance 'SoundManager' already destroyed on "
                                     "application quit. Won't create again - returning null."}),
              1);

    auto sound = SoundManager::PlaySound("Tap");
    ASSERT_NE(sound, nullptr);
    EXPECT_FALSE(sound->IsValid);
    sound->SetVolume(0.5f).Stop();
    SoundManager::PlayMusic("Theme");
    SoundManager::SetMusicVolume(0.2f);
    world.Step();
    EXPECT_EQ(SoundManager::GetMusicVolume(), 1.0f) << "nothing was saved";
    EXPECT_EQ(world.scene().FindComponent<SoundManager>(), nullptr);
    EXPECT_EQ(world.log().Count(LogType::Exception), 0);
}

TEST(SoundManagerTest, WithNoSavedValuesVolumesAreFullAndNothingIsMuted) {
    SoundWorld world;
    EXPECT_EQ(SoundManager::GetMusicVolume(), 1.0f);
    EXPECT_EQ(SoundManager::GetSoundVolume(), 1.0f);
    EXPECT_FALSE(SoundManager::GetMusicMuted());
    EXPECT_FALSE(SoundManager::GetSoundMuted());
}

// The volumes and switches are written to the store at once and read back by the next run's
// service.
TEST(SoundManagerTest, VolumesAndSwitchesPersistToTheNextService) {
    SoundWorld world;
    SoundManager::SetMusicVolume(0.25f);
    engine::KeyValueStore& store = engine::KeyValueStore::Global();
    for (const char* key : {"SM_MusicVolume", "SM_SoundVolume", "SM_MusicMute", "SM_SoundMute"})
        EXPECT_TRUE(store.HasKey(key)) << "saving writes all four: " << key;
    SoundManager::SetSoundVolume(0.75f);
    SoundManager::SetMusicMuted(true);
    EXPECT_EQ(store.GetInt("SM_MusicMute"), 1);
    EXPECT_EQ(store.GetInt("SM_SoundMute"), 0);

    world.scene().DestroyImmediate(&SoundManager::Instance()->Owner());
    SoundManager::ResetForTests();
    EXPECT_EQ(SoundManager::GetMusicVolume(), 0.25f);
    EXPECT_EQ(SoundManager::GetSoundVolume(), 0.75f);
    EXPECT_TRUE(SoundManager::GetMusicMuted());
    EXPECT_FALSE(SoundManager::GetSoundMuted());
}

// What a hand-edited store may hold: a mute counts only as exactly 1, a volume is kept to 0..1.
TEST(SoundManagerTest, SavedValuesAreReadSafely) {
    struct Case {
        int mute;
        float volume;
        bool muted;
        float read;
    };
    const Case cases[] = {{1, 0.5f, true, 0.5f}, {2, 7.0f, false, 1.0f}, {-1, -3.0f, false, 0.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mute);
        SoundWorld world;
        engine::KeyValueStore& store = engine::KeyValueStore::Global();
        store.SetInt("SM_SoundMute", c.mute);
        store.SetFloat("SM_SoundVolume", c.volume);
        EXPECT_EQ(SoundManager::GetSoundMuted(), c.muted);
        EXPECT_EQ(SoundManager::GetSoundVolume(), c.read);
    }
}

// The designer asset is copied: the player's volumes stay out of it.
TEST(SoundManagerTest, UsesTheRegisteredSettingsWithoutChangingThem) {
    SoundWorld world;
    auto asset = world.RegisterSettings();
    asset->MusicFadeTime = 0.5f;
    asset->AutoPause = false;
    SoundManager::SetSoundVolume(0.3f);
    EXPECT_EQ(world.manager().Settings().MusicFadeTime, 0.5f);
    EXPECT_FALSE(world.manager().Settings().AutoPause);
    EXPECT_EQ(asset->_volumeSound, 1.0f);
    EXPECT_EQ(world.log().Count(LogType::Warning), 0);
}

// The effect the restart buttons play and the scene's music ship with the game.
TEST(SoundManagerTest, TheShippedSoundsLoad) {
    SoundWorld world;
    engine::Resources::SetContentRoot(PB_SOURCE_CONTENT_DIR);
    for (const char* path : {"Sounds/Sounds/Tap", "Sounds/Music/Theme"}) {
        auto clip = engine::AudioClips::Load(path);
        ASSERT_NE(clip, nullptr) << path;
        EXPECT_GT(clip->Length(), 0.0f) << path;
    }
}

} // namespace
} // namespace game::testing
