#include "game/scene/KingdomBuild.h"

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Quat.h"
#include "engine/render/MeshRenderer.h"
#include "game/bridge/BridgeConnector.h"
#include "game/level/PinPoint.h"
#include "game/meta/KingdomController.h"
#include "game/meta/KingdomLoadProcess.h"
#include "game/meta/KingdomVisual.h"
#include "game/meta/KingdomVisualGroup.h"
#include "game/meta/MenuLoadProcess.h"
#include "game/scene/GameTuning.h"
#include "game/scene/MeshPart.h"
#include "game/scene/PinTemplates.h"
#include "game/scene/SceneBuild.h"

#include <array>
#include <cmath>
#include <string>
#include <vector>

namespace game::scene {

namespace {

using Shape = engine::PrimitiveShape;
using Material = std::shared_ptr<engine::Material>;

struct Look {
    Material wall = engine::Material::Make("Kingdom wall", {0.86f, 0.8f, 0.68f});
    Material roof = engine::Material::Make("Kingdom roof", {0.3f, 0.42f, 0.85f});
    Material house = engine::Material::Make("Kingdom house", {0.95f, 0.9f, 0.8f});
    Material houseRoof = engine::Material::Make("Kingdom house roof", {0.78f, 0.4f, 0.25f});
    Material trunk = engine::Material::Make("Kingdom trunk", {0.45f, 0.3f, 0.18f});
    Material leaves = engine::Material::Make("Kingdom leaves", {0.2f, 0.55f, 0.25f});
};

const Look& Looks() {
    static const Look look;
    return look;
}

engine::SceneObject* Node(engine::Transform& parent, const std::string& name,
                          engine::Vec3 position) {
    engine::SceneObject* node = parent.Owner().GetScene().CreateObject(name, &parent);
    node->GetTransform().SetLocalPosition(position);
    return node;
}

using Parts = std::vector<engine::Handle<engine::SceneObject>>;

// The wall around the kingdom's centre, course by course, and a tower at each corner with its
// roof on top: revealed from the ground up.
Parts Walls(engine::Transform& group) {
    const Look& look = Looks();
    constexpr float kHalf = 4.0f;   // half the side of the square
    constexpr float kBlock = 1.6f;  // length of one wall block
    constexpr float kCourse = 0.5f; // height of one course
    constexpr int kCourses = 2;
    constexpr int kBlocksPerSide = 5;
    Parts parts;
    for (int course = 0; course < kCourses; ++course) {
        const float y = kCourse * (static_cast<float>(course) + 0.5f);
        for (int side = 0; side < 4; ++side)
            for (int i = 0; i < kBlocksPerSide; ++i) {
                // The front side stays open in the middle: the gate the hero looks through.
                if (side == 0 && i == kBlocksPerSide / 2)
                    continue;
                const float along = -kHalf + kBlock * (static_cast<float>(i) + 0.5f);
                const bool alongX = side % 2 == 0;
                const float across = side < 2 ? -kHalf : kHalf;
                const engine::Vec3 at =
                    alongX ? engine::Vec3{along, y, across} : engine::Vec3{across, y, along};
                const engine::Vec3 size = alongX ? engine::Vec3{kBlock * 0.96f, kCourse, 0.4f}
                                                 : engine::Vec3{0.4f, kCourse, kBlock * 0.96f};
                parts.emplace_back(MeshPart(group,
                                            "Wall" + std::to_string(course) + "_" +
                                                std::to_string(side) + "_" + std::to_string(i),
                                            Shape::Cube, look.wall, at, size));
            }
    }
    constexpr float kTowerSection = 0.8f;
    constexpr int kSections = 3;
    int tower = 0;
    for (float x : {-kHalf, kHalf})
        for (float z : {-kHalf, kHalf}) {
            const std::string name = "Tower" + std::to_string(tower++);
            for (int s = 0; s < kSections; ++s)
                parts.emplace_back(MeshPart(group, name + "_" + std::to_string(s), Shape::Cylinder,
                                            look.wall,
                                            {x, kTowerSection * (static_cast<float>(s) + 0.5f), z},
                                            {0.9f, kTowerSection, 0.9f}));
            parts.emplace_back(MeshPart(group, name + "_Roof", Shape::Cone, look.roof,
                                        {x, kTowerSection * kSections + 0.45f, z},
                                        {1.1f, 0.9f, 1.1f}));
        }
    return parts;
}

// The keep at the centre and houses around it: revealed from the keep outwards.
Parts Houses(engine::Transform& group) {
    const Look& look = Looks();
    Parts parts;
    engine::SceneObject* keep = Node(group, "Keep", {0, 0, 0});
    MeshPart(keep->GetTransform(), "Hall", Shape::Cube, look.wall, {0, 1.0f, 0},
             {1.8f, 2.0f, 1.8f});
    MeshPart(keep->GetTransform(), "Spire", Shape::Cone, look.roof, {0, 2.6f, 0},
             {1.9f, 1.2f, 1.9f});
    parts.emplace_back(keep);
    // Two rings of houses, the inner one first.
    constexpr std::array<float, 2> kRings{1.9f, 2.9f};
    constexpr std::array<int, 2> kCounts{5, 7};
    int n = 0;
    for (std::size_t ring = 0; ring < kRings.size(); ++ring)
        for (int i = 0; i < kCounts[ring]; ++i) {
            // Turned a little per ring so the outer houses fill the inner ones' gaps; none in
            // the gateway at the front.
            const float angle = (static_cast<float>(i) + 0.5f * static_cast<float>(ring)) /
                                    static_cast<float>(kCounts[ring]) * 6.2831853f +
                                0.6f;
            const engine::Vec3 at{kRings[ring] * std::sin(angle), 0,
                                  kRings[ring] * std::cos(angle)};
            if (at.z < -2.2f && std::fabs(at.x) < 0.8f)
                continue;
            engine::SceneObject* house = Node(group, "House" + std::to_string(n++), at);
            house->GetTransform().SetLocalRotation(engine::Quat::Euler(0, angle * 57.29578f, 0));
            MeshPart(house->GetTransform(), "Walls", Shape::Cube, look.house, {0, 0.35f, 0},
                     {0.8f, 0.7f, 0.7f});
            MeshPart(house->GetTransform(), "Roof", Shape::Cone, look.houseRoof, {0, 0.95f, 0},
                     {0.95f, 0.5f, 0.85f});
            parts.emplace_back(house);
        }
    return parts;
}

// Trees around the wall, in an order of their own that stays the same from run to run.
Parts Trees(engine::Transform& group) {
    const Look& look = Looks();
    Parts parts;
    constexpr int kTrees = 14;
    for (int i = 0; i < kTrees; ++i) {
        const float angle = static_cast<float>(i) / kTrees * 6.2831853f;
        const float radius = 5.6f + 0.8f * static_cast<float>(i % 3);
        const engine::Vec3 at{radius * std::sin(angle), 0, radius * std::cos(angle)};
        // Not in front of the gate, where the hero walks in and the camera looks.
        if (at.z < -4.0f && std::fabs(at.x) < 2.5f)
            continue;
        engine::SceneObject* tree = Node(group, "Tree" + std::to_string(i), at);
        MeshPart(tree->GetTransform(), "Trunk", Shape::Cylinder, look.trunk, {0, 0.35f, 0},
                 {0.2f, 0.7f, 0.2f});
        MeshPart(tree->GetTransform(), "Leaves", Shape::Cone, look.leaves, {0, 1.15f, 0},
                 {0.9f, 1.2f, 0.9f});
        parts.emplace_back(tree);
    }
    return parts;
}

KingdomVisualGroup* Group(engine::Scene& scene, engine::Transform& scenery, const char* name,
                          KingdomVisualGroup::ShowType type, Parts (*build)(engine::Transform&)) {
    engine::SceneObject* node = scene.CreateObject(name, &scenery);
    Parts parts = build(node->GetTransform());
    auto* group = node->AddComponent<KingdomVisualGroup>();
    group->_showType = type;
    group->_objects = std::move(parts);
    return group;
}

} // namespace

KingdomController* BuildKingdom(engine::Scene& scene, engine::Transform* parent) {
    BridgeConnector* connector = scene.FindComponent<BridgeConnector>();
    engine::SceneObject* root = scene.CreateObject("Kingdom", parent);
    root->SetActive(false);
    engine::Transform& node = root->GetTransform();
    node.SetLocalPosition(tuning::kKingdomHome);

    // The kingdom's pin, where the hero arrives: a plain neutral pin worth nothing, at the
    // node's origin, so the camera anchor and the scenery come along when the node is moved
    // beside the hero.
    engine::SceneObject* pinObject = PinTemplate(PinType::Neutral)->Instantiate(&node);
    pinObject->SetName("KingdomPin");
    auto* pin = pinObject->GetComponent<PinPoint>();
    pinObject->SetActive(false);

    engine::SceneObject* camera = Node(node, "KingdomCamera", tuning::kKingdomCameraOffset);
    camera->GetTransform().SetRotation(engine::Quat::LookRotation(
        tuning::kKingdomCameraTarget - tuning::kKingdomCameraOffset, engine::Vec3::Up()));

    // The scenery slides in and out; its groups reveal their parts as the score grows.
    engine::SceneObject* scenery = Node(node, "Scenery", {});
    engine::SceneObject* centre = Node(scenery->GetTransform(), "Centre", tuning::kKingdomCentre);
    centre->GetTransform().SetLocalScale(
        {tuning::kKingdomScale, tuning::kKingdomScale, tuning::kKingdomScale});
    std::vector<engine::Handle<KingdomVisualGroup>> groups{
        Group(scene, centre->GetTransform(), "Walls", KingdomVisualGroup::ShowType::Height, Walls),
        Group(scene, centre->GetTransform(), "Houses", KingdomVisualGroup::ShowType::Distance,
              Houses),
        Group(scene, centre->GetTransform(), "Trees", KingdomVisualGroup::ShowType::Random, Trees)};
    scenery->SetActive(false);

    auto* toKingdom = root->AddComponent<KingdomLoadProcess>();
    toKingdom->_connector = connector;
    toKingdom->_levelShift = tuning::kKingdomShift;
    toKingdom->_createBridgeTime = tuning::kKingdomBridgeTime;
    auto* toMenu = root->AddComponent<MenuLoadProcess>();
    toMenu->_connector = connector;
    toMenu->_levelShift = tuning::kMenuReturnShift;
    toMenu->_createBridgeTime = tuning::kKingdomBridgeTime;

    // On the controller's node, not the scenery: the saved percent stays fresh while the
    // scenery is away.
    root->AddComponent<KingdomVisual>()->_visualGroups = std::move(groups);

    auto* controller = root->AddComponent<KingdomController>();
    controller->_pin = pin;
    controller->_camera = &camera->GetTransform();
    controller->_kingdomObject = scenery;
    controller->_loadProcess = toKingdom;
    controller->_menuLoadProcess = toMenu;
    controller->_easeIn = tuning::kKingdomEaseIn;
    controller->_easeOut = tuning::kKingdomEaseOut;
    controller->_distance = tuning::kKingdomSlideDistance;
    root->SetActive(true);
    return controller;
}

} // namespace game::scene
