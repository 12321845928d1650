#pragma once

#include "engine/core/Component.h"
#include "engine/ui/ClickEvent.h"

namespace engine {

// A pointer target that calls onClick when pressed and released over it (see InterfaceInput).
// Put it on an object with a UiRect under a canvas.
class Button : public Component {
public:
    bool interactable = true;
    ClickEvent onClick;

    // Its own flag and every GroupTransparency above it allow input.
    bool IsInteractable() const;
    // Invokes onClick when the button is interactable and active and enabled; returns whether
    // it did. For keyboard shortcuts and tests; the pointer goes through InterfaceInput.
    bool Click();
};

} // namespace engine
