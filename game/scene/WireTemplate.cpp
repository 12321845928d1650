#include "game/scene/WireTemplate.h"

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Quat.h"
#include "engine/render/MeshRenderer.h"
#include "engine/rope/Rope.h"
#include "engine/rope/RopeChain.h"
#include "engine/rope/RopeCursor.h"
#include "game/bridge/Wire.h"
#include "game/presentation/BridgeEnds.h"
#include "game/scene/GameTuning.h"
#include "game/scene/MeshPart.h"
#include "game/scene/Palette.h"

namespace game::scene {

namespace {

// A side rope lies along the plank's end, a little above its top, and is a little longer than a
// segment, so the pieces of neighbouring planks overlap and the rope stays whole where it bends.
constexpr float kRopeThickness = 0.035f;
constexpr float kRopeAcross = kPlankSize.x * 0.5f;
constexpr float kRopeUp = kPlankSize.y * 0.5f + kRopeThickness * 0.3f;
// The posts at both ends: on the pin's top beside the planks, standing above the rope's end.
constexpr float kPostThickness = 0.07f;
constexpr float kPostHeight = 0.34f;
constexpr float kPostAcross = kRopeAcross + 0.02f;
constexpr float kPostFoot = -0.05f; // the pin's top, from the rope's end (its lift)

// One plank: the link node itself stays unscaled and unturned (the hero rides it, upright);
// its first child faces along the rope and holds the board and the two side ropes.
std::shared_ptr<engine::Template> PlankTemplate() {
    return std::make_shared<engine::Template>("Link", [](engine::SceneObject& root) {
        engine::Scene& scene = root.GetScene();
        engine::Transform& look = scene.CreateObject("Plank", &root.GetTransform())->GetTransform();
        MeshPart(look, "Board", engine::PrimitiveShape::Cube, Palette::Plank(), {}, kPlankSize);
        // Thin boxes: at this size they read as round, and a bridge has hundreds of pieces,
        // which a software renderer pays for by the vertex.
        for (float side : {-1.0f, 1.0f})
            MeshPart(look, side < 0 ? "Rope left" : "Rope right", engine::PrimitiveShape::Cube,
                     Palette::BridgeRope(), {side * kRopeAcross, kRopeUp, 0},
                     {kRopeThickness, kRopeThickness, kRopeSegmentLength * 1.2f});
    });
}

// Two posts on an end anchor, one each side of the planks (the anchor faces along the bridge);
// squared timbers, as cheap to draw as the planks.
void Posts(engine::Transform& anchor) {
    for (float side : {-1.0f, 1.0f})
        MeshPart(anchor, "Post", engine::PrimitiveShape::Cube, Palette::BridgePost(),
                 {side * kPostAcross, kPostFoot + kPostHeight * 0.5f, 0},
                 {kPostThickness, kPostHeight, kPostThickness});
}

} // namespace

std::shared_ptr<engine::Template> WireTemplate() {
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
        Posts(*point1);
        Posts(*point2);

        auto* rope = root.AddComponent<engine::Rope>();
        rope->startAnchor = point1;
        rope->endAnchor = point2;
        rope->floor = floor;
        rope->segmentLength = kRopeSegmentLength;
        rope->damping = tuning::kBridgeDamping;
        auto* cursor = root.AddComponent<engine::RopeCursor>();
        cursor->rope = rope;
        auto* chain = root.AddComponent<engine::RopeChain>();
        chain->rope = rope;
        chain->linkTemplate = plank;
        chain->floor = floor;
        chain->linkHalfExtents = kPlankSize * 0.5f;
        chain->faceFirstChild = true;

        auto* wire = root.AddComponent<Wire>();
        wire->_rope = rope;
        wire->_cursor = cursor;
        wire->_point1 = point1;
        wire->_point2 = point2;
        wire->_bonusLengthCoeff = tuning::kBridgeLengthFactor;

        auto* ends = root.AddComponent<BridgeEnds>();
        ends->_point1 = point1;
        ends->_point2 = point2;
    });
}

} // namespace game::scene
