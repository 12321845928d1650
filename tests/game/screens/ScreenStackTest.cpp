#include "game/screens/screen_base.h"

#include "engine/core/Handle.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiRect.h"
#include "tests/support/GameWorld.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace game {
namespace {

using engine::Handle;
using engine::Vec3;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// An ordinary screen for the stacking rules: opens at once, or with the slide in.
class PlainScreen : public screen_base {
public:
    bool slideIn = false;

protected:
    void OnFirstActive() override {
        screen_base::OnFirstActive();
        if (slideIn)
            AnimateAppear();
        else
            Appeared();
    }
};

struct Options {
    bool vip = false;
    bool fullScreen = false;
    bool savePrev = false;
    bool slideIn = false;
    bool body = true;
};

class ScreenStackTest : public ::testing::Test {
protected:
    engine::testing::GameWorld world;
    std::vector<std::string> closed; // names, in the order their on-close callbacks ran

    // A screen with its canvas and a body, through its first activation.
    Handle<PlainScreen> Open(const std::string& name, Options o = {}) {
        PlainScreen* screen = world.Make<PlainScreen>(name, [&](PlainScreen& s) {
            s.Owner().AddComponent<engine::Canvas>();
            if (o.body)
                world.scene()
                    .CreateObject("Body", &s.GetTransform())
                    ->AddComponent<engine::UiRect>()
                    ->size = {600, 400};
            s.b_vip = o.vip;
            s.b_full_screen = o.fullScreen;
            s.b_save_prev = o.savePrev;
            s.slideIn = o.slideIn;
            s.SetCallback([this, name] { closed.push_back(name); });
        });
        world.Step();
        return screen;
    }

    // Every slide started so far has ended, with a frame to spare for the destructions.
    void FinishSlides() {
        world.StepSeconds(0.5);
        world.Step(2);
    }

