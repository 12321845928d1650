#include "game/scene/PinTemplates.h"

#include "engine/render/MeshRenderer.h"
#include "engine/ui/Text.h"
#include "game/level/Colors.h"
#include "game/level/PinPoint.h"
#include "game/scene/Palette.h"
#include "tests/support/GameWorld.h"

#include <gtest/gtest.h>

namespace game {
namespace {

TEST(PinTemplatesTest, EveryKindIsDrawnAndShowsItsOwnerAndPoints) {
    engine::testing::GameWorld world;
    world.Make<Colors>("Colors", [](Colors& c) {
        c._colors = {{PinOwnerType::Foreign, scene::Palette::PinForeign()},
                     {PinOwnerType::Hero, scene::Palette::PinHero()},
                     {PinOwnerType::HeroCurrent, scene::Palette::PinHeroCurrent()}};
    });
    const struct {
        PinType type;
        const char* label;
    } cases[] = {{PinType::Neutral, "7"},
                 {PinType::Enemy, "7"},
                 {PinType::MultX2, "x2"},
                 {PinType::MultX3, "x3"},
                 {PinType::EnemyAdd, "7"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(PinTypeName(c.type));
        PinPoint* pin = scene::PinTemplate(c.type)->Instantiate()->GetComponent<PinPoint>();
        ASSERT_NE(pin, nullptr);
        EXPECT_EQ(pin->Type(), c.type);
        EXPECT_EQ(pin->Owner().Layer(), scene::kPinsLayer);
        pin->SetStartPoints(7);
        world.Step();
        ASSERT_TRUE(pin->_text);
        EXPECT_EQ(pin->_text->GetText(), c.label);
        // Everything visible carries a renderer with a material.
        for (const engine::MeshRenderer* mesh :
             pin->Owner().GetComponentsInChildren<engine::MeshRenderer>(true))
            EXPECT_NE(mesh->GetMaterial(), nullptr) << mesh->Owner().Name();

        pin->SetOwnerType(PinOwnerType::HeroCurrent);
        EXPECT_EQ(pin->_mesh->GetMaterial(), scene::Palette::PinHeroCurrent());
        EXPECT_TRUE(pin->_isActveObject->ActiveSelf());
        EXPECT_FALSE(pin->_text->Owner().ActiveSelf());
        pin->SetOwnerType(PinOwnerType::Hero);
        EXPECT_EQ(pin->_mesh->GetMaterial(), scene::Palette::PinHero());
        EXPECT_FALSE(pin->_isActveObject->ActiveSelf());

        pin->SetCrown(true);
        EXPECT_TRUE(pin->_crownObject->ActiveSelf());
    }
}

} // namespace
} // namespace game
