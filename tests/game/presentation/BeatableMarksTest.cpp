/*
 * Checks that the badge and number colour on a pin agree with the rule that decides a fight. The
 * fixture builds a hero, its controller, the rule and the marks in one world, and collects pins in
 * a shared list. Each test that needs pins hands that list over by raising OnLevelLoaded; after
 * that the first test changes scores or points and reads the badge text straight back, without
 * stepping a frame.
 */
#include "game/presentation/BeatableMarks.h"
#include "engine/core/Transform.h"
#include "engine/math/Quat.h"
#include "engine/ui/Text.h"
#include "game/capture/PointsInteraction.h"
#include "game/core/EventsManager.h"
#include "game/hero/Hero.h"
#include "game/hero/HeroController.h"
#include "game/level/PinPoint.h"
#include "game/scene/PinTemplates.h"
#include "tests/support/ColourVision.h"
#include "tests/support/GameWorld.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace game {
namespace {

class BeatableMarksTest : public ::testing::Test {
protected:
    BeatableMarksTest() {
        hero = world.Make<Hero>("Hero");
        // The set-up callback copies the hero pointer into the controller, so the hero has to be
        // made first.
        world.Make<HeroController>("HeroController", [&](HeroController& c) { c._hero = hero; });
        rule = world.Make<PointsInteraction>("PointsInteraction");
        marks = world.Make<BeatableMarks>("BeatableMarks");
    }

    // Pins stand two units apart along x, placed by how many the list already holds: the four of
    // the first test land at 0, 2, 4 and 6.
    PinPoint* AddPin(PinType type, int points) {
        engine::SceneObject* object = scene::PinTemplate(type)->Instantiate(
            {static_cast<float>(pins->size()) * 2, 0, 0}, engine::Quat::Identity(), nullptr);
        auto* pin = object->GetComponent<PinPoint>();
        pin->SetStartPoints(points);
        pins->push_back(pin);
        return pin;
    }

    // What the pin's mark says: "can", "cannot", or "" without a badge.
    std::string Reading(const PinPoint& pin) const {
        const engine::Text* badge = BeatableMarks::BadgeOf(pin);
        if (!badge)
            return "";
        const std::string& text = badge->GetText();
        // Only the start of the text is compared, so more may follow the mark. Neither mark may
        // begin with the other, or the two readings would blur.
        if (text.starts_with(marks->_canBadge))
            return "can";
        if (text.starts_with(marks->_cannotBadge))
            return "cannot";
        // A text with neither mark comes back behind a question mark, so a failed comparison
        // prints what the badge really said.
        return "?" + text;
    }

    engine::testing::GameWorld world;
    Hero* hero = nullptr;
    PointsInteraction* rule = nullptr;
    BeatableMarks* marks = nullptr;
    SharedPinList pins = std::make_shared<PinList>();
};

// Every pin that fights back reads as the attack resolution would decide now, score after
// score; the others carry no badge.
TEST_F(BeatableMarksTest, MarksFollowTheAttackRuleAsTheScoreChanges) {
    PinPoint* guard = AddPin(PinType::Enemy, 10);
    PinPoint* castle = AddPin(PinType::EnemyAdd, 7);
    PinPoint* neutral = AddPin(PinType::Neutral, 5);
    PinPoint* multiplier = AddPin(PinType::MultX2, 0);
    world.Step();
    EventsManager::OnLevelLoaded.Raise(pins);
    EXPECT_EQ(Reading(*guard), "cannot");
    EXPECT_EQ(Reading(*castle), "cannot");

    // 7 and 10 equal the points of the castle and the guard, 8 and 11 lie one above them, and the
    // closing 3 brings the score down again.
    for (int score : {0, 5, 7, 8, 10, 11, 3}) {
        hero->SetScore(score, 0);
        for (PinPoint* pin : {guard, castle}) {
            // The expected answer comes from the rule itself, so this loop proves agreement only;
            // the fixed scores after it pin down what a tie means.
            const bool can = rule->IfCanWin(pin);
            EXPECT_EQ(Reading(*pin), can ? "can" : "cannot")
                << PinTypeName(pin->Type()) << " " << pin->Points() << " at score " << score;
            EXPECT_EQ(pin->_text->color, can ? marks->_canColor : marks->_cannotColor);
        }
        EXPECT_EQ(Reading(*neutral), "");
        EXPECT_EQ(Reading(*multiplier), "");
        EXPECT_EQ(neutral->_text->color, engine::Color::White());
    }
    // A tie is a loss.
    hero->SetScore(10, 0);
    EXPECT_EQ(Reading(*guard), "cannot");
    hero->SetScore(11, 0);
    EXPECT_EQ(Reading(*guard), "can");

    // Points that change in a fight are read again once it is announced.
    guard->SetPoints(20, 0);
    // The score is still 11, enough for 10 but not for 20, so the mark must turn although the
    // score never moved.
    EventsManager::OnPointCaptured.Raise(guard, false);
    EXPECT_EQ(Reading(*guard), "cannot");
}

TEST_F(BeatableMarksTest, ALevelLoadedAgainKeepsOneBadgePerPin) {
    PinPoint* guard = AddPin(PinType::Enemy, 4);
    world.Step();
    EventsManager::OnLevelLoaded.Raise(pins);
    EventsManager::OnLevelLoaded.Raise(pins);
    int badges = 0;
    // Badges hang directly under the pin's number. Each child with a Text adds one, so a duplicate
    // would give 2 and a missing badge 0.
    for (engine::Transform* child : guard->_text->GetTransform().Children())
        badges += child->Owner().GetComponent<engine::Text>() != nullptr;
    EXPECT_EQ(badges, 1);
}

// Told apart without hue: a tick against a cross, and number colours that stay apart for a
// player with deuteranopia.
TEST_F(BeatableMarksTest, TheReadingDoesNotRestOnHueAlone) {
    EXPECT_NE(marks->_canBadge, marks->_cannotBadge);
    using engine::testing::ColourDistance;
    using engine::testing::Deuteranope;
    EXPECT_GT(ColourDistance(Deuteranope(marks->_canColor), Deuteranope(marks->_cannotColor)),
              0.3f);
    // The tick's colour is also held against the losing number's colour, with half the distance
    // asked above.
    EXPECT_GT(ColourDistance(Deuteranope(marks->_canBadgeColor), Deuteranope(marks->_cannotColor)),
              0.15f);
}

} // namespace
} // namespace game
