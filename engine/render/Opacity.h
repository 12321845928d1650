#pragma once

#include "engine/core/Component.h"

namespace engine {

// How much of its object's world subtree shows: the solids, the shadows and the labels under it
// are drawn with this share of their own opacity (nested ones multiply). 1 draws them as they
// are; 0 draws nothing of them. A look only: colliders, bodies and hooks are untouched.
class Opacity : public Component {
public:
    float alpha = 1;
};

} // namespace engine
