// The game as pinbridge --screenshot draws it, under a virtual display, read against the same
// frames replayed headless in this process: the same seed, saved values, screen size and fixed
// step put every object in the same place, so the picture can be read where the main camera
// projects them.

#include "apps/pinbridge/Options.h"
#include "engine/camera/Camera.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Screen.h"
#include "engine/draw/DrawList.h"
#include "engine/draw/InterfaceGather.h"
#include "engine/draw/WorldGather.h"
#include "engine/font/GlyphAtlas.h"
#include "engine/random/Random.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/resources/Resources.h"
#include "engine/runtime/Runtime.h"
#include "engine/runtime/SceneRegistry.h"
#include "engine/store/DataFolder.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiRect.h"
#include "game/autoplay/AutoPlayer.h"
#include "game/capture/AttackAnimationEnemy.h"
#include "game/core/GameController.h"
#include "game/core/Stage.h"
#include "game/hero/Character.h"
#include "game/level/LevelLoader.h"
#include "game/level/PinPoint.h"
#include "game/meta/MenuPinController.h"
#include "game/presentation/FallenFade.h"
#include "game/presentation/ResultMoment.h"
#include "game/scene/GameScenes.h"
#include "game/scene/Palette.h"
#include "game/sound/SoundManager.h"
#include "tests/engine/window/PngRead.h"
#include "tests/support/Files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace {

using engine::testing::TempFolder;
namespace fs = std::filesystem;

constexpr app::Size kSize{540, 960};
constexpr std::uint64_t kSeed = 1;

using Rgb = std::array<int, 3>;

struct Picture {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba;

    // The pixel under a screen point (origin bottom-left, y up; the file's rows run down).
    std::optional<Rgb> AtScreen(float x, float y) const {
        const int column = static_cast<int>(std::floor(x));
        const int row = height - 1 - static_cast<int>(std::floor(y));
        if (column < 0 || column >= width || row < 0 || row >= height)
            return std::nullopt;
        const std::uint8_t* p = rgba.data() + (static_cast<std::size_t>(row) * width + column) * 4;
        return Rgb{p[0], p[1], p[2]};
    }

    // The share of the pixels the commonest colour covers.
    double LargestShare() const {
        std::map<std::uint32_t, int> counts;
        for (std::size_t i = 0; i + 3 < rgba.size(); i += 4)
            ++counts[(std::uint32_t{rgba[i]} << 16) | (std::uint32_t{rgba[i + 1]} << 8) |
                     rgba[i + 2]];
        int largest = 0;
        for (const auto& [colour, count] : counts)
            largest = std::max(largest, count);
        return static_cast<double>(largest) / (static_cast<double>(width) * height);
    }
};

std::optional<Picture> ReadPicture(const fs::path& file) {
    std::optional<engine::testing::RgbaPicture> read = engine::testing::ReadPng(file);
    if (!read)
        return std::nullopt;
    return Picture{read->width, read->height, std::move(read->rgba)};
}

// How far a pixel lies from a surface of colour `c` at its best brightness: the least squared
// error of min(1, k c) against it over the scales k that light and shade give.
double ScaledDistance(const Rgb& pixel, engine::Color c) {
    const double p[3] = {pixel[0] / 255.0, pixel[1] / 255.0, pixel[2] / 255.0};
    const double base[3] = {c.r, c.g, c.b};
    double best = 1e9;
    for (double k = 0.2; k <= 3.0; k += 0.01) {
        double error = 0;
        for (int i = 0; i < 3; ++i) {
            const double d = std::min(1.0, k * base[i]) - p[i];
            error += d * d;
        }
        best = std::min(best, error);
    }
    return best;
}

Rgb ToRgb(engine::Color c) {
    const auto byte = [](float v) {
        return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255));
    };
    return {byte(c.r), byte(c.g), byte(c.b)};
}

