/*
 * Drives the music buttons, slider initialisers and restart buttons in a small scene and compares
 * their effect with what SoundManager reports. Each test or table row builds its own SoundWorld,
 * sets the volumes it starts from, adds the component with its objects, then steps frames and
 * presses. Button effects on volumes and visibility are checked right after the press, while
 * restarts are given frames to take place. The restart cases also register a scene builder and
 * count its runs, which tells a reload from a restart in place.
 */
#include "engine/runtime/SceneRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "game/core/ButtonRestart.h"
#include "game/core/ButtonSoftRestart.h"
#include "game/core/Stage.h"
#include "game/ui/MusicButtons.h"
#include "game/ui/MusicSliderInit.h"
#include "game/ui/SoundSliderInit.h"
#include "tests/game/sound/SoundWorld.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace game::testing {
namespace {

using engine::LogType;

// The music buttons show the music volume and switch music and sounds together.
TEST(SoundControlsTest, MusicButtonsFollowTheMusicVolumeAndSwitchBoth) {
    // One row: the starting music volume, which objects show at that volume, the button pressed
    // first, and the value both volumes must hold afterwards. The second press must give the
    // opposite value, so only 0 and 1 fit in after.
    struct Case {
        float volume;
        bool onShown, offShown;
        bool pressOn; // which button is pressed afterwards
        float after;
    };
    // At 0.5 both objects are visible, as neither end of the range is reached; pressing the on
    // button then takes both volumes to 0.
    const Case cases[] = {
        {1.0f, true, false, true, 0.0f},
        {0.0f, false, true, false, 1.0f},
        {0.5f, true, true, true, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.volume);
        SoundWorld world;
        SoundManager::SetMusicVolume(c.volume);
        // Neither 0 nor 1, so the later sound volume check can pass only if the press wrote it. It
        // also shows that visibility follows the music alone: at music 0 the on object is hidden
        // although sounds are at 0.5.
        SoundManager::SetSoundVolume(0.5f);
        engine::SceneObject* on = world.scene().CreateObject("On");
        engine::SceneObject* off = world.scene().CreateObject("Off");
        auto* onButton = on->AddComponent<engine::Button>();
        auto* offButton = off->AddComponent<engine::Button>();
        world.Make<MusicButtons>("MusicButtons", [&](MusicButtons& b) {
            b._buttonOn = on;
            b._buttonOff = off;
        });
        world.Step();
        EXPECT_EQ(on->ActiveSelf(), c.onShown);
        EXPECT_EQ(off->ActiveSelf(), c.offShown);

        // No frame is stepped between the press and the checks, so volumes and visibility must
        // change within the click itself.
        ASSERT_TRUE(c.pressOn ? onButton->Click() : offButton->Click());
        EXPECT_EQ(SoundManager::GetMusicVolume(), c.after);
        EXPECT_EQ(SoundManager::GetSoundVolume(), c.after);
        EXPECT_EQ(on->ActiveSelf(), c.after > 0);
        EXPECT_EQ(off->ActiveSelf(), c.after == 0);

        // And back with the other one.
        ASSERT_TRUE(c.pressOn ? offButton->Click() : onButton->Click());
        // With after at 0 this expects 1, and with after at 1 it expects 0. Both numbers are exact
        // as floats, so plain equality works.
        EXPECT_EQ(SoundManager::GetMusicVolume(), 1.0f - c.after);
        EXPECT_EQ(SoundManager::GetSoundVolume(), 1.0f - c.after);
        EXPECT_EQ(on->ActiveSelf(), c.after == 0);
        EXPECT_EQ(off->ActiveSelf(), c.after > 0);
    }
}

// Button objects without a button, or none at all, leave the switch to scene bindings.
TEST(SoundControlsTest, MusicButtonsWithoutButtonsStillShowTheState) {
    SoundWorld world;
    engine::SceneObject* on = world.scene().CreateObject("On");
    // The off object stays unset and the on object has no Button, so the handler is called
    // directly below, as a scene binding would do.
    auto* buttons =
        world.Make<MusicButtons>("MusicButtons", [&](MusicButtons& b) { b._buttonOn = on; });
    world.Step();
    EXPECT_TRUE(on->ActiveSelf());
    buttons->ButtonOnClick();
    EXPECT_FALSE(on->ActiveSelf());
    EXPECT_EQ(SoundManager::GetSoundVolume(), 0.0f);
    EXPECT_EQ(world.log().Count(LogType::Exception), 0);
}

// Each slider is set once to its volume; the change is announced to the slider's listeners.
TEST(SoundControlsTest, SlidersStartAtTheirVolumes) {
    SoundWorld world;
    SoundManager::SetMusicVolume(0.25f);
    SoundManager::SetSoundVolume(0.75f);
    std::vector<float> heard;
    // The tag argument only carries the initialiser's type; its value is not used.
    auto makeSlider = [&](const char* name, auto tag) {
        using Init = decltype(tag);
        engine::SceneObject* object = world.scene().CreateObject(name);
        // The object stays inactive while it is put together and the listener goes on before the
        // initialiser, so the first value set is heard.
        object->SetActive(false);
        auto* slider = object->AddComponent<engine::Slider>();
        slider->onValueChanged.AddListener([&](float v) { heard.push_back(v); });
        object->AddComponent<Init>();
        object->SetActive(true);
        return slider;
    };
    engine::Slider* music = makeSlider("Music", MusicSliderInit{});
    engine::Slider* sound = makeSlider("Sound", SoundSliderInit{});
    world.Step();
    EXPECT_EQ(music->Value(), 0.25f);
    EXPECT_EQ(sound->Value(), 0.75f);
    // Exactly two entries, in creation order, mean that each slider announced its value once.
    EXPECT_EQ(heard, (std::vector<float>{0.25f, 0.75f}));

    SoundManager::SetMusicVolume(1.0f);
    world.Step();
    EXPECT_EQ(music->Value(), 0.25f) << "read once";
}

// The single warning has to name both the component and its object, so that the faulty object can
// be found in a scene.
TEST(SoundControlsTest, ASliderInitWithoutASliderSaysSo) {
    SoundWorld world;
    world.Make<MusicSliderInit>("Lonely");
    world.Step();
    EXPECT_EQ(world.log().CountWith(LogType::Warning, {"MusicSliderInit", "Lonely", "no slider"}),
              1);
}

// The restart buttons sound "Tap" when pressed, then restart: the full one reloads the scene
// (the sound carries on through the reload), the soft one abandons the run in place. Their
// Click, for scene bindings, restarts the same way without the sound.
TEST(SoundControlsTest, RestartButtonsPlayTapThenRestart) {
    // The two button components are different types, so each row wraps adding and clicking in
    // functions that take the object.
    struct Case {
        const char* name;
        bool reloads;
        std::function<void(engine::SceneObject&)> add;
        std::function<void(engine::SceneObject&)> click;
    };
    const Case cases[] = {
        {"restart", true, [](engine::SceneObject& o) { o.AddComponent<ButtonRestart>(); },
         [](engine::SceneObject& o) { o.GetComponent<ButtonRestart>()->Click(); }},
        {"soft restart", false, [](engine::SceneObject& o) { o.AddComponent<ButtonSoftRestart>(); },
         [](engine::SceneObject& o) { o.GetComponent<ButtonSoftRestart>()->Click(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SoundWorld world;
        world.RegisterPreloaded({MakeClip("Tap", 1.0f)});
        int builds = 0;
        // The builder counts its runs through a reference to builds, a local of this loop pass,
        // and is therefore cleared at the end of the pass.
        engine::SceneRegistry::Register("Controls", [&](engine::Scene& scene) {
            ++builds;
            scene.CreateObject("Stage")->AddComponent<Stage>();
            engine::SceneObject* object = scene.CreateObject("Control");
            object->AddComponent<engine::Button>();
            c.add(*object);
        });
        world.runtime().LoadScene("Controls");
        world.Step();
        ASSERT_EQ(builds, 1);
        // A reload is seen by the build count: 2 after the press, 3 after Click. A soft restart
        // must leave the count at 1 and the stage in Lose. Call it once per restart, because it
        // also puts the stage back to Game.
        auto restarted = [&](int expectedBuilds) {
            if (c.reloads)
                return builds == expectedBuilds;
            Stage* stage = Stage::Instance.Get();
            const bool lost = stage && stage->State() == StageState::Lose;
            if (stage)
                stage->SetState(StageState::Game); // ready for the next press
            return builds == 1 && lost;
        };
        Stage::Instance->SetState(StageState::Game);

        ASSERT_TRUE(world.scene().FindComponent<engine::Button>()->Click());
        ASSERT_EQ(world.manager().Sounds().size(), 1u);
        // Holding the pointer lets the test check the same sound after the scene has been rebuilt.
        SoundManager::SoundPtr tap = world.manager().Sounds()[0];
        EXPECT_EQ(tap->Name, "Tap");
        EXPECT_FALSE(tap->Source->ignoreListenerPause) << "pausable";
        world.Step(2);
        EXPECT_TRUE(restarted(2));
        EXPECT_TRUE(tap->IsValid && tap->Source->IsPlaying());

        // Looked up again because a reload has replaced the object that was pressed before.
        c.click(*world.scene().Find("Control"));
        world.Step();
        EXPECT_TRUE(restarted(3));
        EXPECT_EQ(world.manager().Sounds().size(), 1u) << "Click is silent";
        EXPECT_EQ(world.log().Count(LogType::Exception), 0);
        engine::SceneRegistry::Clear();
    }
}

} // namespace
} // namespace game::testing
