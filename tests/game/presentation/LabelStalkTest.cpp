// A number lifted well clear of its place over another pin hangs on a stalk standing on its own
// pin; a number at its place has none, and a stalk goes when its number settles back.
#include "engine/camera/Camera.h"
#include "engine/core/Scene.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Text.h"
#include "game/level/LevelCamera.h"
#include "game/level/LevelLoader.h"
#include "game/level/PinPoint.h"
#include "game/presentation/LabelLayout.h"
#include "tests/support/GameWorld.h"

#include <gtest/gtest.h>

#include <vector>

namespace game {
namespace {

using engine::Vec3;

class LabelStalkTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::SceneObject* camera = world.scene().CreateObject("Main Camera");
        camera->GetTransform().SetPositionAndRotation(Vec3{0, 0, 1} - LevelCamera::Rotation() *
                                                                          Vec3::Forward() * 10.0f,
                                                      LevelCamera::Rotation());
        camera->AddComponent<engine::Camera>();
        loader = world.Make<LevelLoader>("Loader");
        layout = world.Make<LabelLayout>("LabelLayout", [&](LabelLayout& l) {
            l._loader = loader;
            l._stalkMaterial = stalk;
        });
    }

    // A pin at `at` whose number stands `height` over it.
    PinPoint* Pin(Vec3 at, const char* number, float height = 1.2f) {
        PinPoint* pin = world.Make<PinPoint>("Pin", [&](PinPoint& p) { p._radius = 0.6f; });
        pin->GetTransform().SetPosition(at);
        engine::SceneObject* label = world.scene().CreateObject("Label", &pin->GetTransform());
        label->GetTransform().SetLocalPosition({0, height, 0});
        auto* text = label->AddComponent<engine::Text>();
        text->fontSize = 44;
        text->SetText(number);
        pin->_text = text;
        loader->CreatedPins->emplace_back(pin);
        return pin;
    }

    std::vector<const engine::Transform*> Stalks() {
        std::vector<const engine::Transform*> out;
        for (const engine::Transform* child : layout->GetTransform().Children())
            if (child->Owner().ActiveInHierarchy())
                out.push_back(child);
        return out;
    }

    engine::testing::GameWorld world;
    std::shared_ptr<engine::Material> stalk = engine::Material::Make("Stalk", {0, 0, 0});
    LevelLoader* loader = nullptr;
    LabelLayout* layout = nullptr;
};

TEST_F(LabelStalkTest, ALiftedNumberStandsOnAStalkFromItsOwnPin) {
    Pin({0, 0, 0}, "12");
    // Its number, low over it, lies right on the nearer one's.
    PinPoint* far = Pin({0, 0, 0.6f}, "340", 0.2f);
    world.Step();
    const std::vector<const engine::Transform*> stalks = Stalks();
    ASSERT_EQ(stalks.size(), 1u);
    const engine::Transform& s = *stalks[0];
    const Vec3 half = s.Rotation() * Vec3::Up() * (s.LocalScale().y * 0.5f);
    const Vec3 foot = s.Position() - half, top = s.Position() + half;
    EXPECT_LT(Vec3::Distance(foot, far->GetTransform().Position()), 1e-4f);
    const engine::Transform& label = far->_text->GetTransform();
    EXPECT_GT(label.LocalPosition().y, 0.2f + 0.4f);        // lifted well clear
    EXPECT_LT(Vec3::Distance(top, label.Position()), 0.3f); // up to its number's foot
    EXPECT_LT(top.y, label.Position().y);
    EXPECT_EQ(s.Owner().GetComponent<engine::MeshRenderer>()->GetMaterial(), stalk);

    // Apart again: the number back at its place, the stalk gone.
    far->GetTransform().SetPosition({4, 0, 0.6f});
    world.Step();
    EXPECT_TRUE(Stalks().empty());
}

} // namespace
} // namespace game
