#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/rope/Rope.h"

namespace engine {

// The length control of a rope: sets its rest length in world units.
class RopeCursor : public Component {
public:
    Handle<Rope> rope; // none: the Rope on the same object

    void SetLength(float length);
    float Length() const;

private:
    Rope* Target() const;
};

} // namespace engine
