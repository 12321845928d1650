#include "game/scene/Palette.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

namespace game::scene {
namespace {

using engine::Color;

float ToLinear(float c) {
    return std::pow(c, 2.2f);
}
float ToDisplay(float c) {
    return std::pow(std::fmax(0.0f, std::fmin(1.0f, c)), 1 / 2.2f);
}

// How a colour looks to a player with deuteranopia (the most common colour blindness), by the
// simulation matrix of Machado, Oliveira and Fernandes (2009), in linear light.
Color Deuteranope(Color c) {
    const float r = ToLinear(c.r), g = ToLinear(c.g), b = ToLinear(c.b);
    return {ToDisplay(0.367322f * r + 0.860646f * g - 0.227968f * b),
            ToDisplay(0.280085f * r + 0.672501f * g + 0.047413f * b),
            ToDisplay(-0.011820f * r + 0.042940f * g + 0.968881f * b)};
}

float Distance(Color a, Color b) {
    return std::sqrt((a.r - b.r) * (a.r - b.r) + (a.g - b.g) * (a.g - b.g) +
                     (a.b - b.b) * (a.b - b.b));
}

// The colours a player must tell apart at a glance: whose pin it is, and which figure is whose.
TEST(PaletteTest, SidesStayApartForColourBlindPlayers) {
    const std::vector<std::pair<std::string, Color>> colours{
        {"pin foreign", Palette::PinForeign()->GetColor()},
        {"pin hero", Palette::PinHero()->GetColor()},
        {"pin hero current", Palette::PinHeroCurrent()->GetColor()},
        {"ground", Palette::Ground()->GetColor()},
    };
    for (std::size_t i = 0; i < colours.size(); ++i)
        for (std::size_t j = i + 1; j < colours.size(); ++j) {
            const auto& [nameA, a] = colours[i];
            const auto& [nameB, b] = colours[j];
            EXPECT_GT(Distance(a, b), 0.2f) << nameA << " / " << nameB;
            EXPECT_GT(Distance(Deuteranope(a), Deuteranope(b)), 0.15f)
                << nameA << " / " << nameB << " under deuteranopia";
        }
    const Color hero = Palette::HeroBody()->GetColor(), guard = Palette::GuardBody()->GetColor();
    EXPECT_GT(Distance(Deuteranope(hero), Deuteranope(guard)), 0.3f);
}

} // namespace
} // namespace game::scene
