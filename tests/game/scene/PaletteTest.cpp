/*
 * Measures how far apart the palette's pin, ground and figure colours lie, both as defined and
 * after Deuteranope has changed them, and fails when a pair comes too close.
 */
#include "game/scene/Palette.h"
#include "tests/support/ColourVision.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <utility>
#include <vector>

namespace game::scene {
namespace {

using engine::Color;
using engine::testing::ColourDistance;
using engine::testing::Deuteranope;

// The colours a player must tell apart at a glance: whose pin it is, and which figure is whose.
TEST(PaletteTest, SidesStayApartForColourBlindPlayers) {
    const std::vector<std::pair<std::string, Color>> colours{
        {"pin foreign", Palette::PinForeign()->GetColor()},
        {"pin hero", Palette::PinHero()->GetColor()},
        {"pin hero current", Palette::PinHeroCurrent()->GetColor()},
        {"ground", Palette::Ground()->GetColor()},
    };
    // Starting j at i + 1 compares each pair once and no colour with itself: four colours give six
    // pairs.
    for (std::size_t i = 0; i < colours.size(); ++i)
        for (std::size_t j = i + 1; j < colours.size(); ++j) {
            const auto& [nameA, a] = colours[i];
            const auto& [nameB, b] = colours[j];
            EXPECT_GT(ColourDistance(a, b), 0.2f) << nameA << " / " << nameB;
            EXPECT_GT(ColourDistance(Deuteranope(a), Deuteranope(b)), 0.15f)
                << nameA << " / " << nameB << " under deuteranopia";
        }
    // The two figures are compared only as Deuteranope renders them, but against 0.3, twice the
    // distance asked of the pins.
    const Color hero = Palette::HeroBody()->GetColor(), guard = Palette::GuardBody()->GetColor();
    EXPECT_GT(ColourDistance(Deuteranope(hero), Deuteranope(guard)), 0.3f);
}

} // namespace
} // namespace game::scene
