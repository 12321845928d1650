#pragma once

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "game/capture/CrownsController.h"
#include "game/scene/CrownTemplate.h"

namespace game::testing {

// A crown stack under `parent` for a test hero: crowns gather in a "Container", slot 0 two
// units up at a "Base", the game's crown template.
inline CrownsController* AddTestCrownStack(engine::Scene& scene, engine::Transform& parent) {
    engine::SceneObject* stack = scene.CreateObject("Crowns", &parent);
    auto* crowns = stack->AddComponent<CrownsController>();
    crowns->_container = &scene.CreateObject("Container", &stack->GetTransform())->GetTransform();
    engine::SceneObject* base = scene.CreateObject("Base", &stack->GetTransform());
    base->GetTransform().SetLocalPosition({0, 2, 0});
    crowns->_startPoint = &base->GetTransform();
    crowns->_crownPrefab = scene::CrownTemplate();
    return crowns;
}

} // namespace game::testing
