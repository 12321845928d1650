#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

#include <algorithm>
#include <vector>

namespace engine {

// How much of its object's world subtree shows: the solids, the shadows and the labels under it
// are drawn with this share of their own opacity (nested ones multiply). 1 draws them as they
// are; 0 draws nothing of them. A look only: colliders, bodies and hooks are untouched.
class Opacity : public Component {
public:
    float alpha = 1;

    // The enabled opacities on active objects of every scene, so the drawing walk looks for
    // them only while there are some. Handles: a scene torn down without hooks leaves none
    // dangling.
    static const std::vector<Handle<Opacity>>& Live() { return Registry(); }

protected:
    void OnEnabled() override { Registry().emplace_back(this); }
    void OnDisabled() override {
        std::erase_if(Registry(),
                      [this](const Handle<Opacity>& h) { return !h || h.Get() == this; });
    }

private:
    static std::vector<Handle<Opacity>>& Registry() {
        static std::vector<Handle<Opacity>> registry;
        return registry;
    }
};

} // namespace engine
