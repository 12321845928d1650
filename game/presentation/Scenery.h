#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "game/presentation/PropField.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace engine {
class SceneObject;
class Template;
class Transform;
} // namespace engine

namespace game {

class LevelLoader;

// The landscape's props (trees, rocks, bushes, grass) around what the camera looks at, just
// before drawing. They stand where `_field` puts them, clear of the current level's pins and
// everything between them, of the menu pin and the kingdom's pin, and of the kingdom's
// grounds, so no bridge of a level ever crosses one. As the view travels or a level arrives,
// props that must go shrink away and new ones grow in, each made from its kind's template
// under this object and used again later.
class Scenery : public engine::Component {
public:
    PropField _field;
    std::vector<std::shared_ptr<engine::Template>> _kinds; // one per kind of `_field`
    engine::Handle<LevelLoader> _loader;
    float _pinMargin = 1.8f; // from a pin's centre
    // The kingdom's grounds: a disc this far around `_kingdomCentre` (a point under the
    // kingdom's node, which moves with it).
    engine::Handle<engine::Transform> _kingdomCentre;
    float _kingdomRadius = 8.5f;
    float _growTime = 0.4f; // seconds a prop takes to grow in or shrink away
    // Props farther than this off the camera's axis are left out: a wide lens stretches what
    // stands at its edges, and a tree there would look felled.
    float _maxOffAxisDegrees = 45.0f;
    // Props nearer the eye than this are left out too: one just under the lens looms over
    // the interface at the foot of the screen.
    float _minEyeDistance = 12.0f;

    struct Prop {
        PropSpot spot;
        engine::Handle<engine::SceneObject> object;
        float shown = 0; // 0..1, of its full size
        bool wanted = true;
    };
    // The props standing or on their way, by cell.
    const std::vector<Prop>& Props() const { return props_; }
    // The areas props keep clear of now.
    const std::vector<KeptArea>& Kept() const { return kept_; }

protected:
    void OnDraw() override;

private:
    bool Gather(engine::Vec3& focus);
    void Replace(engine::Vec3 focus);
    engine::SceneObject* Take(int kind);
    void Release(Prop& prop);
    void Pose(Prop& prop) const;

    std::vector<Prop> props_, merged_;
    std::vector<PropSpot> spots_;
    std::vector<KeptArea> kept_;
    std::vector<engine::Vec2> points_;
    engine::Vec3 eye_{}, forward_{0, 0, 1};
    std::vector<std::vector<engine::Handle<engine::SceneObject>>> free_;
    std::uint64_t signature_ = 0;
    bool placed_ = false;
};

} // namespace game