// Whether a drawn pixel shows a surface of `expected` rather than any other colour the picture
// holds (`others`: the sky, the ground, the figures, the other owners): lit or shaded, it lies
// nearer to `expected` than to each of them. Colours too close to `expected` to tell apart do
// not compete.
bool LooksLike(const Rgb& pixel, engine::Color expected, const std::vector<engine::Color>& others) {
    constexpr double kFar = 0.03;    // beyond this no light explains the pixel
    constexpr double kTwins = 0.002; // colours this close are the same to the eye
    const double own = ScaledDistance(pixel, expected);
    if (own > kFar)
        return false;
    for (const engine::Color& other : others)
        if (ScaledDistance(ToRgb(other), expected) > kTwins && ScaledDistance(pixel, other) < own)
            return false;
    return true;
}

// Every colour the game's pictures are made of: the palette, the scene's sky and the ground's
// patches, the interface's white and dark.
std::vector<engine::Color> SceneColours(engine::Scene& scene) {
    using game::scene::Palette;
    std::vector<engine::Color> colours;
    for (const auto* material :
         {&Palette::PinForeign(), &Palette::PinHero(),    &Palette::PinHeroCurrent(),
          &Palette::PinMarker(),  &Palette::Crown(),      &Palette::Plank(),
          &Palette::Ground(),     &Palette::Skin(),       &Palette::HeroBody(),
          &Palette::HeroLimbs(),  &Palette::GuardBody(),  &Palette::GuardLimbs(),
          &Palette::FlagPole(),   &Palette::CastleWall(), &Palette::CastleRoof(),
          &Palette::Face(),       &Palette::Leaves(),     &Palette::LeavesDark(),
          &Palette::Trunk(),      &Palette::Rock(),       &Palette::Grass(),
          &Palette::Flower(),     &Palette::FlowerLight()})
        colours.push_back((*material)->GetColor());
    engine::RenderSettings defaults;
    const engine::RenderSettings* look = scene.FindComponent<engine::RenderSettings>();
    if (!look)
        look = &defaults;
    colours.push_back(look->skyTop);
    colours.push_back(look->skyHorizon);
    colours.push_back(look->groundPatchLight);
    colours.push_back(look->groundPatchDark);
    colours.push_back(engine::Color::White());
    colours.push_back({0.1f, 0.1f, 0.12f});
    return colours;
}

std::string Describe(const Rgb& pixel) {
    return "(" + std::to_string(pixel[0]) + ", " + std::to_string(pixel[1]) + ", " +
           std::to_string(pixel[2]) + ")";
}

