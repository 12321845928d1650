/*
 * Both entry points hand the object and the force flag unchanged to ShowHide's static subtree
 * calls, keeping nothing here.
 */
#include "game/ui/ShowHideExtention.h"

#include "game/ui/ShowHide.h"

namespace game {

void ShowHideExtention::AnimateShow(engine::SceneObject* obj, bool force) {
    ShowHide::ShowChildrens(obj, force);
}

void ShowHideExtention::AnimateHide(engine::SceneObject* obj, bool force) {
    ShowHide::HideChildrens(obj, force);
}

} // namespace game
