#pragma once

#include "engine/render/Material.h"

#include <memory>

namespace game::scene {

// The materials the game's objects are drawn with, made once and shared, so the owner
// palette recolours every pin that uses a material at once.
struct Palette {
    static const std::shared_ptr<engine::Material>& PinForeign();
    static const std::shared_ptr<engine::Material>& PinHero();
    static const std::shared_ptr<engine::Material>& PinHeroCurrent();
    static const std::shared_ptr<engine::Material>& PinMarker();
    // The crowns: gold with a red lining and two kinds of jewel.
    static const std::shared_ptr<engine::Material>& Crown();
    static const std::shared_ptr<engine::Material>& CrownLining();
    static const std::shared_ptr<engine::Material>& CrownRuby();
    static const std::shared_ptr<engine::Material>& CrownSapphire();
    static const std::shared_ptr<engine::Material>& Plank();
    // The bridge's side ropes, and the posts they are tied to at the pins.
    static const std::shared_ptr<engine::Material>& BridgeRope();
    static const std::shared_ptr<engine::Material>& BridgePost();
    // The stalk a lifted number hangs on over its place.
    static const std::shared_ptr<engine::Material>& LabelStalk();
    static const std::shared_ptr<engine::Material>& Ground();
    // Figures: the hero in blue, the guards in orange, both with the same skin.
    static const std::shared_ptr<engine::Material>& Skin();
    static const std::shared_ptr<engine::Material>& HeroBody();
    static const std::shared_ptr<engine::Material>& HeroLimbs();
    static const std::shared_ptr<engine::Material>& GuardBody();
    static const std::shared_ptr<engine::Material>& GuardLimbs();
    // The eyes, mouth and brows of every figure.
    static const std::shared_ptr<engine::Material>& Face();
    // What stands on the pins: the multipliers' flag poles and the castles.
    static const std::shared_ptr<engine::Material>& FlagPole();
    static const std::shared_ptr<engine::Material>& CastleWall();
    static const std::shared_ptr<engine::Material>& CastleRoof();
    // The landscape's props.
    static const std::shared_ptr<engine::Material>& Leaves();
    static const std::shared_ptr<engine::Material>& LeavesDark();
    static const std::shared_ptr<engine::Material>& Trunk();
    static const std::shared_ptr<engine::Material>& Rock();
    static const std::shared_ptr<engine::Material>& Grass();
    static const std::shared_ptr<engine::Material>& Flower();
    static const std::shared_ptr<engine::Material>& FlowerLight();
};

} // namespace game::scene