std::string Quoted(const std::string& text) {
    std::string out = "'";
    for (char c : text)
        out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

// Runs pinbridge with `args`; its exit code, with everything it printed in `output`.
int RunPinbridge(const std::vector<std::string>& args, std::string& output) {
    TempFolder printed;
    std::string command = Quoted(PB_PINBRIDGE);
    for (const std::string& arg : args)
        command += " " + Quoted(arg);
    command += " >" + Quoted((printed / "out.txt").string()) + " 2>&1";
    const int status = std::system(command.c_str());
    output = engine::testing::ReadText(printed / "out.txt");
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A data folder with these saved ints, as the store writes them.
void WritePrefs(const fs::path& folder, const std::string& ints) {
    engine::testing::WriteText(folder / "prefs.json",
                               "{\"floats\": {}, \"ints\": {" + ints + "}, \"strings\": {}}");
}

// The game as `pinbridge --screenshot` runs it, in this process and without drawing.
class Replay {
public:
    Replay(const fs::path& data, std::optional<int> autoplay, int blunder = 0) {
        engine::DataFolder::Set(data);
        engine::KeyValueStore::OpenGlobal(data);
        engine::Resources::SetContentRoot(PB_SOURCE_CONTENT_DIR);
        engine::Random::Seed(kSeed);
        game::SoundManager::ResetForTests();
        game::RegisterGameScenes();
        engine::Screen::SetSize(kSize.width, kSize.height);
        runtime_ = std::make_unique<engine::Runtime>();
        runtime_->LoadScene("Game");
        if (autoplay) {
            game::AutoPlayer::Settings settings;
            settings.runs = *autoplay;
            settings.blunder = blunder;
            player_ = std::make_unique<game::AutoPlayer>(*runtime_, settings, printed_);
        }
    }
    ~Replay() {
        player_.reset();
        runtime_.reset();
        engine::SceneRegistry::Clear();
        engine::DataFolder::Set({});
    }
    Replay(const Replay&) = delete;
    Replay& operator=(const Replay&) = delete;

    // One frame as the screenshot run makes it: the player's turn, then a fixed step. False
    // when the player is done.
    bool Frame() {
        if (player_ && player_->Tick() != game::AutoPlayer::Progress::Playing)
            return false;
        runtime_->Step();
        ++frames_;
        return true;
    }
    void Run(long long frames) {
        while (frames_ < frames && Frame()) {
        }
    }
    // Frames until `done` holds, at most `limit` in all; false when it never did.
    bool RunUntil(const std::function<bool()>& done, long long limit) {
        while (!done())
            if (frames_ >= limit || !Frame())
                return false;
        return true;
    }

    long long Frames() const { return frames_; }
    engine::Scene& scene() { return runtime_->GetScene(); }

private:
    std::ostringstream printed_;
    std::unique_ptr<engine::Runtime> runtime_;
    std::unique_ptr<game::AutoPlayer> player_;
    long long frames_ = 0;
};

bool FirstLevelPlaying() {
    const game::Stage* stage = game::Stage::Instance.Get();
    return stage && stage->State() == game::StageState::Game;
}

// One second into the first level's play, the pins popped in and the built-in player at work.
// Found in the replay, so it follows the game's timing.
::testing::AssertionResult ASecondIntoTheFirstLevel(Replay& replay) {
    if (!replay.RunUntil(FirstLevelPlaying, 3000))
        return ::testing::AssertionFailure() << "the first level never started";
    replay.Run(replay.Frames() + 60);
    if (!FirstLevelPlaying())
        return ::testing::AssertionFailure() << "the level ended within a second of its start";
    return ::testing::AssertionSuccess();
}

class ScreenshotTest : public ::testing::Test {
protected:
    // pinbridge's screenshot after `frames` frames over a fresh data folder holding `ints`.
    Picture Shoot(long long frames, const std::vector<std::string>& extra,
                  const std::string& ints = "") {
        const fs::path data = folder_ / "app-data";
        fs::remove_all(data); // every shot starts from the same fresh saved values
        fs::create_directories(data);
        if (!ints.empty())
            WritePrefs(data, ints);
        const fs::path file = folder_ / "shot.png";
        std::vector<std::string> args{"--screenshot", file.string(), "--frames",
                                      std::to_string(frames)};
        args.insert(args.end(),
                    {"--size", std::to_string(kSize.width) + "x" + std::to_string(kSize.height)});
        args.insert(args.end(), {"--data-dir", data.string(), "--seed", std::to_string(kSeed)});
        args.insert(args.end(), extra.begin(), extra.end());
        std::string output;
        const int code = RunPinbridge(args, output);
        EXPECT_EQ(code, 0) << output;
        output_ = output;
        std::optional<Picture> picture = ReadPicture(file);
        if (!picture) {
            ADD_FAILURE() << "no picture was written:\n" << output;
            return {};
        }
        EXPECT_EQ(picture->width, kSize.width);
        EXPECT_EQ(picture->height, kSize.height);
        return *picture;
    }

    fs::path ReplayData(const std::string& ints = "") {
        const fs::path data = folder_ / "replay-data";
        fs::create_directories(data);
        if (!ints.empty())
            WritePrefs(data, ints);
        return data;
    }

    TempFolder folder_;
    std::string output_; // what the last shot's run printed
};

// Points on the visible parts of a pin's body, in the world: a ring on its top between the
// marker disc and the rim, and its side.
std::vector<engine::Vec3> BodyPoints(const engine::MeshRenderer& body) {
    const engine::Transform& t = body.Owner().GetTransform();
    std::vector<engine::Vec3> points;
    for (int i = 0; i < 12; ++i) {
        const float a = static_cast<float>(i) * 3.14159265f / 6;
        points.push_back(t.TransformPoint({0.43f * std::cos(a), 0.5f, 0.43f * std::sin(a)}));
        points.push_back(t.TransformPoint({0.5f * std::cos(a), 0, 0.5f * std::sin(a)}));
    }
    return points;
}

// How many of the body's points show its colour in the picture (any pixel of the 3 x 3 around
// the projection), with a note of what the others show.
int MatchingPoints(const Picture& picture, const engine::MeshRenderer& body,
                   const std::vector<engine::Color>& others, std::string& seen) {
    const engine::Camera* camera = engine::Camera::Main();
    if (!camera) {
        seen = "no main camera";
        return 0;
    }
    int matching = 0;
    for (const engine::Vec3& world : BodyPoints(body)) {
        const engine::Vec3 s = camera->WorldToScreenPoint(world);
        bool found = false;
        std::optional<Rgb> centre = picture.AtScreen(s.x, s.y);
        for (float dx : {-1.0f, 0.0f, 1.0f})
            for (float dy : {-1.0f, 0.0f, 1.0f})
                if (auto pixel = picture.AtScreen(s.x + dx, s.y + dy))
                    found = found || LooksLike(*pixel, body.GetColor(), others);
        if (found)
            ++matching;
        else if (seen.size() < 200)
            seen += (centre ? Describe(*centre) : "off screen") + " ";
    }
    return matching;
}

// A third of the body's points or more show its colour: the rest may be behind a figure, a
// label or the edge of the picture.
void ExpectPinColour(const Picture& picture, const game::PinPoint& pin,
                     const std::vector<engine::Color>& others) {
    ASSERT_TRUE(pin._mesh) << pin.Owner().Name() << " has no body";
    const engine::MeshRenderer& body = *pin._mesh;
    std::string seen;
    EXPECT_GE(MatchingPoints(picture, body, others, seen), 8)
        << pin.Owner().Name() << " should show " << Describe(ToRgb(body.GetColor()))
        << " in some light; seen: " << seen;
}

// The image's colour fills most of the element's rectangle (its caption covers the rest).
void ExpectImageColour(const Picture& picture, engine::SceneObject& element,
                       const std::vector<engine::Color>& others) {
    const auto* rect = element.GetComponent<engine::UiRect>();
    const auto* image = element.GetComponent<engine::Image>();
    ASSERT_TRUE(rect && image) << element.Name();
    ASSERT_TRUE(element.ActiveInHierarchy()) << element.Name() << " is not shown";
    const engine::Rect r = rect->ScreenRect();
    int matching = 0, samples = 0;
    std::string seen;
    for (int i = 1; i <= 7; ++i)
        for (int j = 1; j <= 5; ++j) {
            const float x = r.x + r.width * static_cast<float>(i) / 8;
            const float y = r.y + r.height * static_cast<float>(j) / 6;
            ++samples;
            std::optional<Rgb> pixel = picture.AtScreen(x, y);
            if (pixel && LooksLike(*pixel, image->color, others))
                ++matching;
            else if (seen.size() < 200)
                seen += (pixel ? Describe(*pixel) : "off screen") + " ";
        }
    EXPECT_GE(matching, samples * 6 / 10)
        << element.Name() << " at (" << r.x << ", " << r.y << ", " << r.width << " x " << r.height
        << ") should show its image colour; seen: " << seen;
}

engine::Vec3 ScreenPoint(const game::PinPoint& pin) {
    return engine::Camera::Main()->WorldToScreenPoint(pin.Position());
}

bool OnScreen(const game::PinPoint& pin) {
    const engine::Vec3 s = ScreenPoint(pin);
    return s.z > 0 && s.x > 40 && s.x < kSize.width - 40 && s.y > 40 && s.y < kSize.height - 40;
}

TEST_F(ScreenshotTest, TheMenuShowsThePinInTheHerosColourAndThePlayButton) {
    const long long frames = 240;
    const Picture picture = Shoot(frames, {});
    ASSERT_FALSE(picture.rgba.empty());
    EXPECT_LT(picture.LargestShare(), 0.9) << "the picture is (nearly) one colour";

    Replay replay(ReplayData(), std::nullopt);
    replay.Run(frames);
    ASSERT_TRUE(game::GameController::Instance);
    EXPECT_EQ(game::GameController::Instance->State(), game::GameState::Menu);
    auto* pin = replay.scene().Find("MenuPin")->GetComponent<game::PinPoint>();
    ASSERT_NE(pin, nullptr);
    EXPECT_EQ(pin->OwnerType(), game::PinOwnerType::HeroCurrent);
    const std::vector<engine::Color> colours = SceneColours(replay.scene());
    ExpectPinColour(picture, *pin, colours);
    ExpectImageColour(picture, *replay.scene().Find("StartButton"), colours);
}

TEST_F(ScreenshotTest, ALevelShowsTheHerosPinAndAForeignOneInTheirColours) {
    Replay replay(ReplayData(), 1);
    ASSERT_TRUE(ASecondIntoTheFirstLevel(replay));
    const long long frames = replay.Frames();

    const game::PinPoint* hero = nullptr;
    const game::PinPoint* foreign = nullptr;
    auto* loader = replay.scene().FindComponent<game::LevelLoader>();
    ASSERT_NE(loader, nullptr);
    for (const engine::Handle<game::PinPoint>& handle : *loader->CreatedPins) {
        const game::PinPoint* pin = handle.Get();
        if (!pin || !pin->Owner().ActiveInHierarchy() || pin->IfHided() || !OnScreen(*pin))
            continue;
        if (!hero && pin->IfConquered())
            hero = pin;
        if (!foreign && pin->OwnerType() == game::PinOwnerType::Foreign)
            foreign = pin;
    }
    ASSERT_TRUE(hero) << "no pin of the hero's on screen at frame " << frames;
    ASSERT_TRUE(foreign) << "no foreign pin on screen at frame " << frames;

    const Picture picture = Shoot(frames, {"--autoplay", "1"});
    ASSERT_FALSE(picture.rgba.empty());
    EXPECT_LT(picture.LargestShare(), 0.9) << "the picture is (nearly) one colour";
    const std::vector<engine::Color> colours = SceneColours(replay.scene());
    ExpectPinColour(picture, *hero, colours);
    ExpectPinColour(picture, *foreign, colours);
}

TEST_F(ScreenshotTest, TheKingdomShowsItsPin) {
    // Ten crowns saved: the start leads to the kingdom.
    const std::string crowns = "\"Crowns\": 10";
    Replay replay(ReplayData(crowns), 1);
    const auto inKingdom = [] {
        const game::GameController* game = game::GameController::Instance.Get();
        return game && game->State() == game::GameState::Kingdom;
    };
    ASSERT_TRUE(replay.RunUntil(inKingdom, 3000)) << "the start never led to the kingdom";
    replay.Run(replay.Frames() + 30);
    ASSERT_TRUE(inKingdom());
    const long long frames = replay.Frames();
    auto* pin = replay.scene().Find("KingdomPin")->GetComponent<game::PinPoint>();
    ASSERT_NE(pin, nullptr);
    ASSERT_TRUE(OnScreen(*pin)) << "the kingdom pin is off screen at frame " << frames << ": at ("
                                << ScreenPoint(*pin).x << ", " << ScreenPoint(*pin).y << ")";

    const Picture picture = Shoot(frames, {"--autoplay", "1"}, crowns);
    ASSERT_FALSE(picture.rgba.empty());
    EXPECT_LT(picture.LargestShare(), 0.9) << "the picture is (nearly) one colour";
    ExpectPinColour(picture, *pin, SceneColours(replay.scene()));
}

// The share of a grid of points over the element's rectangle (inset from its edges) that show
// `colour` in the picture.
double ShareShowing(const Picture& picture, const engine::SceneObject& element,
                    engine::Color colour, const std::vector<engine::Color>& others,
                    std::vector<float> columns, std::string& seen) {
    const engine::Rect r = element.GetComponent<engine::UiRect>()->ScreenRect();
    seen = "at (" + std::to_string(r.x) + ", " + std::to_string(r.y) + ", " +
           std::to_string(r.width) + " x " + std::to_string(r.height) + "): ";
    int matching = 0, samples = 0;
    for (float u : columns)
        for (float v : {0.25f, 0.5f, 0.75f}) {
            ++samples;
            std::optional<Rgb> pixel = picture.AtScreen(r.x + r.width * u, r.y + r.height * v);
            const bool like = pixel && LooksLike(*pixel, colour, others);
            matching += like;
            if (!like && seen.size() < 200)
                seen += (pixel ? Describe(*pixel) : "off screen") + " ";
        }
    return static_cast<double>(matching) / samples;
}

// A level's end as the player sees it: the ribbon in the outcome's colour at both ends, the
// title in white across its middle.
void ExpectResultOnScreen(const Picture& picture, const game::ResultMoment& moment,
                          const std::vector<engine::Color>& colours) {
    ASSERT_TRUE(moment._ribbon && moment._title);
    const engine::SceneObject& ribbon = moment._ribbon->Owner();
    std::string seen;
    EXPECT_GE(ShareShowing(picture, ribbon, moment._ribbon->color, colours, {0.03f, 0.97f}, seen),
              0.8)
        << "no ribbon in the outcome's colour " << seen;
    std::vector<float> middle;
    for (int i = 3; i <= 17; ++i)
        middle.push_back(static_cast<float>(i) / 20);
    EXPECT_GE(ShareShowing(picture, ribbon, engine::Color::White(), colours, middle, seen), 0.1)
        << "no title over the ribbon " << seen;
}

// Where a figure's parts are, in the world.
std::vector<engine::Vec3> PartPoints(const engine::Transform& figure) {
    std::vector<engine::Vec3> points;
    if (figure.Owner().GetComponent<engine::MeshRenderer>())
        points.push_back(figure.Position());
    for (const engine::Transform* child : figure.Children()) {
        const std::vector<engine::Vec3> more = PartPoints(*child);
        points.insert(points.end(), more.begin(), more.end());
    }
    return points;
}

// How many of the figure's parts show a guard's colours in the picture.
int GuardPartsShown(const Picture& picture, const game::Character& guard,
                    const std::vector<engine::Color>& others, int& onScreen) {
    using game::scene::Palette;
    int shown = 0;
    onScreen = 0;
    for (const engine::Vec3& world : PartPoints(guard.GetTransform())) {
        const engine::Vec3 s = engine::Camera::Main()->WorldToScreenPoint(world);
        std::optional<Rgb> pixel = picture.AtScreen(s.x, s.y);
        if (!pixel || s.z <= 0)
            continue;
        ++onScreen;
        shown += LooksLike(*pixel, Palette::GuardBody()->GetColor(), others) ||
                 LooksLike(*pixel, Palette::GuardLimbs()->GetColor(), others);
    }
    return shown;
}

TEST_F(ScreenshotTest, ALevelsEndSaysSoAndTheFallenFadeFromView) {
    // The first tutorial won, the second lost on purpose, the player going on after both.
    const std::vector<std::string> play{"--autoplay", "3", "--blunder", "2"};
    Replay replay(ReplayData(), 3, 2);
    const auto ended = [](game::StageState end) {
        return [end] {
            const game::Stage* stage = game::Stage::Instance.Get();
            return stage && stage->State() == end;
        };
    };
    const auto* moment = replay.scene().FindComponent<game::ResultMoment>();
    const auto* fade = replay.scene().FindComponent<game::FallenFade>();
    ASSERT_TRUE(moment && fade);

    ASSERT_TRUE(replay.RunUntil(ended(game::StageState::Win), 3000)) << "the first level not won";
    const long long won = replay.Frames(); // the frame that wrote "Win"
    const game::PinPoint* last = game::MenuPinController::Instance->Pin();
    const auto* fight = dynamic_cast<game::AttackAnimationEnemy*>(last->AttackAnimation());
    ASSERT_TRUE(fight && fight->_enemy) << "the first tutorial ends on its enemy";
    const game::Character& guard = *fight->_enemy;
    const std::vector<engine::Color> colours = SceneColours(replay.scene());
    int onScreen = 0;
    Picture picture = Shoot(won, play);
    EXPECT_GE(GuardPartsShown(picture, guard, colours, onScreen), 3) << "the guard lies in view";

    const long long shortly = won + 24; // 0.4 s
    replay.Run(shortly);
    ASSERT_TRUE(moment->Shown());
    EXPECT_EQ(moment->Shown()->outcome, game::LevelResult::Outcome::Won);
    picture = Shoot(shortly, play);
    ExpectResultOnScreen(picture, *moment, colours);

    // Faded out within a few seconds, still where the camera shows it.
    ASSERT_TRUE(replay.RunUntil([&] { return fade->AlphaOf(guard) == 0; }, won + 240));
    const long long later = replay.Frames();
    EXPECT_LE(later - won, 180) << "more than 3 s";
    picture = Shoot(later, play);
    EXPECT_EQ(GuardPartsShown(picture, guard, colours, onScreen), 0) << "faded from view";
    EXPECT_GE(onScreen, 3) << "where it lies is still in view";

    ASSERT_TRUE(replay.RunUntil(ended(game::StageState::Lose), 6000)) << "the second not lost";
    const long long lost = replay.Frames() + 24;
    replay.Run(lost);
    ASSERT_TRUE(moment->Shown());
    EXPECT_EQ(moment->Shown()->outcome, game::LevelResult::Outcome::Lost);
    ExpectResultOnScreen(Shoot(lost, play), *moment, colours);
}

// A copy of the game's content whose font atlas image is cut short, handed to the pinbridge runs
// while it lives.
class DamagedFontContent {
public:
    explicit DamagedFontContent(const fs::path& folder) : root_(folder / "content") {
        fs::copy(PB_SOURCE_CONTENT_DIR, root_, fs::copy_options::recursive);
        const std::string png = engine::testing::ReadText(root_ / "Fonts" / "Text.png");
        engine::testing::WriteText(root_ / "Fonts" / "Text.png", png.substr(0, png.size() / 3));
        if (const char* before = std::getenv("PINBRIDGE_CONTENT"))
            before_ = before;
        ::setenv("PINBRIDGE_CONTENT", root_.c_str(), 1);
    }
    ~DamagedFontContent() {
        if (before_)
            ::setenv("PINBRIDGE_CONTENT", before_->c_str(), 1);
        else
            ::unsetenv("PINBRIDGE_CONTENT");
    }
    DamagedFontContent(const DamagedFontContent&) = delete;
    DamagedFontContent& operator=(const DamagedFontContent&) = delete;

private:
    fs::path root_;
    std::optional<std::string> before_;
};

// The share of the pixels under a batch's glyph quads that show the glyphs' colour or, for
// outlined ones, their rim. Where no text is drawn they show the ground, a pin or a button.
struct TextPixels {
    long long inked = 0, all = 0;
    double Share() const { return all ? static_cast<double>(inked) / static_cast<double>(all) : 0; }
};
void CountTextPixels(const Picture& picture, const engine::SpriteBatch& batch,
                     const std::function<engine::Vec3(engine::Vec3)>& toScreen, TextPixels& out) {
    const auto& v = batch.Vertices();
    const auto near = [](const Rgb& p, const Rgb& c, int within) {
        int d = 0;
        for (int i = 0; i < 3; ++i)
            d += (p[i] - c[i]) * (p[i] - c[i]);
        return d <= within * within;
    };
    const Rgb rim = ToRgb(engine::kOutlineColor);
    for (std::size_t q = 0; q + 3 < v.size(); q += 4) {
        const auto mode = static_cast<engine::SpriteMode>(std::lround(v[q].mode));
        if (mode != engine::SpriteMode::Glyph && mode != engine::SpriteMode::Outlined)
            continue;
        const std::uint32_t c = v[q].color;
        const Rgb colour{static_cast<int>(c & 0xFF), static_cast<int>(c >> 8 & 0xFF),
                         static_cast<int>(c >> 16 & 0xFF)};
        float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
        for (std::size_t k = q; k < q + 4; ++k) {
            const engine::Vec3 s = toScreen(v[k].position);
            x0 = std::min(x0, s.x), x1 = std::max(x1, s.x);
            y0 = std::min(y0, s.y), y1 = std::max(y1, s.y);
        }
        for (float y = std::floor(y0) + 0.5f; y < y1; ++y)
            for (float x = std::floor(x0) + 0.5f; x < x1; ++x)
                if (std::optional<Rgb> p = picture.AtScreen(x, y)) {
                    ++out.all;
                    out.inked += near(*p, colour, 60) ||
                                 (mode == engine::SpriteMode::Outlined && near(*p, rim, 40));
                }
    }
}

TEST_F(ScreenshotTest, ADamagedFontAtlasStillShowsTheMenusAndThePinsTexts) {
    const DamagedFontContent content(folder_.path());
    const std::shared_ptr<const engine::GlyphAtlas> font = engine::GlyphAtlas::BuiltIn();
    engine::DrawList list;
    const auto asIs = [](engine::Vec3 p) { return p; };

    const long long menuFrames = 240;
    const Picture menu = Shoot(menuFrames, {});
    ASSERT_FALSE(menu.rgba.empty());
    EXPECT_NE(output_.find("[warning] Font: font atlas Fonts/Text: "), std::string::npos)
        << output_;
    EXPECT_NE(output_.find("Text.png: damaged PNG"), std::string::npos) << output_;
    {
        Replay replay(ReplayData(), std::nullopt);
        replay.Run(menuFrames);
        engine::GatherInterface(replay.scene(), font.get(), nullptr, list);
        TextPixels text;
        for (int i = 0; i < list.layerCount; ++i)
            CountTextPixels(menu, list.layers[static_cast<std::size_t>(i)].sprites, asIs, text);
        ASSERT_GT(text.all, 0) << "no texts in the menu";
        EXPECT_GT(text.Share(), 0.15) << "the menu's texts";
    }

    Replay replay(ReplayData(), 1);
    ASSERT_TRUE(ASecondIntoTheFirstLevel(replay));
    const Picture level = Shoot(replay.Frames(), {"--autoplay", "1"});
    ASSERT_FALSE(level.rgba.empty());
    list.Clear();
    engine::GatherWorld(replay.scene(), engine::Camera::Main(), font.get(), list);
    ASSERT_GT(list.labels.QuadCount(), 0) << "no pin numbers in the level";
    const engine::Camera* camera = engine::Camera::Main();
    TextPixels labels;
    CountTextPixels(
        level, list.labels, [&](engine::Vec3 p) { return camera->WorldToScreenPoint(p); }, labels);
    EXPECT_GT(labels.Share(), 0.15) << "the pins' numbers";
}

TEST_F(ScreenshotTest, AnUnwritableFileIsRefusedWithItsReason) {
    const fs::path file = folder_ / "missing" / "shot.png";
    std::string output;
    const int code = RunPinbridge(
        {"--screenshot", file.string(), "--frames", "1", "--data-dir", (folder_ / "data").string()},
        output);
    EXPECT_EQ(code, 1);
    EXPECT_NE(output.find("pinbridge: screenshot: cannot write \"" + file.string() +
                          "\": No such file or directory"),
              std::string::npos)
        << output;
    EXPECT_FALSE(fs::exists(folder_ / "missing"));
}

TEST_F(ScreenshotTest, TheWindowPlaysTheFramesAskedFor) {
    std::string output;
    const int code =
        RunPinbridge({"--frames", "30", "--data-dir", (folder_ / "data").string()}, output);
    EXPECT_EQ(code, 0) << output;
    EXPECT_NE(output.find("Window: 540 x 960 pixels, OpenGL ES 3"), std::string::npos) << output;
    EXPECT_NE(output.find("Window run ended after 30 frames"), std::string::npos) << output;
}

} // namespace