    static Vec3 BodyPos(const Handle<PlainScreen>& s) {
        return s->m_body->GetTransform().LocalPosition();
    }
    static std::vector<screen_base*> Stack() {
        std::vector<screen_base*> out;
        for (const auto& s : screen_base::m_screens)
            out.push_back(s.Get());
        return out;
    }
};

TEST_F(ScreenStackTest, OrdinaryScreensPiledOnAVipAreClosedAndTheVipComesBackFromTheLeft) {
    EXPECT_EQ(screen_base::GetTopScreen(), nullptr);
    Handle<PlainScreen> v = Open("V", {.vip = true});
    EXPECT_EQ(screen_base::GetScreenId(v.Get()), 0);
    EXPECT_EQ(screen_base::GetTopScreen(), v.Get());

    // A vip on top is hidden and kept.
    Handle<PlainScreen> a = Open("A");
    EXPECT_TRUE(v->b_pause);
    world.StepSeconds(0.2);
    EXPECT_GT(BodyPos(v).x, 0);
    EXPECT_LT(BodyPos(v).x, 1000);
    FinishSlides();
    EXPECT_FALSE(v->Owner().ActiveSelf());
    EXPECT_EQ(BodyPos(v), (Vec3{1000, 0, 0}));

    // Saving the previous screen keeps an ordinary one below, hidden.
    Handle<PlainScreen> b = Open("B", {.savePrev = true});
    FinishSlides();
    EXPECT_FALSE(a->Owner().ActiveSelf());
    EXPECT_THAT(Stack(), ElementsAre(v.Get(), a.Get(), b.Get()));
    EXPECT_EQ(screen_base::GetScreenId(b.Get()), 2);
    EXPECT_EQ(screen_base::m_screens_num, 3);

    // An ordinary newcomer closes both ordinary screens down to the vip, which stays hidden.
    Handle<PlainScreen> c = Open("C");
    EXPECT_THAT(Stack(), ElementsAre(v.Get(), c.Get()));
    EXPECT_EQ(screen_base::GetScreenId(a.Get()), -1);
    world.StepSeconds(0.2);
    EXPECT_GT(BodyPos(b).x, 0); // sliding out to the right
    EXPECT_THAT(closed, IsEmpty());
    FinishSlides();
    EXPECT_THAT(closed, ElementsAre("B", "A"));
    EXPECT_FALSE(a);
    EXPECT_FALSE(b);
    EXPECT_FALSE(v->Owner().ActiveSelf());
    EXPECT_EQ(screen_base::m_screens_num, 2);

    // Closing the newcomer leaves the stack at once and slides the vip back in from the left.
    c->Close();
    EXPECT_THAT(Stack(), ElementsAre(v.Get()));
    EXPECT_TRUE(v->Owner().ActiveSelf());
    EXPECT_EQ(BodyPos(v), (Vec3{-1000, 0, 0}));
    world.StepSeconds(0.2);
    EXPECT_LT(BodyPos(v).x, 0);
    EXPECT_GT(BodyPos(v).x, -1000);
    EXPECT_TRUE(v->b_pause);
    FinishSlides();
    EXPECT_EQ(BodyPos(v), (Vec3{0, 0, 0}));
    EXPECT_FALSE(v->b_pause);
    EXPECT_TRUE(v->b_appeared);
    EXPECT_THAT(closed, ElementsAre("B", "A", "C"));
    EXPECT_FALSE(c);
}

TEST_F(ScreenStackTest, AScreenShownAgainWhileStillSlidingAwayEndsUpShown) {
    Handle<PlainScreen> v = Open("V", {.vip = true});
    Handle<PlainScreen> n = Open("N");
    world.StepSeconds(0.2); // the vip is half way out
    n->Close();
    FinishSlides();
    EXPECT_TRUE(v->Owner().ActiveSelf());
    EXPECT_EQ(BodyPos(v), (Vec3{0, 0, 0}));
    EXPECT_FALSE(v->b_pause);
    EXPECT_THAT(Stack(), ElementsAre(v.Get()));
}

TEST_F(ScreenStackTest, AFullScreenIsNeitherClosedNorHiddenNorShownAgain) {
    const struct {
        const char* name;
        Options newcomer;
    } cases[] = {
        {"ordinary", {}}, {"saving the previous", {.savePrev = true}}, {"vip", {.vip = true}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        closed.clear();
        Handle<PlainScreen> full = Open("F", {.fullScreen = true});
        Handle<PlainScreen> next = Open("N", c.newcomer);
        FinishSlides();
        EXPECT_THAT(Stack(), ElementsAre(full.Get(), next.Get()));
        EXPECT_TRUE(full->Owner().ActiveSelf());
        EXPECT_FALSE(full->b_pause);

        next->Close();
        EXPECT_THAT(Stack(), ElementsAre(full.Get()));
        world.StepSeconds(0.2);
        EXPECT_EQ(BodyPos(full), (Vec3{0, 0, 0})); // no slide back in
        EXPECT_FALSE(full->b_pause);
        FinishSlides();
        EXPECT_THAT(closed, ElementsAre("N"));

        full->Close();
        FinishSlides();
        EXPECT_THAT(Stack(), IsEmpty());
    }
}

TEST_F(ScreenStackTest, CloseIsIgnoredWhileTheScreenSlidesInAndAcceptedOnceItAppeared) {
    Handle<PlainScreen> s = Open("S", {.slideIn = true});
    EXPECT_TRUE(s->b_pause);
    EXPECT_LT(BodyPos(s).x, -800); // came in from the left

    world.StepSeconds(0.25);
    s->Close();
    EXPECT_THAT(Stack(), ElementsAre(s.Get()));

    FinishSlides();
    EXPECT_TRUE(s->b_appeared);
    EXPECT_FALSE(s->b_pause);
    EXPECT_EQ(BodyPos(s), (Vec3{0, 0, 0}));
    EXPECT_THAT(Stack(), ElementsAre(s.Get())); // nothing was queued
    EXPECT_TRUE(s);

    s->Close();
    EXPECT_THAT(Stack(), IsEmpty());
    EXPECT_TRUE(s->b_pause);
    world.StepSeconds(0.45);
    EXPECT_GT(BodyPos(s).x, 0);
    EXPECT_THAT(closed, IsEmpty());
    FinishSlides();
    EXPECT_THAT(closed, ElementsAre("S"));
    EXPECT_FALSE(s);
    EXPECT_EQ(screen_base::m_screens_num, 0);
}

// Closed in the frame it was made, before its first activation: it still leaves and calls
// back, and neither pushes aside nor slides again the screens already open.
TEST_F(ScreenStackTest, AScreenClosedBeforeItsFirstActivationLeavesTheStackAlone) {
    for (bool slideIn : {false, true}) {
        SCOPED_TRACE(slideIn ? "slides in" : "appears at once");
        closed.clear();
        Handle<PlainScreen> v = Open("V", {.vip = true});
        Handle<PlainScreen> early = world.Make<PlainScreen>("E", [&](PlainScreen& s) {
            s.m_body = world.scene().CreateObject("Body", &s.GetTransform()); // designer-set
            s.slideIn = slideIn;
            s.SetCallback([this] { closed.push_back("E"); });
        });
        early->Close();
        EXPECT_EQ(BodyPos(v), (Vec3{0, 0, 0})) << "not slid in again";

        world.Step(); // its first activation
        EXPECT_THAT(Stack(), ElementsAre(v.Get()));
        early->Close(); // still leaving: nothing starts over
        FinishSlides();
        EXPECT_THAT(closed, ElementsAre("E"));
        EXPECT_FALSE(early);
        EXPECT_TRUE(v->Owner().ActiveSelf());
        EXPECT_EQ(BodyPos(v), (Vec3{0, 0, 0}));
        EXPECT_FALSE(v->b_pause);
        EXPECT_EQ(screen_base::m_screens_num, 1);

        v->Close();
        FinishSlides();
        EXPECT_THAT(Stack(), IsEmpty());
    }
}

TEST_F(ScreenStackTest, AfterHideCloseDeletesAtOnceAndTheScreenBelowStaysHidden) {
    Handle<PlainScreen> v = Open("V", {.vip = true});
    Handle<PlainScreen> s = Open("S");
    FinishSlides();

    s->Hide();
    EXPECT_TRUE(s->b_hided);
    EXPECT_EQ(BodyPos(s), (Vec3{0, 2000, 0}));
    s->Close();
    EXPECT_THAT(closed, ElementsAre("S"));
    EXPECT_TRUE(s->b_deleted);
    EXPECT_EQ(BodyPos(s), (Vec3{0, 2000, 0}));

    world.Step();
    EXPECT_FALSE(s);
    EXPECT_THAT(Stack(), ElementsAre(v.Get()));
    EXPECT_FALSE(v->Owner().ActiveSelf());
    EXPECT_THAT(closed, ElementsAre("S")); // deleted once
}

TEST_F(ScreenStackTest, ScreensWithoutABodyLeaveAtOnce) {
    Handle<PlainScreen> alone = Open("X", {.body = false});
    EXPECT_FALSE(alone->m_body);
    alone->Close();
    EXPECT_THAT(closed, ElementsAre("X"));

    // A vip without a body cannot slide out of the way: it is deleted.
    Handle<PlainScreen> vip = Open("V", {.vip = true, .body = false});
    EXPECT_FALSE(alone);
    Handle<PlainScreen> next = Open("N");
    EXPECT_THAT(closed, ElementsAre("X", "V"));
    EXPECT_FALSE(vip);
    EXPECT_THAT(Stack(), ElementsAre(next.Get()));
}

TEST_F(ScreenStackTest, TheBodyIsFoundByNameAlsoUnderAnInactiveObject) {
    engine::SceneObject* body = nullptr;
    Handle<PlainScreen> s = world.Make<PlainScreen>("S", [&](PlainScreen& screen) {
        engine::SceneObject* frame = world.scene().CreateObject("Frame", &screen.GetTransform());
        frame->SetActive(false);
        body = world.scene().CreateObject("Body", &frame->GetTransform());
    });
    world.Step();
    EXPECT_EQ(s->m_body.Get(), body);
}

TEST(ScreenLifetimeTest, DestroyedScreensLeaveTheStackAndTheCount) {
    auto stack = [] {
        std::vector<screen_base*> out;
        for (const auto& s : screen_base::m_screens)
            out.push_back(s.Get());
        return out;
    };
    {
        engine::testing::GameWorld world;
        auto open = [&](const char* name, bool vip) {
            PlainScreen* s = world.Make<PlainScreen>(name, [&](PlainScreen& p) {
                world.scene().CreateObject("Body", &p.GetTransform());
                p.b_vip = vip;
            });
            world.Step();
            return Handle<PlainScreen>(s);
        };
        Handle<PlainScreen> v = open("V", true);
        Handle<PlainScreen> s = open("S", false);
        world.StepSeconds(0.6);
        EXPECT_EQ(screen_base::m_screens_num, 2);

        // Destroyed by other means: gone from the stack, and the vip below is not shown again.
        world.scene().Destroy(&s->Owner());
        world.Step();
        EXPECT_THAT(stack(), ElementsAre(v.Get()));
        EXPECT_EQ(screen_base::m_screens_num, 1);
        EXPECT_FALSE(v->Owner().ActiveSelf());

        // One destroyed before its first activation was never counted.
        PlainScreen* early = world.Make<PlainScreen>("E", [](PlainScreen&) {});
        world.scene().DestroyImmediate(&early->Owner());
        world.Step();
        EXPECT_EQ(screen_base::m_screens_num, 1);
        EXPECT_THAT(stack(), ElementsAre(v.Get()));

        // Screens open when the runtime goes.
        open("T", false);
        EXPECT_EQ(screen_base::m_screens_num, 2);
    }
    EXPECT_THAT(stack(), IsEmpty());
    EXPECT_EQ(screen_base::m_screens_num, 0);
}

} // namespace
} // namespace game
