#include "game/level/PinPoint.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "game/core/GameSave.h"
#include "game/level/Colors.h"
#include "game/level/IScoreVisual.h"
#include "tests/support/GameWorld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <memory>
#include <vector>

namespace game {
namespace {

struct RecordingVisual : engine::Component, IScoreVisual {
    std::vector<std::pair<int, float>> shown;
    void SetScore(int score, float time) override { shown.emplace_back(score, time); }
};

struct PinFixture {
    engine::testing::GameWorld world;
    PinPoint* pin = nullptr;
    engine::Text* text = nullptr;
    engine::SceneObject* crown = nullptr;
    RecordingVisual* visual = nullptr;

    PinFixture(PinType type, int points, bool crowned = false) {
        pin = world.Make<PinPoint>("Pin", [&](PinPoint& p) {
            p._type = type;
            p._startPoints = points;
            p._ifHasCrown = crowned;
            text = world.scene()
                       .CreateObject("Label", &p.GetTransform())
                       ->AddComponent<engine::Text>();
            crown = world.scene().CreateObject("Crown", &p.GetTransform());
            p._text = text;
            p._crownObject = crown;
            visual = p.Owner().AddComponent<RecordingVisual>();
        });
    }
};

TEST(PinPointTest, OwnerDecidesSelectionAndConquest) {
    PinFixture f(PinType::Neutral, 3);
    PinPoint& pin = *f.pin;
    EXPECT_EQ(pin.OwnerType(), PinOwnerType::Foreign);
    EXPECT_FALSE(pin.IfConquered());
    EXPECT_FALSE(pin.IfCanBeSelected());
    pin.SetOwnerType(PinOwnerType::HeroCurrent);
    EXPECT_TRUE(pin.IfConquered());
    EXPECT_TRUE(pin.IfCanBeSelected());
    pin.SetOwnerType(PinOwnerType::Hero);
    EXPECT_TRUE(pin.IfConquered());
    EXPECT_FALSE(pin.IfCanBeSelected());
}

TEST(PinPointTest, LabelsAndScoreDisplayByKind) {
    struct Case {
        PinType type;
        const char* label;
        bool counts; // the score display shows the points
    };
    for (const Case& c : {Case{PinType::Neutral, "7", true}, Case{PinType::Enemy, "7", true},
                          Case{PinType::EnemyAdd, "7", true}, Case{PinType::MultX2, "x2", false},
                          Case{PinType::MultX3, "x3", false}}) {
        SCOPED_TRACE(PinTypeName(c.type));
        PinFixture f(c.type, 7);
        f.world.Step(); // first active: the display shows the points at once
        EXPECT_EQ(f.pin->Points(), 7);
        if (c.counts)
            EXPECT_EQ(f.visual->shown, (std::vector<std::pair<int, float>>{{7, 0.0f}}));
        else
            EXPECT_TRUE(f.visual->shown.empty());

        f.pin->SetStartPoints(12);
        EXPECT_EQ(f.text->GetText(), c.label == std::string("7") ? "12" : c.label);
        EXPECT_EQ(f.pin->Points(), 12);
        f.pin->SetPoints(-1, 0.3f); // a used multiplier still reads "x2"/"x3"
        EXPECT_EQ(f.pin->Points(), -1);
        if (!c.counts)
            EXPECT_EQ(f.text->GetText(), c.label);
        else
            EXPECT_EQ(f.visual->shown.back(), std::make_pair(-1, 0.3f));
    }
}

TEST(PinPointTest, CrownShowsAndCountsOnce) {
    PinFixture plain(PinType::Enemy, 5);
    EXPECT_TRUE(plain.crown->ActiveSelf()); // as the template made it, until values apply
    plain.pin->ApplyStartValues();
    EXPECT_FALSE(plain.crown->ActiveSelf());
    EXPECT_FALSE(plain.pin->TryTakeCrownScore());
    EXPECT_EQ(GameSave::Crowns(), 0);

    plain.pin->SetCrown(true);
    EXPECT_TRUE(plain.crown->ActiveSelf());
    GameSave::SetCrowns(2);
    EXPECT_TRUE(plain.pin->TryTakeCrownScore());
    // Counted: a later attack on the won pin finds no crown to count again.
    EXPECT_FALSE(plain.pin->IfHasCrown());
    EXPECT_FALSE(plain.pin->TryTakeCrownScore());
    EXPECT_EQ(GameSave::Crowns(), 3);
    plain.pin->SetCrown(false);
    EXPECT_FALSE(plain.crown->ActiveSelf());

    // A saved count at the top (a tampered save) stays there instead of overflowing.
    plain.pin->SetCrown(true);
    GameSave::SetCrowns(std::numeric_limits<int>::max());
    EXPECT_TRUE(plain.pin->TryTakeCrownScore());
    EXPECT_EQ(GameSave::Crowns(), std::numeric_limits<int>::max());
}

TEST(PinPointTest, ShowPopsInOnlyAHiddenPin) {
    PinFixture f(PinType::Neutral, 1);
    engine::Transform& node = f.pin->GetTransform();
    node.SetLocalScale({2, 2, 2});
    f.pin->_showTime = 0.5f;
    f.pin->_showDelay = {0.1f, 0.2f};

    f.pin->Show(0); // never hidden: nothing happens
    EXPECT_EQ(node.LocalScale(), engine::Vec3(2, 2, 2));

    f.pin->Hide(0);
    f.pin->Hide(0);
    EXPECT_TRUE(f.pin->IfHided());
    EXPECT_FALSE(f.pin->Owner().ActiveSelf());

    f.pin->Show(0);
    EXPECT_TRUE(f.pin->Owner().ActiveSelf());
    EXPECT_EQ(node.LocalScale(), engine::Vec3(0, 0, 0)); // at once, before the delay
    f.world.StepSeconds(0.3);
    EXPECT_GT(node.LocalScale().x, 0.0f);
    EXPECT_LT(node.LocalScale().x, 2.0f);

    // Hidden and shown again mid pop-in: it grows back to its full size, not to where it was.
    f.pin->Hide(0);
    f.pin->Show(0);
    f.world.StepSeconds(1.0);
    EXPECT_EQ(node.LocalScale(), engine::Vec3(2, 2, 2));
}

TEST(PinPointTest, PopInWaitsItsDelayThenGrowsOverItsTimeWithItsEasing) {
    struct Case {
        engine::Ease ease;
        float halfway; // the scale at half the pop-in time, of a full scale of 2
    };
    for (Case c : {Case{engine::Ease::Linear, 1.0f}, Case{engine::Ease::InQuad, 0.5f}}) {
        PinFixture f(PinType::Neutral, 1);
        engine::Transform& node = f.pin->GetTransform();
        node.SetLocalScale({2, 2, 2});
        f.pin->_showTime = 0.5f;
        f.pin->_showEasing = c.ease;
        f.pin->_showDelay = {0.25f, 0.25f};
        f.pin->Hide(0);
        f.pin->Show(0);

        // Frames of 1/60 s: 15 frames are the delay, 30 the growth.
        f.world.Step(14);
        EXPECT_EQ(node.LocalScale(), engine::Vec3(0, 0, 0)) << "still in its delay";
        f.world.Step(16);
        EXPECT_NEAR(node.LocalScale().x, c.halfway, 0.01f);
        f.world.Step(14);
        EXPECT_LT(node.LocalScale().x, 2.0f);
        f.world.Step(5);
        EXPECT_EQ(node.LocalScale(), engine::Vec3(2, 2, 2));
    }
}

TEST(PinPointTest, PopInDelaysAreDrawnFromTheirRange) {
    // Several pins shown together start growing at different moments inside the range.
    engine::testing::GameWorld world;
    std::vector<PinPoint*> pins;
    for (int i = 0; i < 8; ++i) {
        PinPoint* pin = world.Make<PinPoint>("Pin");
        pin->_showTime = 0.5f;
        pin->_showDelay = {0.1f, 0.4f};
        pin->Hide(0);
        pin->Show(0);
        pins.push_back(pin);
    }
    std::vector<int> firstGrowth(pins.size(), -1);
    for (int frame = 1; frame <= 40; ++frame) {
        world.Step();
        for (std::size_t i = 0; i < pins.size(); ++i)
            if (firstGrowth[i] < 0 && pins[i]->GetTransform().LocalScale().x > 0.0f)
                firstGrowth[i] = frame;
    }
    // Frames of 1/60 s: growth shows in the frame after the delay has run out.
    for (int frame : firstGrowth) {
        EXPECT_GE(frame, 7);
        EXPECT_LE(frame, 26);
    }
    EXPECT_GT(*std::max_element(firstGrowth.begin(), firstGrowth.end()),
              *std::min_element(firstGrowth.begin(), firstGrowth.end()) + 3);
}

// A pin with a body, a marker and a label, each in the state the owner will not leave it in,
// so every switch shows.
struct OwnerVisualFixture {
    engine::testing::GameWorld world;
    std::shared_ptr<engine::Material> templateMaterial = engine::Material::Make("Template", {});
    PinPoint* pin = nullptr;
    engine::MeshRenderer* mesh = nullptr;
    engine::SceneObject* marker = nullptr;
    engine::SceneObject* label = nullptr;

