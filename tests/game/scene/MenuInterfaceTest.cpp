// The game's interface as a player meets it: every control a finger presses is a finger wide on
// every phone shape, upright and sideways; nothing overlaps or leaves the screen; every text
// reads against whatever is behind it; the sound sliders follow the sound switch; and the
// testers' console is there only when asked for.

#include "engine/core/Screen.h"
#include "engine/draw/DrawList.h"
#include "engine/input/Key.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutFrame.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"
#include "game/autoplay/ScreenProbe.h"
#include "game/core/GameController.h"
#include "game/core/GameSave.h"
#include "game/core/Stage.h"
#include "game/debug/AdvancedConsole.h"
#include "game/debug/AdvancedConsoleButton.h"
#include "game/scene/ConsoleBuild.h"
#include "game/sound/SoundManager.h"
#include "tests/support/GameSceneWorld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

namespace game {
namespace {

// A screen in CSS pixels and its device pixel ratio: the browser's canvas buffer, and so the
// game's screen, is their product.
struct Shape {
    const char* what;
    int cssWidth, cssHeight;
    int ratio;
};

const Shape kShapes[] = {
    {"phone 9:16 upright", 360, 640, 2},   {"phone 9:20 upright", 360, 800, 3},
    {"phone upright", 390, 844, 3},        {"large phone upright", 430, 932, 3},
    {"phone 9:21 upright", 360, 840, 3},   {"phone 9:16 sideways", 640, 360, 2},
    {"phone 9:20 sideways", 800, 360, 3},  {"phone sideways", 844, 390, 3},
    {"large phone sideways", 932, 430, 3}, {"tablet 3:4 upright", 768, 1024, 2},
    {"tablet sideways", 1024, 768, 2},     {"desktop window upright", 540, 960, 1},
    {"desktop window 16:9", 1280, 720, 1}, {"square window", 800, 800, 1},
};

// A finger's size: 44 CSS px (44 points).
constexpr float kFingerCss = 44;

// The text elements laid over the world that must stay clear of the controls.
const char* const kTexts[] = {"Title", "LevelCaption", "KingdomTitle", "ProgressBar",
                              "TutorialHint"};

bool Overlap(const engine::Rect& a, const engine::Rect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height &&
           b.y < a.y + a.height;
}

bool Inside(const engine::Rect& r, float width, float height) {
    constexpr float kEpsilon = 0.5f;
    return r.x >= -kEpsilon && r.y >= -kEpsilon && r.x + r.width <= width + kEpsilon &&
           r.y + r.height <= height + kEpsilon;
}

// WCAG 2 relative luminance of an sRGB colour and the contrast ratio of two.
float Luminance(engine::Color c) {
    auto linear = [](float v) {
        return v <= 0.04045f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f);
    };
    return 0.2126f * linear(c.r) + 0.7152f * linear(c.g) + 0.0722f * linear(c.b);
}

float Contrast(engine::Color a, engine::Color b) {
    const float la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

// `over` blended onto `behind` as the renderer blends: in the framebuffer's sRGB values.
engine::Color Blend(engine::Color over, engine::Color behind) {
    const float a = over.a;
    return {over.r * a + behind.r * (1 - a), over.g * a + behind.g * (1 - a),
            over.b * a + behind.b * (1 - a), 1};
}

// The least contrast of `text` against `backing` laid over anything from black to white.
float WorstContrast(engine::Color text, engine::Color backing) {
    return std::min(Contrast(text, Blend(backing, engine::Color::White())),
                    Contrast(text, Blend(backing, engine::Color::Black())));
}

class MenuInterfaceTest : public ::testing::Test {
protected:
    ~MenuInterfaceTest() override { engine::Screen::SetSize(1080, 1920); }

    void Start(int crowns = 0) {
        GameSave::SetCrowns(crowns);
        world.AddShippedLevel("Tutorial1");
        world.Start();
        world.StepSeconds(1);
    }

    ScreenProbe::View Look() { return ScreenProbe::Look(world.scene()); }

    void Tap(const std::string& name) {
        const ScreenProbe::View view = Look();
        auto it = std::find_if(view.buttons.begin(), view.buttons.end(),
                               [&](const ScreenProbe::Button& b) { return b.name == name; });
        ASSERT_NE(it, view.buttons.end()) << name << " is not on screen";
        world.pointer.Press(it->centre);
        world.Step();
        world.pointer.Release(it->centre);
        world.Step();
    }

    engine::Transform& Track(const char* slider) {
        return *world.Object(slider).GetTransform().Find("Track");
    }

    // An interface element by name, switched on or off.
    engine::SceneObject& Element(const std::string& name) {
        for (engine::UiRect* rect : world.scene().FindComponents<engine::UiRect>(true))
            if (rect->Owner().Name() == name)
                return rect->Owner();
        throw std::runtime_error("no element \"" + name + "\"");
    }

    engine::Rect RectOf(const std::string& name) {
        return engine::LayoutFrame::Of(Element(name).GetTransform()).ScreenRect();
    }

    // At every shape: the buttons a tap would press now (at least `expected` of them), each a
    // finger wide, on screen and clear of one another and of the texts shown now.
    void CheckEveryShape(const std::vector<std::string>& expected) {
        for (const Shape& shape : kShapes) {
            SCOPED_TRACE(shape.what);
            const float ratio = static_cast<float>(shape.ratio);
            engine::Screen::SetSize(shape.cssWidth * shape.ratio, shape.cssHeight * shape.ratio);
            world.Step();
            const ScreenProbe::View view = Look();
            for (const std::string& name : expected)
                EXPECT_TRUE(
                    std::any_of(view.buttons.begin(), view.buttons.end(),
                                [&](const ScreenProbe::Button& b) { return b.name == name; }))
                    << name << " is not on screen";
            std::vector<engine::Rect> rects;
            std::vector<std::string> names;
            for (const ScreenProbe::Button& b : view.buttons) {
                names.push_back(b.name);
                SCOPED_TRACE(b.name);
                EXPECT_GE(std::min(b.size.x, b.size.y) / ratio, kFingerCss);
                const engine::Rect r{b.centre.x - b.size.x / 2, b.centre.y - b.size.y / 2, b.size.x,
                                     b.size.y};
                EXPECT_TRUE(Inside(r, view.width, view.height));
                rects.push_back(r);
            }
            for (const char* text : kTexts)
                if (Element(text).ActiveInHierarchy()) {
                    rects.push_back(RectOf(text));
                    names.push_back(text);
                }
            for (std::size_t i = 0; i < rects.size(); ++i)
                for (std::size_t j = i + 1; j < rects.size(); ++j)
                    EXPECT_FALSE(Overlap(rects[i], rects[j])) << names[i] << " and " << names[j];
        }
        engine::Screen::SetSize(1080, 1920);
        world.Step();
    }

    engine::testing::GameSceneWorld world;
};

TEST_F(MenuInterfaceTest, TheMenuAndTheLevelFitEveryShapeWithFingerSizedControls) {
    Start();
    CheckEveryShape({"StartButton", "KingdomButton", "MusicOn"});
    // The sliders take a touch on a finger-high strip around their thin tracks.
    for (const Shape& shape : kShapes) {
        SCOPED_TRACE(shape.what);
        engine::Screen::SetSize(shape.cssWidth * shape.ratio, shape.cssHeight * shape.ratio);
        world.Step();
        for (const char* slider : {"MusicVolume", "SoundVolume"}) {
            const engine::Transform* area = Track(slider).Find("TouchArea");
            ASSERT_NE(area, nullptr) << slider;
            const engine::Rect r = engine::LayoutFrame::Of(*area).ScreenRect();
            EXPECT_GE(r.height / static_cast<float>(shape.ratio), kFingerCss) << slider;
            EXPECT_TRUE(Inside(r, static_cast<float>(engine::Screen::Width()),
                               static_cast<float>(engine::Screen::Height())))
                << slider;
        }
    }
    engine::Screen::SetSize(1080, 1920);
    world.Step();

    Tap("StartButton");
    ASSERT_TRUE(world.StepUntil([] { return Stage::Instance->State() == StageState::Game; }));
    // The caption and the restart control in the band at the top, the hint at the bottom.
    CheckEveryShape({"RestartButton"});
    EXPECT_GT(RectOf("LevelCaption").y, 1920 * 0.8f);
    EXPECT_GT(RectOf("RestartButton").y, 1920 * 0.8f);
    EXPECT_LT(RectOf("TutorialHint").y + RectOf("TutorialHint").height, 1920 * 0.3f);
}

TEST_F(MenuInterfaceTest, TheKingdomFitsEveryShapeWithFingerSizedControls) {
    Start(10);
    Tap("StartButton");
    ASSERT_TRUE(
        world.StepUntil([] { return GameController::Instance->State() == GameState::Kingdom; }));
    CheckEveryShape({"StartButton", "BackToMenuButton", "MusicOn"});
}

// Text laid over the world is outlined; any other sits on a panel. Either way it keeps a
// contrast of 4.5:1 at least against its rim or panel over anything from black to white.
TEST_F(MenuInterfaceTest, EveryInterfaceTextReadsAgainstWhatIsBehindIt) {
    Start();
    const std::vector<engine::Text*> texts = world.scene().FindComponents<engine::Text>(true);
    int checked = 0;
    for (const engine::Text* text : texts) {
        if (!engine::LayoutFrame::Of(text->GetTransform()).placed)
            continue; // a label in the world: always rimmed
        SCOPED_TRACE(text->Owner().Name() + " \"" + text->GetText() + "\"");
        ++checked;
        if (text->outline) {
            EXPECT_GE(WorstContrast(text->color, engine::kOutlineColor), 4.5f);
            continue;
        }
        const engine::Image* panel = nullptr;
        for (const engine::Transform* t = &text->GetTransform(); t && !panel; t = t->Parent())
            panel = t->Owner().GetComponent<engine::Image>();
        ASSERT_NE(panel, nullptr) << "over the world without an outline";
        EXPECT_GE(WorstContrast(text->color, panel->color), 4.5f);
    }
    EXPECT_GE(checked, 10);
}

// The switch sets both volumes; the sliders show what it set, at once, both ways.
TEST_F(MenuInterfaceTest, TheSlidersFollowTheSoundSwitch) {
    SoundManager::SetMusicVolume(0.5f);
    SoundManager::SetSoundVolume(0.25f);
    Start();
    auto* music = Track("MusicVolume").Owner().GetComponent<engine::Slider>();
    auto* sound = Track("SoundVolume").Owner().GetComponent<engine::Slider>();
    ASSERT_NE(music, nullptr);
    ASSERT_NE(sound, nullptr);
    EXPECT_FLOAT_EQ(music->Value(), 0.5f);
    EXPECT_FLOAT_EQ(sound->Value(), 0.25f);

    Tap("MusicOff"); // at a volume between, both switches show, "off" on top
    EXPECT_EQ(SoundManager::GetSoundVolume(), 1.0f);
    EXPECT_EQ(music->Value(), 1.0f);
    EXPECT_EQ(sound->Value(), 1.0f);
    Tap("MusicOn");
    EXPECT_EQ(SoundManager::GetMusicVolume(), 0.0f);
    EXPECT_EQ(music->Value(), 0.0f);
    EXPECT_EQ(sound->Value(), 0.0f);

    // A slider moved by hand still sets only its own volume.
    music->SetValue(0.3f);
    EXPECT_FLOAT_EQ(SoundManager::GetMusicVolume(), 0.3f);
    EXPECT_EQ(sound->Value(), 0.0f);
}

// Players get no testers' controls; a tester who asks gets the console and its button, Backspace
// closes it, and R still starts the scene afresh while it is open.
TEST_F(MenuInterfaceTest, TheConsoleIsThereOnlyWhenAskedFor) {
    auto listed = [&](const char* name) {
        const ScreenProbe::View view = Look();
        return std::any_of(view.buttons.begin(), view.buttons.end(),
                           [&](const ScreenProbe::Button& b) { return b.name == name; });
    };
    scene::SetConsoleWanted(false);
    Start();
    EXPECT_EQ(world.scene().FindComponent<AdvancedConsole>(true), nullptr);
    EXPECT_EQ(world.scene().FindComponent<AdvancedConsoleButton>(true), nullptr);
    EXPECT_FALSE(listed("ConsoleOpenButton"));

    scene::SetConsoleWanted(true);
    world.runtime().LoadScene("Game");
    world.StepSeconds(1);
    AdvancedConsole* console = world.scene().FindComponent<AdvancedConsole>(true);
    ASSERT_NE(console, nullptr);
    Tap("ConsoleOpenButton");
    world.Step();
    ASSERT_TRUE(console->visible);
    EXPECT_TRUE(console->terminalUI->ActiveInHierarchy());
    const engine::Handle<GameController> before = GameController::Instance;
    world.pointer.KeyPress(engine::Key::R);
    world.Step(2);
    EXPECT_FALSE(before) << "R reloads the scene with the console open";
    EXPECT_TRUE(GameController::Instance);
    EXPECT_TRUE(console->visible) << "the console outlives the reload";
    world.pointer.KeyPress(engine::Key::Backspace);
    world.Step();
    EXPECT_FALSE(console->visible);
    EXPECT_FALSE(console->terminalUI->ActiveInHierarchy());
    scene::SetConsoleWanted(false);
}

} // namespace
} // namespace game
