/*
 * Builds the template that bridges are copied from: a root carrying the rope, its cursor, its
 * chain and the Wire, with child transforms for the two ends and the floor. The fill-in function
 * works on the root it is handed and links the components by plain pointers, so they refer to
 * objects under that same root. The chain takes its planks from a second template, shared by every
 * bridge.
 */
#include "game/scene/WireTemplate.h"

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/render/MeshRenderer.h"
#include "engine/rope/Rope.h"
#include "engine/rope/RopeChain.h"
#include "engine/rope/RopeCursor.h"
#include "game/bridge/Wire.h"
#include "game/scene/GameTuning.h"
#include "game/scene/Palette.h"

namespace game::scene {

namespace {

// A plank's board: across the bridge, thick, along it (a little shorter than its segment, so
// the planks show gaps between them).
constexpr engine::Vec3 kPlankSize{0.55f, 0.05f, kRopeSegmentLength * 0.85f};

// One plank: the link node itself stays unscaled (the hero rides it), the board is a child.
std::shared_ptr<engine::Template> PlankTemplate() {
    return std::make_shared<engine::Template>("Link", [](engine::SceneObject& root) {
        engine::SceneObject* board = root.GetScene().CreateObject("Board", &root.GetTransform());
        // With a segment of 0.25, the board is 0.25 * 0.85 = 0.2125 long, which leaves 0.0375 of
        // each segment open as the gap.
        board->GetTransform().SetLocalScale(kPlankSize);
        auto* mesh = board->AddComponent<engine::MeshRenderer>();
        mesh->shape = engine::PrimitiveShape::Cube;
        mesh->SetMaterial(Palette::Plank());
    });
}

} // namespace

std::shared_ptr<engine::Template> WireTemplate() {
    // Made on the first call and kept for the whole run. Being static, it can be used in the
    // function below without a capture.
    static const std::shared_ptr<engine::Template> plank = PlankTemplate();
    return std::make_shared<engine::Template>("Wire", [](engine::SceneObject& root) {
        engine::Scene& scene = root.GetScene();
        engine::Transform* point1 =
            &scene.CreateObject("Point1", &root.GetTransform())->GetTransform();
        engine::Transform* point2 =
            &scene.CreateObject("Point2", &root.GetTransform())->GetTransform();
        engine::Transform* floor =
            &scene.CreateObject("Floor", &root.GetTransform())->GetTransform();
        floor->SetLocalPosition({0, kBridgeFloorHeight, 0});

        auto* rope = root.AddComponent<engine::Rope>();
        // The Wire gets these same two transforms further down, so it and the rope always agree on
        // where the bridge ends.
        rope->startAnchor = point1;
        rope->endAnchor = point2;
        rope->segmentLength = kRopeSegmentLength;
        rope->damping = tuning::kBridgeDamping;
        auto* cursor = root.AddComponent<engine::RopeCursor>();
        cursor->rope = rope;
        auto* chain = root.AddComponent<engine::RopeChain>();
        chain->rope = rope;
        chain->linkTemplate = plank;
        chain->floor = floor;
        // Taken from the constant that scales the board, so the chain reckons with the plank the
        // player sees: 0.275 by 0.025 by 0.10625. Changing only one of the two would make planks
        // float or sink.
        chain->linkHalfExtents = kPlankSize * 0.5f;

        auto* wire = root.AddComponent<Wire>();
        wire->_rope = rope;
        wire->_cursor = cursor;
        wire->_point1 = point1;
        wire->_point2 = point2;
        wire->_bonusLengthCoeff = tuning::kBridgeLengthFactor;
    });
}

} // namespace game::scene
