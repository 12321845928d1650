#pragma once

#include "engine/math/Color.h"
#include "engine/math/Vec2.h"

#include <string>

namespace engine {
class Button;
class SceneObject;
class Text;
class Transform;
} // namespace engine

namespace game::scene {

inline constexpr engine::Vec2 kCentre{0.5f, 0.5f};

// The least short side of anything a finger presses, in units of a canvas that fits its
// 1080 x 1920 reference to the screen turned either way (engine::Canvas::ScaleMode::
// FitOriented): a phone's short side, 360 to 430 CSS px, is 1080 units, so 132 units are
// 44 CSS px on the narrowest; 140 leaves a margin.
inline constexpr float kMinTouchSide = 140;

// A point of the parent's rectangle and the offset from it, in canvas units.
struct Spot {
    engine::Vec2 anchor;
    engine::Vec2 offset;
};

// An interface element under `parent`, `size` large, whose `pivot` point sits `offset` canvas
// units from the `anchor` point of the parent.
engine::SceneObject* Element(engine::Transform& parent, const char* name, engine::Vec2 anchor,
                             engine::Vec2 pivot, engine::Vec2 offset, engine::Vec2 size);

// As Element, placed at `upright` while the screen is taller than wide (or square) and at
// `sideways` while it is wider than tall.
engine::SceneObject* TurningElement(engine::Transform& parent, const char* name, engine::Vec2 pivot,
                                    engine::Vec2 size, Spot upright, Spot sideways);

// A text on `object`.
engine::Text* AddText(engine::SceneObject& object, std::string text, float fontSize,
                      engine::Color color = engine::Color::White());

// A child of `parent` filling it, with a text.
engine::Text* FillingText(engine::SceneObject& parent, const char* name, std::string text,
                          float fontSize, engine::Color color = engine::Color::White());

struct ButtonLook {
    engine::Color image;
    float fontSize;
    engine::Color caption = engine::Color::White();
    float cornerRadius = 30;
};

struct CaptionedButton {
    engine::Button* button;
    engine::Text* caption;
};

// Makes `element` a button drawn in the look's image colour, with a "Caption" child filling it
// that shows `caption`.
CaptionedButton AddCaptionedButton(engine::SceneObject& element, const ButtonLook& look,
                                   std::string caption);

} // namespace game::scene
