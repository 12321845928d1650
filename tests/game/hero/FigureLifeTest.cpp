/*
 * Builds two figures with the game's own builder, throws one, revives both and compares their body
 * parts in local space. Physics moves and turns the parts of the fallen figure, so they match
 * again only if reviving undoes that.
 */
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Quat.h"
#include "game/hero/Character.h"
#include "game/scene/HeroBuild.h"
#include "tests/support/GameWorld.h"

#include <gtest/gtest.h>

#include <string>

namespace game::testing {
namespace {

using engine::Quat;
using engine::Vec3;

// The game's own figure, thrown and revived: its parts are what the ragdoll moves.
class FigureLifeTest : public engine::testing::GameWorld, public ::testing::Test {
protected:
    Character* Figure(const std::string& name, Vec3 at) {
        engine::SceneObject* root = scene().CreateObject(name);
        // The root stays inactive until it is placed and built, so the figure wakes complete.
        root->SetActive(false);
        root->GetTransform().SetPosition(at);
        Character* character = scene::BuildCharacter(*root, {}, 3).character;
        root->SetActive(true);
        return character;
    }
};

TEST_F(FigureLifeTest, ARevivedFigureStandsInTheSamePoseAsOneThatNeverFell) {
    Character* fallen = Figure("Fallen", {0, 0.3f, 0});
    Character* standing = Figure("Standing", {0, 0.3f, 4});
    Step(2);
    fallen->Kill({2, 4, 1});
    StepSeconds(3); // thrown, landed and asleep
    const engine::Transform* torso = fallen->GetTransform().Find("Body")->Find("Torso");
    ASSERT_LT(torso->Position().y, 0.5f) << "the throw did not fell it";

    const Vec3 there{5, 0.3f, 5};
    fallen->Resurect(there);
    // The standing figure is resurrected too, so both start the greeting at the same moment and
    // can be compared at its end.
    standing->Resurect(there + Vec3{0, 0, 4});
    StepSeconds(1.5); // "Happy" played through: both hold its last pose

    const engine::Transform& a = *fallen->GetTransform().Find("Body");
    const engine::Transform& b = *standing->GetTransform().Find("Body");
    for (const char* part : {"", "Torso", "Head", "ArmL", "ArmR", "LegL", "LegR"}) {
        SCOPED_TRACE(part);
        // The empty name stands for "Body" itself, the others for its descendants.
        const engine::Transform* pa = *part ? a.Find(part) : &a;
        const engine::Transform* pb = *part ? b.Find(part) : &b;
        ASSERT_TRUE(pa && pb);
        EXPECT_LT(Vec3::Distance(pa->LocalPosition(), pb->LocalPosition()), 1e-4f);
        EXPECT_LT(Quat::Angle(pa->LocalRotation(), pb->LocalRotation()), 0.01f);
    }
    // Equal local poses would also pass if both figures lay down, so the torso's height is checked
    // as well.
    EXPECT_GT(torso->Position().y, there.y + 0.5f);
}

} // namespace
} // namespace game::testing
