/*
 * Gates clicks made from code behind the same interactable check that other callers can query.
 */
#include "engine/ui/Button.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/GroupTransparency.h"

namespace engine {

bool Button::IsInteractable() const {
    // The button's own flag is tested first, which spares the walk up the hierarchy when it is
    // off.
    return interactable && GroupTransparency::InteractableInHierarchy(Owner());
}

bool Button::Click() {
    if (!IsActiveAndEnabled() || !IsInteractable())
        return false;
    onClick.Invoke();
    return true;
}

} // namespace engine
