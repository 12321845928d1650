#include "game/scene/SceneryBuild.h"

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/render/BlobShadow.h"
#include "game/level/LevelLoader.h"
#include "game/presentation/Scenery.h"
#include "game/scene/GameTuning.h"
#include "game/scene/MeshPart.h"
#include "game/scene/Palette.h"
#include "game/scene/SceneBuild.h"

#include <array>
#include <functional>
#include <string>

namespace game::scene {

namespace {

using Shape = engine::PrimitiveShape;
using engine::Vec3;

// Only the trees cast one: a blended shadow costs a software renderer more than the prop's own
// solids, and rocks and bushes sit on the ground plainly enough without.
void Shadow(engine::SceneObject& root, float radius) {
    auto* shadow = root.AddComponent<engine::BlobShadow>();
    shadow->radius = radius;
    shadow->strength = 0.3f;
}

void GrassTuft(engine::SceneObject& root) {
    engine::Transform& t = root.GetTransform();
    MeshPart(t, "Blade0", Shape::Cone, Palette::Grass(), {0, 0.14f, 0}, {0.13f, 0.28f, 0.13f});
    MeshPart(t, "Blade1", Shape::Cone, Palette::Grass(), {0.1f, 0.1f, 0.05f}, {0.11f, 0.2f, 0.11f});
    MeshPart(t, "Blade2", Shape::Cone, Palette::Grass(), {-0.08f, 0.11f, -0.06f},
             {0.11f, 0.22f, 0.11f});
}

void Flowers(engine::SceneObject& root) {
    GrassTuft(root);
    engine::Transform& t = root.GetTransform();
    MeshPart(t, "Bloom0", Shape::FacetedSphere, Palette::Flower(), {0.02f, 0.3f, 0.02f},
             {0.09f, 0.09f, 0.09f});
    MeshPart(t, "Bloom1", Shape::FacetedSphere, Palette::FlowerLight(), {-0.1f, 0.24f, 0.08f},
             {0.08f, 0.08f, 0.08f});
}

void Rock(engine::SceneObject& root) {
    engine::Transform& t = root.GetTransform();
    MeshPart(t, "Stone", Shape::FacetedSphere, Palette::Rock(), {0, 0.08f, 0},
             {0.7f, 0.38f, 0.55f});
    MeshPart(t, "Pebble", Shape::FacetedSphere, Palette::Rock(), {0.38f, 0.04f, 0.15f},
             {0.26f, 0.16f, 0.22f});
}

void Bush(engine::SceneObject& root) {
    engine::Transform& t = root.GetTransform();
    MeshPart(t, "Leaves0", Shape::FacetedSphere, Palette::LeavesDark(), {0, 0.22f, 0},
             {0.62f, 0.5f, 0.62f});
    MeshPart(t, "Leaves1", Shape::FacetedSphere, Palette::Leaves(), {0.25f, 0.17f, 0.12f},
             {0.42f, 0.36f, 0.42f});
}

void Pine(engine::SceneObject& root) {
    engine::Transform& t = root.GetTransform();
    // Trunks taper up into the leaves: a cone has a quarter of a cylinder's faces.
    MeshPart(t, "Trunk", Shape::Cone, Palette::Trunk(), {0, 0.5f, 0}, {0.2f, 1.0f, 0.2f});
    MeshPart(t, "Lower", Shape::Cone, Palette::LeavesDark(), {0, 0.85f, 0}, {0.95f, 1.0f, 0.95f});
    MeshPart(t, "Upper", Shape::Cone, Palette::LeavesDark(), {0, 1.4f, 0}, {0.65f, 0.8f, 0.65f});
    Shadow(root, 0.7f);
}

void RoundTree(engine::SceneObject& root) {
    engine::Transform& t = root.GetTransform();
    MeshPart(t, "Trunk", Shape::Cone, Palette::Trunk(), {0, 0.7f, 0}, {0.24f, 1.4f, 0.24f});
    MeshPart(t, "Crown", Shape::FacetedSphere, Palette::Leaves(), {0, 1.1f, 0},
             {1.0f, 0.95f, 1.0f});
    Shadow(root, 0.75f);
}

struct Kind {
    const char* name;
    void (*build)(engine::SceneObject&);
    float weight; // how often
    // Its reach from its centre at size 1; for a tree more than its leaves, so it never
    // stands between the camera and a pin near the edge of a level.
    float radius;
};

constexpr std::array<Kind, 6> kKinds{{
    {"Grass", GrassTuft, 3.0f, 0.25f},
    {"Flowers", Flowers, 1.0f, 0.25f},
    {"Rock", Rock, 1.2f, 0.55f},
    {"Bush", Bush, 1.3f, 0.6f},
    {"Pine", Pine, 1.6f, 0.9f},
    {"Tree", RoundTree, 1.2f, 0.9f},
}};

} // namespace

Scenery* BuildScenery(engine::Scene& scene, engine::Transform* root, LevelLoader* loader) {
    // A point of the kingdom's node that does not slide with its scenery.
    engine::Transform* grounds = nullptr;
    if (engine::SceneObject* kingdom = scene.Find("Kingdom")) {
        engine::SceneObject* centre = scene.CreateObject("Grounds", &kingdom->GetTransform());
        centre->GetTransform().SetLocalPosition(tuning::kKingdomCentre);
        grounds = &centre->GetTransform();
    }
    return Build<Scenery>(scene, "Scenery", root, [&](Scenery& scenery) {
        scenery._loader = loader;
        scenery._kingdomCentre = grounds;
        scenery._kingdomRadius = tuning::kKingdomGroundsRadius;
        scenery._pinMargin = tuning::kPropPinMargin;
        scenery._field.seed = tuning::kPropSeed;
        for (const Kind& kind : kKinds) {
            scenery._kinds.push_back(std::make_shared<engine::Template>(
                std::string("Prop") + kind.name,
                [build = kind.build](engine::SceneObject& prop) { build(prop); }));
            scenery._field.kindWeights.push_back(kind.weight);
            scenery._field.kindRadii.push_back(kind.radius);
        }
    });
}

} // namespace game::scene
