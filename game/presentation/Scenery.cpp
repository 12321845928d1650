/*
 * Keeps a changing set of props around the point the camera looks at. Before each draw, Gather
 * records the view and the pins and folds them into one signature; only when that differs does
 * Replace ask the field for new spots and merge them with the props already standing. OnDraw then
 * moves each prop's size toward shown or gone and hands finished ones back to a pool that Take
 * draws from. `props_` must stay sorted by cell, since the merge walks it alongside the sorted
 * spots.
 */
#include "game/presentation/Scenery.h"

#include "engine/camera/Camera.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/math/MathUtil.h"
#include "engine/math/Quat.h"
#include "engine/time/Scheduler.h"
#include "engine/tween/Ease.h"
#include "game/level/LevelLoader.h"
#include "game/level/PinPoint.h"
#include "game/meta/KingdomController.h"
#include "game/meta/MenuPinController.h"

#include <algorithm>
#include <cmath>

namespace game {

namespace {

// Positions are compared at a tenth of a unit: the pins' pop-in, which only scales, and
// rounding never count as a change.
std::uint64_t Quantised(float v) {
    // Both 1.23 and 1.24 give 12, so a shift that small leaves the signature alone.
    return static_cast<std::uint64_t>(static_cast<std::int64_t>(std::lround(v * 10)));
}

// The multiplication makes the result depend on the order of the values, and its unsigned overflow
// simply wraps.
std::uint64_t Fold(std::uint64_t h, std::uint64_t v) {
    return (h ^ v) * 0x100000001b3ull;
}

void AddPin(const PinPoint* pin, std::vector<engine::Vec2>& points) {
    if (!pin)
        return;
    const engine::Vec3 p = pin->Position();
    points.push_back({p.x, p.z});
}

} // namespace

// What the props keep clear of, and where the view looks; false when nothing changed.
bool Scenery::Gather(engine::Vec3& focus) {
    const engine::Camera* camera = engine::Camera::Main();
    if (!camera)
        return false;
    const engine::Transform& eye = camera->GetTransform();
    const engine::Vec3 from = eye.Position(), forward = eye.Forward();
    eye_ = from;
    forward_ = forward;
    // The focus is where the view's axis meets the ground plane y = 0: from a height of 20 with
    // forward.y at -0.5 it lies 40 units along the axis. A view that is level or looks up would
    // meet it far away or not at all, so the eye's own position stands in.
    focus = from;
    if (forward.y < -0.05f)
        focus = from + forward * (-from.y / forward.y);

    points_.clear();
    if (const LevelLoader* loader = _loader.Get())
        for (const engine::Handle<PinPoint>& pin : *loader->CreatedPins)
            AddPin(pin.Get(), points_);
    if (const MenuPinController* menu = MenuPinController::Instance.Get())
        if (const PinPoint* pin = menu->Pin(); pin && pin->Owner().ActiveInHierarchy())
            AddPin(pin, points_);
    if (const KingdomController* kingdom = KingdomController::Instance.Get())
        if (const PinPoint* pin = kingdom->Pin(); pin && pin->Owner().ActiveInHierarchy())
            AddPin(pin, points_);

    std::uint64_t h = 0xcbf29ce484222325ull;
    // The focus counts by whole cells: with cells of 4, moving from x = 4.1 to 7.9 changes
    // nothing. The lower bound keeps a zero cell size from dividing by zero.
    const float cell = std::max(_field.cellSize, 0.01f);
    h = Fold(h, Quantised(std::floor(focus.x / cell)));
    h = Fold(h, Quantised(std::floor(focus.z / cell)));
    // The eye to half a unit and its axis to about a degree: a camera's glide asks again
    // every few frames, not every frame.
    h = Fold(Fold(Fold(h, Quantised(std::floor(from.x * 2))), Quantised(std::floor(from.y * 2))),
             Quantised(std::floor(from.z * 2)));
    h = Fold(
        Fold(Fold(h, Quantised(std::floor(forward.x * 60))), Quantised(std::floor(forward.y * 60))),
        Quantised(std::floor(forward.z * 60)));
    for (const engine::Vec2& p : points_)
        h = Fold(Fold(h, Quantised(p.x)), Quantised(p.y));
    if (const engine::Transform* centre = _kingdomCentre.Get()) {
        const engine::Vec3 c = centre->Position();
        h = Fold(Fold(h, Quantised(c.x)), Quantised(c.z));
    }
    // The first call counts as a change whatever the signature, so props are placed even if it
    // happens to equal the initial 0.
    const bool changed = !placed_ || h != signature_;
    signature_ = h;
    placed_ = true;
    return changed;
}

void Scenery::Replace(engine::Vec3 focus) {
    kept_.clear();
    if (!points_.empty())
        kept_.push_back({PropField::Hull(points_), _pinMargin});
    if (const engine::Transform* centre = _kingdomCentre.Get()) {
        const engine::Vec3 c = centre->Position();
        std::vector<engine::Vec2> disc;
        // A polygon's sides run inside the circle through its corners, so the corners are pushed
        // out: for a radius of 8.5 and 12 sides they stand at 8.5 / cos(15°), about 8.8.
        constexpr int kSides = 12;
        for (int i = 0; i < kSides; ++i) {
            const float a = 2 * engine::kPi * static_cast<float>(i) / kSides;
            // Around the disc, so the polygon holds all of it.
            const float r = _kingdomRadius / std::cos(engine::kPi / kSides);
            disc.push_back({c.x + r * std::cos(a), c.z + r * std::sin(a)});
        }
        kept_.push_back({PropField::Hull(std::move(disc)), 0});
    }
    _field.Place(focus, kept_, spots_);
    // Comparing the dot product with `cosLimit * d` tests the angle without normalising `to`. At
    // 45 degrees, a prop 20 units away stays only if it lies at least about 14.1 units ahead along
    // the axis.
    const float cosLimit = std::cos(_maxOffAxisDegrees * engine::kDegToRad);
    spots_.erase(
        std::remove_if(spots_.begin(), spots_.end(),
                       [&](const PropSpot& spot) {
                           const engine::Vec3 to = spot.position + engine::Vec3{0, 0.5f, 0} - eye_;
                           const float d = to.Length();
                           return d < _minEyeDistance ||
                                  engine::Vec3::Dot(to, forward_) < cosLimit * d;
                       }),
        spots_.end());
    // The merge below needs both lists in rising cell order; `props_` has it from the previous
    // merge.
    std::sort(spots_.begin(), spots_.end(),
              [](const PropSpot& a, const PropSpot& b) { return a.cell < b.cell; });

    // Merge by cell: a prop still wanted stays as it is, one no longer wanted shrinks away,
    // a new one grows in.
    merged_.clear();
    // With props in cells 2 and 5 and spots in 5 and 7, cell 2 is marked unwanted, 5 stays and 7
    // is new. A prop that was already shrinking and is wanted again grows back from its present
    // size.
    std::size_t i = 0, j = 0;
    while (i < props_.size() || j < spots_.size()) {
        if (j == spots_.size() || (i < props_.size() && props_[i].spot.cell < spots_[j].cell)) {
            props_[i].wanted = false;
            merged_.push_back(props_[i++]);
        } else if (i == props_.size() || spots_[j].cell < props_[i].spot.cell) {
            Prop prop;
            prop.spot = spots_[j++];
            prop.object = Take(prop.spot.kind);
            // A spot whose kind has no template yields no object and is dropped.
            if (prop.object) {
                Pose(prop);
                merged_.push_back(prop);
            }
        } else {
            props_[i].wanted = true;
            merged_.push_back(props_[i++]);
            ++j;
        }
    }
    std::swap(props_, merged_);
}

// Reuses a released prop of this kind before making a new one. A negative kind turns into a huge
// index and fails the range check, so it gives null as well.
engine::SceneObject* Scenery::Take(int kind) {
    const auto k = static_cast<std::size_t>(kind);
    if (k >= _kinds.size() || !_kinds[k])
        return nullptr;
    if (free_.size() < _kinds.size())
        free_.resize(_kinds.size());
    // Pooled objects may have been destroyed meanwhile; dead handles are thrown away until a live
    // one turns up.
    while (!free_[k].empty()) {
        engine::SceneObject* object = free_[k].back().Get();
        free_[k].pop_back();
        if (object) {
            object->SetActive(true);
            return object;
        }
    }
    return _kinds[k]->Instantiate(&GetTransform());
}

// The kind needs no check here: the object came from Take, which tested it and sized `free_`. The
// cleared handle is what OnDraw looks for when it erases.
void Scenery::Release(Prop& prop) {
    if (engine::SceneObject* object = prop.object.Get()) {
        object->SetActive(false);
        free_[static_cast<std::size_t>(prop.spot.kind)].push_back(object);
    }
    prop.object = nullptr;
}

void Scenery::Pose(Prop& prop) const {
    engine::SceneObject* object = prop.object.Get();
    if (!object)
        return;
    engine::Transform& t = object->GetTransform();
    t.SetPositionAndRotation(prop.spot.position, engine::Quat::Euler(0, prop.spot.yawDegrees, 0));
    const float s = prop.spot.scale * engine::EvaluateEase(engine::Ease::OutBack, prop.shown);
    t.SetLocalScale({s, s, s});
}

void Scenery::OnDraw() {
    engine::Vec3 focus;
    if (Gather(focus))
        Replace(focus);
    const engine::Scheduler* scheduler = engine::Scheduler::Current();
    const float dt = scheduler ? scheduler->GetClock().DeltaTime() : 0.0f;
    // With a grow time of 0.4 s and frames of 0.1 s the step is 0.25, so a prop is full after four
    // frames. A time of zero or less finishes in one.
    const float step = _growTime > 0 ? dt / _growTime : 1.0f;
    bool gone = false;
    for (Prop& prop : props_) {
        const float target = prop.wanted ? 1.0f : 0.0f;
        // The clamps below land exactly on 0 or 1, so this equality is reliable and settled props
        // cost no pose.
        if (prop.shown == target)
            continue;
        prop.shown =
            prop.wanted ? std::min(prop.shown + step, 1.0f) : std::max(prop.shown - step, 0.0f);
        Pose(prop);
        if (!prop.wanted && prop.shown <= 0) {
            Release(prop);
            gone = true;
        }
    }
    // Erasing waits until the loop is over because it would invalidate the iteration. The removal
    // keeps the remaining props in cell order for the next merge.
    if (gone)
        props_.erase(
            std::remove_if(props_.begin(), props_.end(), [](const Prop& p) { return !p.object; }),
            props_.end());
}

} // namespace game
