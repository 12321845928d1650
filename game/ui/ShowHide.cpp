/*
 * Slides an element between its resting local position and marker positions, or jumps there when
 * forced. A hidden flag makes repeated calls do nothing, and each accepted call completes the
 * running tweens before it moves the element. The subtree operations apply the same calls to an
 * object's elements.
 */
#include "game/ui/ShowHide.h"

#include "engine/core/SceneObject.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweens.h"

#include <vector>

namespace game {

namespace {

template <class F> void ForEachInSubtree(engine::SceneObject* obj, F&& act) {
    if (!obj)
        return;
    // Handles first: completing one element's tweens runs callbacks that may destroy others.
    std::vector<engine::Handle<ShowHide>> all;
    for (ShowHide* element : obj->GetComponentsInChildren<ShowHide>(true))
        all.emplace_back(element);
    for (const engine::Handle<ShowHide>& element : all)
        if (ShowHide* e = element.Get())
            act(*e);
}

} // namespace

void ShowHide::Init() {
    if (_isInited)
        return;
    // Taken once, before the first move made here; reading it again while hidden would make the
    // hidden place the resting one.
    _startPos = GetTransform().LocalPosition();
    if (!_showFrom)
        _showFrom = _hideTo;
    _isInited = true;
}

void ShowHide::Hide(bool force) {
    Init();
    engine::Transform* hideTo = _hideTo.Get();
    if (!hideTo || _isHided)
        return;
    // Set before the tweens complete, so a completion callback that calls Hide again returns at
    // the check above.
    _isHided = true;
    CompleteTweens();
    const engine::Vec3 target = hideTo->LocalPosition();
    if (force)
        GetTransform().SetLocalPosition(target);
    else
        Slide(_startPos, target, _hideDelay, _hideEase);
}

void ShowHide::Show(bool force) {
    Init();
    // A marker destroyed since Init falls back to the hide marker.
    engine::Transform* from = _showFrom ? _showFrom.Get() : _hideTo.Get();
    // A forced show needs a marker too, although it jumps straight to the resting position.
    if (!from || !_isHided)
        return;
    _isHided = false;
    CompleteTweens();
    if (force)
        GetTransform().SetLocalPosition(_startPos);
    else
        Slide(from->LocalPosition(), _startPos, _showDelay, _showEase);
}

void ShowHide::CompleteTweens() {
    if (engine::TweenManager* tweens = engine::TweenManager::Current())
        tweens->KillOf(Owner(), true);
}

void ShowHide::Slide(engine::Vec3 from, engine::Vec3 to, float delay, engine::Ease ease) {
    engine::Transform& node = GetTransform();
    // Placed at the starting point at once, so the element waits there during the delay.
    node.SetLocalPosition(from);
    engine::tweens::LocalMove(node, to, _time)->SetEase(ease).SetDelay(delay);
}

void ShowHide::ShowChildrens(engine::SceneObject* obj, bool force) {
    ForEachInSubtree(obj, [force](ShowHide& element) { element.Show(force); });
}

void ShowHide::HideChildrens(engine::SceneObject* obj, bool force) {
    ForEachInSubtree(obj, [force](ShowHide& element) { element.Hide(force); });
}

} // namespace game
