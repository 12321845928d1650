#pragma once

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"

#include <string>
#include <utility>

namespace game::scene {

// A new object under `parent` carrying T, whose designer values `configure(T&)` sets before
// any of T's hooks run, as they would be on a template's copy.
template <class T, class F>
T* Build(engine::Scene& scene, std::string name, engine::Transform* parent, F&& configure) {
    engine::SceneObject* object = scene.CreateObject(std::move(name), parent);
    object->SetActive(false);
    T* component = object->AddComponent<T>();
    configure(*component);
    object->SetActive(true);
    return component;
}

template <class T>
T* Build(engine::Scene& scene, std::string name, engine::Transform* parent = nullptr) {
    return Build<T>(scene, std::move(name), parent, [](T&) {});
}

} // namespace game::scene
