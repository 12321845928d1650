/*
 * Small builders that turn scene objects into interface elements, each by creating an object or
 * adding components and setting their fields at once. Placement starts in Element, which
 * TurningElement extends with a second place for wide screens. Text goes through AddText, either
 * straight onto an object or onto a stretched child made by FillingText, which also supplies a
 * button's caption. Nothing is kept between calls.
 */
#include "game/scene/InterfaceBuild.h"

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/LandscapePlacement.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"

#include <utility>

namespace game::scene {

engine::SceneObject* Element(engine::Transform& parent, const char* name, engine::Vec2 anchor,
                             engine::Vec2 pivot, engine::Vec2 offset, engine::Vec2 size) {
    engine::SceneObject* element = parent.Owner().GetScene().CreateObject(name, &parent);
    auto* rect = element->AddComponent<engine::UiRect>();
    // One point serves as both anchors, so the element keeps its own size instead of stretching
    // with the parent.
    rect->SetAnchors(anchor, anchor);
    rect->pivot = pivot;
    rect->size = size;
    // The offset runs from the anchor to the pivot: with anchor x 0, pivot x 0.5, width 1000 and
    // offset 540, the left edge lies at 540 - 500 = 40.
    element->GetTransform().SetLocalPosition({offset.x, offset.y, 0});
    return element;
}

engine::SceneObject* TurningElement(engine::Transform& parent, const char* name, engine::Vec2 pivot,
                                    engine::Vec2 size, Spot upright, Spot sideways) {
    engine::SceneObject* element =
        Element(parent, name, upright.anchor, pivot, upright.offset, size);
    // Both placements share pivot and size; only anchor and offset change when the screen turns.
    auto placement = [&](const Spot& spot) {
        return engine::LandscapePlacement::Placement{spot.anchor, spot.anchor, pivot, size,
                                                     spot.offset};
    };
    element->AddComponent<engine::LandscapePlacement>()->Set(placement(upright),
                                                             placement(sideways));
    return element;
}

engine::Text* AddText(engine::SceneObject& object, std::string text, float fontSize,
                      engine::Color color) {
    auto* t = object.AddComponent<engine::Text>();
    t->SetText(std::move(text));
    t->fontSize = fontSize;
    t->color = color;
    return t;
}

engine::Text* FillingText(engine::SceneObject& parent, const char* name, std::string text,
                          float fontSize, engine::Color color) {
    engine::SceneObject* child = parent.GetScene().CreateObject(name, &parent.GetTransform());
    child->AddComponent<engine::UiRect>()->Stretch();
    return AddText(*child, std::move(text), fontSize, color);
}

CaptionedButton AddCaptionedButton(engine::SceneObject& element, const ButtonLook& look,
                                   std::string caption) {
    auto* image = element.AddComponent<engine::Image>();
    image->color = look.image;
    image->cornerRadius = look.cornerRadius;
    auto* button = element.AddComponent<engine::Button>();
    return {button,
            FillingText(element, "Caption", std::move(caption), look.fontSize, look.caption)};
}

} // namespace game::scene
