#pragma once

#include "engine/core/Scene.h"
#include "game/scene/Figure.h"

namespace engine {
class SceneObject;
class Transform;
} // namespace engine

namespace game {
class Character;
class HeroController;
} // namespace game

namespace game::scene {

// The size the hero and the guards are built at: about as tall as a pin is wide, so the crown
// of a pin fits on a head.
inline constexpr float kFigureScale = 0.8f;
// The score labels over pins and the hero: about half a world unit high, so the numbers of the
// far pins of a level still read on a phone.
inline constexpr float kWorldLabelSize = 44;

struct CharacterBuild {
    Character* character;
    FigureParts figure;
};

// Makes `root` a character standing on its own origin: the figure in `look`, its animation
// player, a ragdoll of the figure's own bodies (on the figure's "Body" node, so whatever else
// the character carries keeps its own physics) and a mover walking at `speed`. `root` is to be
// inactive, as in a template's builder, so every designer value is in place before any hook.
CharacterBuild BuildCharacter(engine::SceneObject& root, const FigureLook& look, float speed);

// The hero of the game scene under `parent`, at its origin: a "Hero" object in blue with its
// body, mover, ragdoll, crown stack on the head, a score label above it and the Hero itself,
// and the "HeroController" object that holds it. Returns the controller.
HeroController* BuildHero(engine::Scene& scene, engine::Transform* parent);

} // namespace game::scene
