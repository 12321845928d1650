/*
 * After each frame the income node's children are checked against the list of known pop-ups: gone
 * ones leave it, known ones are lifted by their age, and new ones take a lane and join. The first
 * to join an empty list fixes the start point, which the whole run then shares, so later pop-ups
 * don't follow a moving hero or camera.
 */
#include "game/presentation/ScorePopupLanes.h"

#include "engine/camera/Camera.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/particles/ParticleEmitter.h"
#include "engine/time/Scheduler.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiRect.h"
#include "game/capture/CrownsController.h"
#include "game/capture/ScoresIncome.h"
#include "game/hero/Hero.h"
#include "game/hero/HeroController.h"

#include <algorithm>

namespace game {

int ScorePopupLanes::LaneOf(int i) const {
    const int lanes = std::max(_lanes, 1);
    // An even count leans to the positive side: 4 lanes give 0, 1, -1, 2, and the fifth pop-up is
    // back at 0.
    const int lane = i % lanes;
    // 0, 1, 2, 3, 4 ... become 0, 1, -1, 2, -2 ...
    return lane % 2 == 1 ? (lane + 1) / 2 : -(lane / 2);
}

bool ScorePopupLanes::RunStart(engine::Vec2& start) const {
    const HeroController* heroes = HeroController::Instance.Get();
    const Hero* hero = heroes ? heroes->Hero() : nullptr;
    const CrownsController* crowns = hero ? hero->CrownsController() : nullptr;
    const engine::ParticleEmitter* burst = crowns ? crowns->_particles.Get() : nullptr;
    const engine::Camera* camera = engine::Camera::Main();
    const ScoresIncome* income = _income.Get();
    const auto* area = income ? income->Owner().GetComponent<engine::UiRect>() : nullptr;
    const auto* canvas = income ? income->Owner().GetComponentInParent<engine::Canvas>() : nullptr;
    if (!burst || !camera || !area || !canvas || !(canvas->ScaleFactor() > 0))
        return false;
    const engine::Vec3 screen = camera->WorldToScreenPoint(burst->GetTransform().Position());
    if (!(screen.z > 0))
        return false;
    const float scale = canvas->ScaleFactor();
    const engine::Rect rect = area->ScreenRect();
    const engine::Vec2 centre = rect.Center();
    start = {(screen.x - centre.x) / scale, (screen.y - centre.y) / scale + _lift};
    // Every lane stays on the canvas, whatever the hero's place on screen.
    const engine::Rect whole = canvas->ScreenRect();
    const int wide = std::max(_lanes, 1) / 2;
    // Room for the outermost lane plus the margin: 3 lanes, spacing 300 and margin 170 give 470.
    // On a canvas 1080 units wide with the area at its centre, the start is then held between -70
    // and 70.
    const float reach = static_cast<float>(wide) * _laneSpacing + _margin;
    const float left = (whole.x - centre.x) / scale + reach;
    const float right = (whole.x + whole.width - centre.x) / scale - reach;
    // On a canvas too narrow for the lanes the limits cross, which std::clamp doesn't allow, so
    // the start stays unclamped.
    if (left <= right)
        start.x = std::clamp(start.x, left, right);
    return true;
}

bool ScorePopupLanes::Tracked(const engine::Transform& node) const {
    return std::any_of(popups_.begin(), popups_.end(),
                       [&](const Popup& p) { return p.node.Get() == &node; });
}

void ScorePopupLanes::OnAfterFrame() {
    const ScoresIncome* income = _income.Get();
    if (!income)
        return;
    // Must come first: the loop below dereferences each node, and an empty list is what marks the
    // end of a run.
    std::erase_if(popups_, [](const Popup& p) { return !p.node; });

    const engine::Scheduler* scheduler = engine::Scheduler::Current();
    const float dt = scheduler ? scheduler->GetClock().DeltaTime() : 0.0f;
    for (Popup& p : popups_) {
        // Height comes from the start and the age, not from the current height: at 160 units a
        // second, an age of 0.5 gives 80 units.
        p.age += dt;
        p.node->SetLocalPosition(
            {p.start.x, p.start.y + _riseSpeed * p.age, p.node->LocalPosition().z});
    }

    const engine::Transform& parent = income->GetTransform();
    for (std::size_t i = 0; i < parent.ChildCount(); ++i) {
        engine::Transform* node = parent.Child(i);
        if (!node || Tracked(*node))
            continue;
        if (popups_.empty()) {
            runPlaced_ = RunStart(runStart_);
            inRun_ = 0;
        }
        const engine::Vec3 own = node->LocalPosition();
        engine::Vec2 start{own.x, own.y};
        if (runPlaced_)
            start = {runStart_.x + static_cast<float>(LaneOf(inRun_)) * _laneSpacing, runStart_.y};
        ++inRun_;
        node->SetLocalPosition({start.x, start.y, own.z});
        popups_.push_back({node, start, 0});
    }
}

} // namespace game
