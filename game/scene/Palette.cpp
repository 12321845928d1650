/*
 * Supplies the shared materials for pins, crowns, bridges, figures, castles and scenery. Each
 * function keeps its material in a function-local static, which the language initialises once, on
 * the first call, even when threads race for it. Callers get a reference to that one shared
 * pointer: they cannot point it elsewhere, but the material behind it is not const, so a colour
 * changed through one caller changes for every user of that material. Objects that need a look of
 * their own must therefore have a separate material.
 */
#include "game/scene/Palette.h"

namespace game::scene {

// Each is made on first use and kept for the program's life; scenes come and go, the looks stay.
// The owner and side colours keep to blue against orange with grey for the neutral, which stays
// apart for players with red-green colour blindness too; no meaning rests on red against green.

const std::shared_ptr<engine::Material>& Palette::PinForeign() {
    // Nearly neutral: the three channels lie within 0.04 of each other, so the pin reads as grey
    // beside the blue ones.
    static const auto material = engine::Material::Make("Pin foreign", {0.72f, 0.71f, 0.68f});
    return material;
}

const std::shared_ptr<engine::Material>& Palette::PinHero() {
    static const auto material = engine::Material::Make("Pin hero", {0.0f, 0.45f, 0.74f});
    return material;
}

const std::shared_ptr<engine::Material>& Palette::PinHeroCurrent() {
    // The hero's blue raised in every channel, by 0.34, 0.26 and 0.21, so the current pin differs
    // from the other hero pins in lightness and not just in hue.
    static const auto material = engine::Material::Make("Pin hero current", {0.34f, 0.71f, 0.95f});
    return material;
}

const std::shared_ptr<engine::Material>& Palette::PinMarker() {
    // Paler than the crown's gold, with green at 0.95 against 0.76 and blue at 0.4 against 0.18,
    // which keeps the two yellows apart.
    static const auto material = engine::Material::Make("Pin marker", {1.0f, 0.95f, 0.4f});
    return material;
}

const std::shared_ptr<engine::Material>& Palette::Crown() {
    static const auto material = engine::Material::Make("Crown", {1.0f, 0.76f, 0.18f});
    return material;
}

const std::shared_ptr<engine::Material>& Palette::CrownLining() {
    static const auto material = engine::Material::Make("Crown lining", {0.55f, 0.05f, 0.12f});
    return material;
}

const std::shared_ptr<engine::Material>& Palette::CrownRuby() {
    static const auto material = engine::Material::Make("Crown ruby", {0.86f, 0.08f, 0.2f});
    return material;
}

const std::shared_ptr<engine::Material>& Palette::CrownSapphire() {
    static const auto material = engine::Material::Make("Crown sapphire", {0.12f, 0.38f, 0.95f});
    return material;
}

const std::shared_ptr<engine::Material>& Palette::Plank() {
    static const auto material = engine::Material::Make("Plank", {0.55f, 0.36f, 0.2f});
    return material;
}

const std::shared_ptr<engine::Material>& Palette::BridgeRope() {
    // Much lighter than the planks and the posts, so the thin ropes stand out against both.
    static const auto material = engine::Material::Make("Bridge rope", {0.86f, 0.76f, 0.52f});
    return material;
}

const std::shared_ptr<engine::Material>& Palette::BridgePost() {
    // The darkest of the wood browns here: red is 0.38, against 0.55 for the planks, 0.47 for
    // trunks and 0.45 for flag poles.
    static const auto material = engine::Material::Make("Bridge post", {0.38f, 0.24f, 0.13f});
    return material;
}

const std::shared_ptr<engine::Material>& Palette::LabelStalk() {
    static const auto material = engine::Material::Make("Label stalk", {0.15f, 0.15f, 0.2f});
    return material;
}

const std::shared_ptr<engine::Material>& Palette::Ground() {
    static const auto material = engine::Material::Make("Ground", {0.5f, 0.66f, 0.42f});
    return material;
}

const std::shared_ptr<engine::Material>& Palette::Skin() {
    static const auto material = engine::Material::Make("Skin", {0.96f, 0.8f, 0.64f});
    return material;
}

const std::shared_ptr<engine::Material>& Palette::HeroBody() {
    // Close to the hero pin's blue but a separate material, so recolouring the pins leaves the
    // figure as it is; a change of the hero's colour has to be made in both.
    static const auto material = engine::Material::Make("Hero body", {0.0f, 0.42f, 0.78f});
    return material;
}

const std::shared_ptr<engine::Material>& Palette::HeroLimbs() {
    // A darker shade of the body's blue, so arms and legs stay readable in front of the body; the
    // guards' limbs relate to their orange in the same way.
    static const auto material = engine::Material::Make("Hero limbs", {0.05f, 0.25f, 0.5f});
    return material;
}

const std::shared_ptr<engine::Material>& Palette::GuardBody() {
    // The orange side of the blue and orange pair: strong in red with no blue, where the hero's
    // body is strong in blue with no red.
    static const auto material = engine::Material::Make("Guard body", {0.84f, 0.37f, 0.0f});
    return material;
}

const std::shared_ptr<engine::Material>& Palette::GuardLimbs() {
    static const auto material = engine::Material::Make("Guard limbs", {0.5f, 0.2f, 0.05f});
    return material;
}

const std::shared_ptr<engine::Material>& Palette::Face() {
    static const auto material = engine::Material::Make("Face", {0.12f, 0.08f, 0.09f});
    return material;
}

const std::shared_ptr<engine::Material>& Palette::FlagPole() {
    static const auto material = engine::Material::Make("Flag pole", {0.45f, 0.3f, 0.18f});
    return material;
}

const std::shared_ptr<engine::Material>& Palette::CastleWall() {
    static const auto material = engine::Material::Make("Castle wall", {0.6f, 0.56f, 0.5f});
    return material;
}

const std::shared_ptr<engine::Material>& Palette::CastleRoof() {
    static const auto material = engine::Material::Make("Castle roof", {0.62f, 0.14f, 0.14f});
    return material;
}

const std::shared_ptr<engine::Material>& Palette::Leaves() {
    static const auto material = engine::Material::Make("Leaves", {0.36f, 0.62f, 0.3f});
    return material;
}

const std::shared_ptr<engine::Material>& Palette::LeavesDark() {
    // Lower than the lighter leaves in every channel, most of all in green (0.47 against 0.62), so
    // the two greens also differ in brightness.
    static const auto material = engine::Material::Make("Dark leaves", {0.22f, 0.47f, 0.28f});
    return material;
}

const std::shared_ptr<engine::Material>& Palette::Trunk() {
    static const auto material = engine::Material::Make("Trunk", {0.47f, 0.32f, 0.2f});
    return material;
}

const std::shared_ptr<engine::Material>& Palette::Rock() {
    // Almost neutral like the foreign pins, but about 0.1 darker in red and green.
    static const auto material = engine::Material::Make("Rock", {0.62f, 0.62f, 0.6f});
    return material;
}

const std::shared_ptr<engine::Material>& Palette::Grass() {
    static const auto material = engine::Material::Make("Grass", {0.42f, 0.63f, 0.3f});
    return material;
}

const std::shared_ptr<engine::Material>& Palette::Flower() {
    static const auto material = engine::Material::Make("Flower", {0.95f, 0.85f, 0.3f});
    return material;
}

const std::shared_ptr<engine::Material>& Palette::FlowerLight() {
    static const auto material = engine::Material::Make("Light flower", {0.97f, 0.95f, 0.92f});
    return material;
}

} // namespace game::scene