    OwnerVisualFixture() {
        pin = world.Make<PinPoint>("Pin", [&](PinPoint& p) {
            engine::Scene& scene = world.scene();
            mesh =
                scene.CreateObject("Body", &p.GetTransform())->AddComponent<engine::MeshRenderer>();
            mesh->SetMaterial(templateMaterial);
            marker = scene.CreateObject("Marker", &p.GetTransform());
            label = scene.CreateObject("Label", &p.GetTransform());
            p._mesh = mesh;
            p._isActveObject = marker;
            p._text = label->AddComponent<engine::Text>();
        });
    }
    void Prime(PinOwnerType owner) {
        marker->SetActive(owner != PinOwnerType::HeroCurrent);
        label->SetActive(owner != PinOwnerType::Foreign);
    }
    Colors* MakeColors(std::vector<Colors::ColorState> states) {
        return world.Make<Colors>("Colors", [&](Colors& c) { c._colors = std::move(states); });
    }
};

TEST(PinPointTest, OwnerPicksThePaletteMaterialTheMarkerAndTheLabel) {
    const auto foreign = engine::Material::Make("Foreign", {});
    const auto hero = engine::Material::Make("Hero", {});
    const auto current = engine::Material::Make("HeroCurrent", {});
    const auto shadowed = engine::Material::Make("Second", {});
    using States = std::vector<Colors::ColorState>;
    const States full{{PinOwnerType::Foreign, foreign},
                      {PinOwnerType::HeroCurrent, current},
                      {PinOwnerType::Hero, hero},
                      {PinOwnerType::Hero, shadowed}};
    const States noHero{{PinOwnerType::Foreign, foreign}, {PinOwnerType::HeroCurrent, current}};
    // The first state for the owner counts, even when it carries no material.
    const States heroWithoutMaterial{{PinOwnerType::Hero, nullptr}, {PinOwnerType::Hero, hero}};

    struct Case {
        const char* name;
        const States* palette;
        PinOwnerType owner;
        std::shared_ptr<engine::Material> material; // none: the template's stays
    };
    for (const Case& c : {Case{"current", &full, PinOwnerType::HeroCurrent, current},
                          Case{"hero", &full, PinOwnerType::Hero, hero},
                          Case{"foreign", &full, PinOwnerType::Foreign, foreign},
                          Case{"no state", &noHero, PinOwnerType::Hero, nullptr},
                          Case{"no material", &heroWithoutMaterial, PinOwnerType::Hero, nullptr}}) {
        SCOPED_TRACE(c.name);
        OwnerVisualFixture f;
        f.MakeColors(*c.palette);
        f.Prime(c.owner);
        f.pin->SetOwnerType(c.owner);
        EXPECT_EQ(f.pin->OwnerType(), c.owner);
        EXPECT_EQ(f.mesh->GetMaterial(), c.material ? c.material : f.templateMaterial);
        EXPECT_EQ(f.marker->ActiveSelf(), c.owner == PinOwnerType::HeroCurrent);
        EXPECT_EQ(f.label->ActiveSelf(), c.owner == PinOwnerType::Foreign);
    }
}

TEST(PinPointTest, WithoutAPaletteTheOwnerChangesButNotTheLook) {
    OwnerVisualFixture f;
    f.Prime(PinOwnerType::HeroCurrent); // marker off, label on
    f.pin->SetOwnerType(PinOwnerType::HeroCurrent);
    EXPECT_EQ(f.pin->OwnerType(), PinOwnerType::HeroCurrent);
    EXPECT_EQ(f.mesh->GetMaterial(), f.templateMaterial);
    EXPECT_FALSE(f.marker->ActiveSelf());
    EXPECT_TRUE(f.label->ActiveSelf());

    // A palette in the scene, but none handed over: still nothing.
    f.MakeColors({{PinOwnerType::HeroCurrent, engine::Material::Make("HeroCurrent", {})}});
    f.pin->UpdateVisual(nullptr, PinOwnerType::HeroCurrent);
    EXPECT_EQ(f.mesh->GetMaterial(), f.templateMaterial);
    EXPECT_FALSE(f.marker->ActiveSelf());

    // A palette that is gone again (a reloaded scene) reads as none.
    f.world.scene().DestroyImmediate(&Colors::Instance->Owner());
    f.pin->SetOwnerType(PinOwnerType::HeroCurrent);
    EXPECT_EQ(f.mesh->GetMaterial(), f.templateMaterial);
    EXPECT_FALSE(f.marker->ActiveSelf());

    // A bare pin (no body, marker or label) takes an owner without harm.
    f.MakeColors({{PinOwnerType::Hero, engine::Material::Make("Hero", {})}});
    PinPoint* bare = f.world.Make<PinPoint>("Bare");
    bare->SetOwnerType(PinOwnerType::Hero);
    EXPECT_EQ(bare->OwnerType(), PinOwnerType::Hero);
}

} // namespace
} // namespace game
