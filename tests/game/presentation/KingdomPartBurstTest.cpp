#include "game/presentation/KingdomPartBurst.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/particles/ParticleEmitter.h"
#include "game/meta/KingdomVisualGroup.h"
#include "game/presentation/SoundCue.h"
#include "game/scene/MeshPart.h"
#include "game/sound/SoundManager.h"
#include "tests/support/GameWorld.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace game {
namespace {

// A group of three houses in a row, each a wall box with a roof over it, and the burst with its
// emitter.
struct BurstWorld {
    BurstWorld() {
        SoundCue::ResetForTests();
        engine::SceneObject* scenery = world.scene().CreateObject("Scenery");
        group = scenery->AddComponent<KingdomVisualGroup>();
        for (int i = 0; i < 3; ++i) {
            engine::SceneObject* house =
                world.scene().CreateObject("House" + std::to_string(i), &scenery->GetTransform());
            house->GetTransform().SetLocalPosition({2.0f * static_cast<float>(i), 0, 5});
            scene::MeshPart(house->GetTransform(), "Walls", engine::PrimitiveShape::Cube, nullptr,
                            {0, 0.5f, 0}, {1, 1, 1});
            scene::MeshPart(house->GetTransform(), "Roof", engine::PrimitiveShape::Cone, nullptr,
                            {0, 1.5f, 0}, {1, 1, 1});
            group->_objects.emplace_back(house);
        }
        group->Prepare(0);
        group->Show(0); // all off, as a kingdom at building percent 0 shows them
        sparks = world.scene().CreateObject("Sparks")->AddComponent<engine::ParticleEmitter>();
        burst = world.Make<KingdomPartBurst>(
            "Burst", [this](KingdomPartBurst& b) { b._particles = sparks; });
        world.Step();
    }

    int SoundsAsked(const std::string& name) const {
        int count = 0;
        if (const SoundManager* sounds = SoundManager::Instance())
            for (const auto& sound : sounds->Sounds())
                count += sound && sound->Name == name ? 1 : 0;
        return count;
    }

    // How many of the live particles start at the middle of house i (walls and roof: y 1).
    int ParticlesAt(int i) const {
        const engine::Vec3 middle{2.0f * static_cast<float>(i), 1.0f, 5};
        int count = 0;
        for (std::size_t p = 0; p < sparks->ParticleCount(); ++p)
            count += engine::Vec3::Distance(sparks->At(p).position, middle) < 1e-4f ? 1 : 0;
        return count;
    }

    engine::testing::GameWorld world;
    KingdomVisualGroup* group = nullptr;
    engine::ParticleEmitter* sparks = nullptr;
    KingdomPartBurst* burst = nullptr;
};

TEST(KingdomPartBurstTest, EachPartSwitchedOnBurstsAtItsPlaceAndTheFrameSoundsOnce) {
    BurstWorld w;
    w.burst->_particlesPerPart = 10;
    // 0.34 of three parts: int(1.02) = 1, so the first two show; then the third.
    w.group->Show(0.34f);
    EXPECT_EQ(w.ParticlesAt(0), 10);
    EXPECT_EQ(w.ParticlesAt(1), 10);
    EXPECT_EQ(w.ParticlesAt(2), 0);
    EXPECT_EQ(w.SoundsAsked(cues::kKingdomPart), 1) << "two parts in one frame, one sound";

    // Shown again unchanged: nothing new appears, nothing bursts.
    w.group->Show(0.34f);
    EXPECT_EQ(w.sparks->TotalEmitted(), 20u);

    w.world.Step();
    w.sparks->Clear();
    w.group->Show(1);
    EXPECT_EQ(w.ParticlesAt(2), 10);
    EXPECT_EQ(w.sparks->TotalEmitted(), 30u);
    EXPECT_EQ(w.SoundsAsked(cues::kKingdomPart), 2);
}

TEST(KingdomPartBurstTest, PartsOutOfViewMakeNothingAndOneFrameBurstsAtMostItsCap) {
    BurstWorld w;
    w.group->Owner().SetActive(false); // the scenery is away
    w.group->Show(1);
    EXPECT_EQ(w.sparks->TotalEmitted(), 0u);
    EXPECT_EQ(w.SoundsAsked(cues::kKingdomPart), 0);

    w.group->Show(0);
    w.group->Owner().SetActive(true);
    w.burst->_particlesPerPart = 5;
    w.burst->_maxBurstsPerFrame = 2;
    w.group->Show(1);
    EXPECT_EQ(w.sparks->TotalEmitted(), 10u);
    EXPECT_EQ(w.SoundsAsked(cues::kKingdomPart), 1);
}

} // namespace
} // namespace game
