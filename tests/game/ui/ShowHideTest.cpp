/*
 * Checks how interface elements slide between a rest position and their markers. Each test builds
 * a screen with an element, steps the world at 60 frames a second and compares positions with the
 * expected path. A hide runs from rest to the hide marker; a show runs back to rest from the show
 * marker, or from the hide marker when there is no other. The rest position is recorded once, at
 * first use, so tests move the element afterwards to tell rest from its current place.
 */
#include "game/ui/ShowHide.h"
#include "engine/core/SceneObject.h"
#include "engine/tween/Tweens.h"
#include "game/ui/ShowHideExtention.h"
#include "tests/support/GameWorld.h"

#include <gtest/gtest.h>

namespace game {
namespace {

using engine::Vec3;

// Positions in mid-slide come from summed frame times and easing, so they need a tolerance. End
// positions are compared exactly elsewhere.
void ExpectNear(Vec3 actual, Vec3 expected, float tolerance = 0.01f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// The hide marker differs from rest only in y, by 12, and the show marker only in x, by 20, so a
// slide that uses the wrong marker shows up on the wrong axis. The world is declared before the
// screen, and the screen before the element, since each initialiser uses the ones above it.
struct ShowHideFixture {
    static constexpr Vec3 kRest{1, 2, 3};
    static constexpr Vec3 kHidden{1, -10, 3};
    static constexpr Vec3 kShowFrom{21, 2, 3};

    engine::testing::GameWorld world;
    engine::SceneObject* screen = world.scene().CreateObject("Screen");
    ShowHide* element = MakeElement(screen, "Button", kRest, kHidden, kShowFrom);

    // An element under `parent` with its markers beside it; no show marker when `showFrom` is
    // the rest position.
    ShowHide* MakeElement(engine::SceneObject* parent, const char* name, Vec3 rest, Vec3 hidden,
                          Vec3 showFrom) {
        engine::Scene& scene = world.scene();
        // Markers share the element's parent. As children of the element they would move along
        // with it, and their local positions would not be in the same space as its own.
        engine::Transform* under = &parent->GetTransform();
        engine::SceneObject* object = scene.CreateObject(name, under);
        object->GetTransform().SetLocalPosition(rest);
        auto* sh = object->AddComponent<ShowHide>();
        engine::SceneObject* hideTo = scene.CreateObject("HideTo", under);
        hideTo->GetTransform().SetLocalPosition(hidden);
        sh->_hideTo = &hideTo->GetTransform();
        if (showFrom != rest) {
            engine::SceneObject* from = scene.CreateObject("ShowFrom", under);
            from->GetTransform().SetLocalPosition(showFrom);
            sh->_showFrom = &from->GetTransform();
        }
        return sh;
    }
    Vec3 Pos() const { return element->GetTransform().LocalPosition(); }
    // Counts the tweens of the whole world, not just those of the element.
    std::size_t Tweens() { return world.runtime().GetTweens().ActiveCount(); }
};

TEST(ShowHideTest, HideSlidesToTheMarkerAndShowSlidesBackFromTheOther) {
    ShowHideFixture f;
    // Away from rest: a hide starts its slide from the rest position.
    f.element->Prepare();
    f.element->GetTransform().SetLocalPosition({0, 0, 0});

    f.element->Hide(false);
    EXPECT_TRUE(f.element->IsHided());
    EXPECT_EQ(f.Pos(), ShowHideFixture::kRest);
    f.world.Step(9); // half of 0.3 s: InQuad is a quarter of the way
    // The slide covers 12 units down, so a quarter of it takes y from 2 to -1.
    ExpectNear(f.Pos(), {1, 2 - 12 * 0.25f, 3});
    // With the 0.15 seconds already played this passes the 0.3 second end, so the element must sit
    // exactly on the marker.
    f.world.StepSeconds(0.2);
    EXPECT_EQ(f.Pos(), ShowHideFixture::kHidden);

    f.element->Show(false);
    EXPECT_FALSE(f.element->IsHided());
    EXPECT_EQ(f.Pos(), ShowHideFixture::kShowFrom);
    f.world.Step(9); // OutQuad: three quarters of the way
    // At half time OutQuad gives 1 - 0.5 * 0.5 = 0.75, so x has gone from 21 to 6.
    ExpectNear(f.Pos(), {21 - 20 * 0.75f, 2, 3});
    f.world.StepSeconds(0.2);
    EXPECT_EQ(f.Pos(), ShowHideFixture::kRest);
    EXPECT_EQ(f.Tweens(), 0u);
}

TEST(ShowHideTest, ANeverHiddenElementIsNeverShownAndRepeatsAreIgnored) {
    ShowHideFixture f;
    // The element starts out shown, so both the animated and the forced show must leave it alone
    // and start no tween.
    f.element->Show(false);
    f.element->Show(true);
    EXPECT_FALSE(f.element->IsHided());
    EXPECT_EQ(f.Pos(), ShowHideFixture::kRest);
    EXPECT_EQ(f.Tweens(), 0u);

    f.element->Hide(false);
    f.world.Step(9);
    // A point on neither end of the slide, so that a restart or a jump by the repeated hides would
    // be visible.
    const Vec3 midway = f.Pos();
    f.element->Hide(false); // would restart the slide from rest
    f.element->Hide(true);  // would jump to the marker
    EXPECT_EQ(f.Pos(), midway);
    f.world.StepSeconds(0.3);
    EXPECT_EQ(f.Pos(), ShowHideFixture::kHidden);

    f.element->Show(true);
    EXPECT_EQ(f.Pos(), ShowHideFixture::kRest);
    // Moved by hand while shown: a repeated show that did anything would take it away from here.
    f.element->GetTransform().SetLocalPosition({5, 5, 5});
    f.element->Show(true);
    f.element->Show(false);
    EXPECT_EQ(f.Pos(), Vec3(5, 5, 5));
}

TEST(ShowHideTest, RestIsWhereTheFirstCallFindsTheElement) {
    ShowHideFixture f;
    f.element->Prepare();
    // The second Prepare must not take this place as the new rest position.
    f.element->GetTransform().SetLocalPosition({7, 7, 7});
    f.element->Prepare();
    f.element->Hide(true);
    EXPECT_EQ(f.Pos(), ShowHideFixture::kHidden);
    f.element->Show(true);
    EXPECT_EQ(f.Pos(), ShowHideFixture::kRest);
    EXPECT_EQ(f.element->StartPos(), ShowHideFixture::kRest);
}

TEST(ShowHideTest, AForcedHideCompletesTheElementsTweensFirst) {
    ShowHideFixture f;
    engine::Transform& node = f.element->GetTransform();
    engine::Transform& other = f.screen->GetTransform();
    // Hidden first, because a show of an element that is not hidden is ignored and there would be
    // no slide to interrupt.
    f.element->Hide(true);
    f.element->Show(false);
    bool scaled = false;
    // One second long and only five frames in when the forced hide comes, so scale 2 and the
    // callback can come only from completing it early.
    engine::tweens::Scale(node, 2.0f, 1.0f)->OnComplete([&] { scaled = true; });
    // The same tween on the parent is the control: completing tweens for the whole subtree's root,
    // or for the whole world, would end it too.
    engine::tweens::Scale(other, 2.0f, 1.0f);
    f.world.Step(5);

    f.element->Hide(true);
    EXPECT_EQ(f.Pos(), ShowHideFixture::kHidden);
    EXPECT_TRUE(scaled) << "the element's tweens land on their ends";
    EXPECT_EQ(node.LocalScale(), Vec3(2, 2, 2));
    EXPECT_LT(other.LocalScale().x, 2.0f) << "another node's tween goes on";
    // 25 frames since the show began, past its 0.3 seconds, so a surviving slide would have
    // reached rest. The parent's one-second tween is still under way.
    f.world.Step(20);
    EXPECT_EQ(f.Pos(), ShowHideFixture::kHidden) << "the show slide no longer runs";
    EXPECT_GT(other.LocalScale().x, 1.0f);
}

TEST(ShowHideTest, SlidesWaitTheirDelaysAndTakeTheirTimeAndEasing) {
    ShowHideFixture f;
    f.element->_time = 0.2f;
    f.element->_hideDelay = 0.1f;
    f.element->_showDelay = 0.2f;
    // Linear easing makes the share of time equal to the share of distance.
    f.element->_hideEase = engine::Ease::Linear;
    f.element->_showEase = engine::Ease::Linear;

    f.element->Hide(false);
    // Three frames are 0.05 seconds, half of the hide delay.
    f.world.Step(3);
    EXPECT_EQ(f.Pos(), ShowHideFixture::kRest) << "in the hide delay";
    f.world.Step(9); // 0.2 s: half of the slide played
    // Of the twelve frames so far, six went to the delay and six are half of the slide, so y is 2
    // - 12 * 0.5 = -4.
    ExpectNear(f.Pos(), {1, -4, 3});
    f.world.StepSeconds(0.2);
    EXPECT_EQ(f.Pos(), ShowHideFixture::kHidden);

    f.element->Show(false);
    // The element already stands on the show marker while the delay runs, rather than waiting at
    // the hide marker.
    f.world.Step(6);
    EXPECT_EQ(f.Pos(), ShowHideFixture::kShowFrom) << "in the show delay";
    f.world.Step(12); // 0.3 s
    // 18 frames less the 12 of delay leave half of the slide, so x is 21 - 20 * 0.5 = 11.
    ExpectNear(f.Pos(), {11, 2, 3});
    f.world.StepSeconds(0.2);
    EXPECT_EQ(f.Pos(), ShowHideFixture::kRest);
}

TEST(ShowHideTest, MarkersDecideWhatCanSlide) {
    // No markers: neither call does anything.
    ShowHideFixture f;
    auto* bare = f.world.scene().CreateObject("Bare")->AddComponent<ShowHide>();
    bare->GetTransform().SetLocalPosition({4, 4, 4});
    bare->Hide(false);
    bare->Show(true);
    // A hide with nowhere to go must not mark the element as hidden either.
    EXPECT_FALSE(bare->IsHided());
    EXPECT_EQ(bare->GetTransform().LocalPosition(), Vec3(4, 4, 4));
    EXPECT_EQ(f.Tweens(), 0u);

    // Only the hide marker: a show starts from it.
    ShowHide* plain = f.MakeElement(f.screen, "Plain", {0, 0, 0}, {0, 9, 0}, {0, 0, 0});
    plain->Hide(true);
    plain->Show(false);
    EXPECT_EQ(plain->GetTransform().LocalPosition(), Vec3(0, 9, 0));
    f.world.StepSeconds(0.35);
    EXPECT_EQ(plain->GetTransform().LocalPosition(), Vec3(0, 0, 0));

    // A show marker destroyed meanwhile: the hide marker stands in.
    f.element->Hide(true);
    f.world.scene().DestroyImmediate(&f.element->_showFrom->Owner());
    f.element->Show(false);
    // No frame has been stepped since the show, so this sees where the slide starts.
    EXPECT_EQ(f.Pos(), ShowHideFixture::kHidden);
}

TEST(ShowHideTest, SubtreeHelpersReachEveryElementUnderTheObject) {
    ShowHideFixture f;
    // Child sits under the button and Deep under Child, so the helpers must go down several
    // levels. The checks use local positions, which a moving parent does not change.
    ShowHide* child = f.MakeElement(&f.element->Owner(), "Child", {0, 1, 0}, {0, 5, 0}, {3, 1, 0});
    ShowHide* deep = f.MakeElement(&child->Owner(), "Deep", {0, 0, 1}, {0, 0, 6}, {0, 0, 1});
    child->Owner().SetActive(false); // inactive elements are reached too
    engine::SceneObject* elsewhere = f.world.scene().CreateObject("Elsewhere");
    ShowHide* outside = f.MakeElement(elsewhere, "Outside", {2, 2, 2}, {8, 8, 8}, {2, 2, 2});

    ShowHideExtention::AnimateHide(f.screen, true);
    // A null object is accepted and does nothing.
    ShowHideExtention::AnimateHide(nullptr, true);
    EXPECT_EQ(f.Pos(), ShowHideFixture::kHidden);
    EXPECT_EQ(child->GetTransform().LocalPosition(), Vec3(0, 5, 0));
    EXPECT_EQ(deep->GetTransform().LocalPosition(), Vec3(0, 0, 6));
    EXPECT_FALSE(outside->IsHided());

    // As a screen comes in: everything flies in from its show marker.
    ShowHideExtention::AnimateShow(f.screen, false);
    EXPECT_EQ(f.Pos(), ShowHideFixture::kShowFrom);
    EXPECT_EQ(child->GetTransform().LocalPosition(), Vec3(3, 1, 0));
    // Deep was given its rest position as show marker, so it has none and starts from its hide
    // marker.
    EXPECT_EQ(deep->GetTransform().LocalPosition(), Vec3(0, 0, 6));
    f.world.StepSeconds(0.35);
    EXPECT_EQ(f.Pos(), ShowHideFixture::kRest);
    EXPECT_EQ(child->GetTransform().LocalPosition(), Vec3(0, 1, 0));
    EXPECT_EQ(deep->GetTransform().LocalPosition(), Vec3(0, 0, 1));

    // The object itself counts, not only what is under it.
    ShowHide::HideChildrens(&outside->Owner(), true);
    EXPECT_TRUE(outside->IsHided());
}

} // namespace
} // namespace game
