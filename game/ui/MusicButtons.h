#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/ClickBinding.h"

namespace game {

// One on/off switch for music and sounds together, shown as two buttons: the on button while
// the music can be heard, the off button while it is below full volume.
class MusicButtons : public engine::Component {
public:
    // Designer values: the two button objects.
    engine::Handle<engine::SceneObject> _buttonOn;
    engine::Handle<engine::SceneObject> _buttonOff;

    // Silences music and sounds.
    void ButtonOnClick();
    // Music and sounds at full volume.
    void ButtonOffClick();

protected:
    void OnFirstActive() override;
    void OnDestroyed() override;

private:
    engine::ClickBinding onClick_;
    engine::ClickBinding offClick_;
};

} // namespace game
