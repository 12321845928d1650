#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Transform.h"
#include "engine/math/Vec3.h"
#include "engine/tween/Ease.h"

namespace engine {
class SceneObject;
}

namespace game {

// Slides its element between the rest position and a hidden position marked in the scene.
// The markers share the element's parent: their local positions are the element's.
class ShowHide : public engine::Component {
public:
    // Designer values.
    engine::Handle<engine::Transform> _hideTo;   // where a hide slide ends
    engine::Handle<engine::Transform> _showFrom; // where a show slide starts; none: _hideTo
    engine::Ease _hideEase = engine::Ease::InQuad;
    engine::Ease _showEase = engine::Ease::OutQuad;
    float _time = 0.3f; // seconds, either slide
    float _hideDelay = 0;
    float _showDelay = 0;

    void Prepare() { Init(); }
    // Takes the rest position, once: wherever the element stands at the first call.
    void Init();
    // With `force` at once, otherwise with a slide. Repeated calls are ignored.
    void Hide(bool force);
    // Only an element that is hidden: one never hidden already stands at rest.
    void Show(bool force);

    engine::Vec3 StartPos() const { return _startPos; }
    bool IsInited() const { return _isInited; }
    bool IsHided() const { return _isHided; }

    // Show or Hide on every ShowHide under `obj`, itself and inactive objects included,
    // parents before children.
    static void ShowChildrens(engine::SceneObject* obj, bool force);
    static void HideChildrens(engine::SceneObject* obj, bool force);

private:
    // Ends every tween of the element, landing each on its end values.
    void CompleteTweens();
    void Slide(engine::Vec3 from, engine::Vec3 to, float delay, engine::Ease ease);

    engine::Vec3 _startPos;
    bool _isInited = false;
    bool _isHided = false;
};

} // namespace game
