#pragma once

namespace engine {
class SceneObject;
}

namespace game {

// Screen-facing names for sliding a whole subtree of ShowHide elements.
class ShowHideExtention {
public:
    ShowHideExtention() = delete;

    static void AnimateShow(engine::SceneObject* obj, bool force);
    static void AnimateHide(engine::SceneObject* obj, bool force);
};

} // namespace game
