/*
 * Follows score pop-ups from the announced amount to their removal. The fixture puts the component
 * under a canvas and steps once so that it listens; from then on an amount added to the saved
 * score, directly or by converted crowns, creates a child under it. The tests read that child's
 * label, scale and transparency after a counted number of frames, and finally check that
 * destroying the component ends its subscription.
 */
#include "game/capture/ScoresIncome.h"

#include "engine/core/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GroupTransparency.h"
#include "engine/ui/Text.h"
#include "game/capture/CrownsController.h"
#include "game/core/EventsManager.h"
#include "game/core/GameSave.h"
#include "game/scene/CrownTemplate.h"
#include "game/scene/ScorePopupTemplate.h"
#include "tests/game/capture/CaptureWorld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace game {
namespace {

// Frames of 1/8 s: the grow-in of 0.5 s ends exactly on a frame.
constexpr int kFrameMs = 125;

class ScoresIncomeTest : public ::testing::Test {
protected:
    testing::CaptureWorld world;
    ScoresIncome* income = nullptr;

    void SetUp() override {
        engine::SceneObject* canvas = world.scene().CreateObject("Canvas");
        canvas->AddComponent<engine::Canvas>();
        income = game::scene::Build<ScoresIncome>(world.scene(), "Income", &canvas->GetTransform(),
                                                  [](ScoresIncome& s) {
                                                      s._prefab = scene::ScorePopupTemplate();
                                                      s._animTime = 0.5f;
                                                      s._animScale = 0.1f;
                                                  });
        world.Step(); // first active: subscribed from here on
    }

    engine::Transform& Root() const { return income->GetTransform(); }
    // Pop-ups are direct children of the component's node in the order they were made, so the last
    // index is the newest.
    engine::SceneObject& Popup(std::size_t i) const { return Root().Child(i)->Owner(); }
    std::string Label(std::size_t i) const {
        return Popup(i).GetComponentInChildren<engine::Text>(true)->GetText();
    }
    float Alpha(std::size_t i) const {
        return Popup(i).GetComponentInChildren<engine::GroupTransparency>(true)->alpha;
    }
};

TEST_F(ScoresIncomeTest, PopupGrowsByTheAmountThenSwellsFadesAndGoes) {
    struct Case {
        int score;
        float peak; // template scale 1 + 0.1 per point
    };
    // The three amounts put the peak below, exactly at and again below the final scale of 2. For
    // 10 points it is 1 + 10 x 0.1 = 2, so there is nothing left to swell, and an amount of 0
    // still pops up, at the template's own scale.
    for (const Case& c : {Case{1, 1.1f}, Case{10, 2.0f}, Case{0, 1.0f}}) {
        SCOPED_TRACE(c.score);
        GameSave::AddScore(c.score);
        // Exactly one child also means that the pop-up of the previous case has been removed.
        ASSERT_EQ(Root().ChildCount(), 1u);
        EXPECT_EQ(Label(0), "x" + std::to_string(c.score));
        EXPECT_EQ(Popup(0).GetTransform().LocalScale(), engine::Vec3::Zero());

        // Four frames of 125 ms, the whole of the 0.5 s grow-in, so the scale is read at its peak.
        world.Advance(500, kFrameMs);
        const engine::Vec3 grown = Popup(0).GetTransform().LocalScale();
        EXPECT_NEAR(grown.x, c.peak, 1e-5f);
        EXPECT_NEAR(grown.y, c.peak, 1e-5f);
        EXPECT_NEAR(grown.z, c.peak, 1e-5f);
        EXPECT_FLOAT_EQ(Alpha(0), 1.0f);

        world.Advance(kFrameMs, kFrameMs); // on the way to 2 and transparent
        const float swelling = Popup(0).GetTransform().LocalScale().x;
        // The bounds work whichever of the two scales is larger; for 10 points they meet and leave
        // only 2.
        EXPECT_GE(swelling, std::min(c.peak, 2.0f));
        EXPECT_LE(swelling, std::max(c.peak, 2.0f));
        EXPECT_GT(Alpha(0), 0.0f);
        EXPECT_LT(Alpha(0), 1.0f);
        world.Advance(kFrameMs, kFrameMs); // past 0.2 s: swollen to 2, faded out, removed
        EXPECT_EQ(Root().ChildCount(), 0u);
    }
}

TEST_F(ScoresIncomeTest, ThreeConvertedCrownsShowOnePopupEachInOrder) {
    CrownsController* crowns = world.Make<CrownsController>("Stack", [&](CrownsController& c) {
        c._container = &world.scene().CreateObject("Container", &c.GetTransform())->GetTransform();
        // The container also serves as the base: this test looks at amounts and their order, not
        // at where the crowns stand.
        c._startPoint = c._container;
        c._crownPrefab = scene::CrownTemplate();
    });
    GameSave::SetCrowns(3);
    crowns->Init();

    std::vector<std::string> shown;
    testing::ScoreRecorder recorder; // subscribed after the pop-ups: sees each one made
    // The pop-up for this amount already exists when the recorder runs, so the last child is the
    // one to read. A recorder subscribed earlier would read the pop-up before it.
    recorder.onAdded = [&](int) { shown.push_back(Label(Root().ChildCount() - 1)); };
    crowns->ConvertCrowns({});
    world.Advance(3000);

    EXPECT_EQ(shown, (std::vector<std::string>{"x1", "x2", "x3"}));
    // Three seconds also cover the life of the last pop-up, not just the conversion.
    EXPECT_EQ(Root().ChildCount(), 0u);
}

TEST_F(ScoresIncomeTest, StopsListeningWhenDestroyed) {
    // Taken as a difference, so other subscribers to the same event do not disturb the check.
    const std::size_t handlers = EventsManager::OnScoreAdded.HandlerCount();
    world.scene().DestroyImmediate(&income->Owner());
    EXPECT_EQ(EventsManager::OnScoreAdded.HandlerCount(), handlers - 1);
    GameSave::AddScore(5); // nobody to show it, nothing breaks
    world.Step();
    EXPECT_EQ(world.log().Count(engine::LogType::Exception), 0);
}

} // namespace
} // namespace game
