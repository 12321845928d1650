/*
 * Drives the swipe controller frame by frame with a scripted pointer and checks the events it
 * raises and the values they carry. A value is the way from a reference point to the pointer,
 * divided by a part of the screen size and clamped to -1..1 on each axis. Damping pulls the
 * reference point towards the pointer after each update. Pointer calls take effect at the next
 * world.Step, so the tests script the pointer first, then step, then read the recorder.
 */
#include "game/bridge/SwipeController.h"
#include "engine/camera/Camera.h"
#include "engine/core/Screen.h"
#include "engine/input/ScriptedInput.h"
#include "engine/log/Log.h"
#include "game/bridge/SwipeControllerMoving.h"
#include "tests/support/GameWorld.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace game {
namespace {

using engine::Vec2;
using engine::Vec3;

// What the controller reported, in order.
using Strings = std::vector<std::string>;

// Moves go into both lists: events keeps their order among starts and ends, updates keeps the
// values.
struct Recorder {
    struct Update {
        float x, y;
    };
    std::vector<std::string> events;
    std::vector<Update> updates;

    void Start() { events.push_back("start"); }
    void End() { events.push_back("end"); }
    void Moved(float x, float y) {
        events.push_back("update");
        updates.push_back({x, y});
    }
    void Clear() {
        events.clear();
        updates.clear();
    }
};

// The headless screen is 1080 x 1920; with the default parts below a full swipe is 216 pixels
// across and 384 up.
class SwipeControllerTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Screen::SetSize(1080, 1920);
        world.runtime().GetInput().SetSource(&pointer);
    }
    // The screen size is global and one test leaves it at 540 x 960, so it is put back for
    // whatever runs next.
    void TearDown() override { engine::Screen::SetSize(1080, 1920); }

    template <class T = SwipeController>
    T* Make(float dempf, float partX = 0.2f, float partY = 0.2f) {
        T* swipe = world.Make<T>("Swipe", [&](T& s) {
            s._dempfCoeff = dempf;
            s._partScreenForSwipeX = partX;
            s._partScreenForSwipeY = partY;
        });
        swipe->OnStartSwipe.Subscribe(&recorder, &Recorder::Start);
        swipe->OnEndSwipe.Subscribe(&recorder, &Recorder::End);
        swipe->OnUpdateSwipe.Subscribe(&recorder, &Recorder::Moved);
        return swipe;
    }

    // Press, two moves and a release, without damping.
    void RunOneSwipe(SwipeController* swipe) {
        // The controller has to be active before the press, since a press it has not seen starts
        // no swipe.
        world.Step();
        pointer.Press({500, 900});
        world.Step();
        EXPECT_TRUE(swipe->IfMousePressed());
        // The frame of the press already sends an update, with no way covered yet.
        EXPECT_EQ(recorder.events, (Strings{"start", "update"}));
        ExpectLastUpdate(0, 0);

        // With no damping the values are the total way from the press point.
        pointer.Move({608, 900});
        world.Step();
        // 608 - 500 = 108 pixels, half of the 216 that make a full swipe.
        ExpectLastUpdate(0.5f, 0);
        pointer.Move({446, 708});
        world.Step();
        // Measured from the press at (500, 900), not from the last move: -54 / 216 = -0.25 and
        // -192 / 384 = -0.5.
        ExpectLastUpdate(-0.25f, -0.5f);

        // The frame of the release sends the end without a further update.
        pointer.Release({446, 708});
        world.Step();
        EXPECT_FALSE(swipe->IfMousePressed());
        EXPECT_EQ(recorder.events, (Strings{"start", "update", "update", "update", "end"}));
        world.Step(3);
        EXPECT_EQ(recorder.events.size(), 5u) << "nothing while the pointer is up";
    }

    void ExpectLastUpdate(float x, float y) {
        // Guards the back() calls below, which are undefined on an empty list.
        ASSERT_FALSE(recorder.updates.empty());
        EXPECT_NEAR(recorder.updates.back().x, x, 1e-5f);
        EXPECT_NEAR(recorder.updates.back().y, y, 1e-5f);
    }

    engine::testing::GameWorld world;
    engine::ScriptedInput pointer;
    Recorder recorder;
};

TEST_F(SwipeControllerTest, OneSwipeReportsStartUpdatesAndEnd) {
    RunOneSwipe(Make<SwipeController>(0.0f));
}

TEST_F(SwipeControllerTest, TheMovingVariantBehavesTheSame) {
    RunOneSwipe(Make<SwipeControllerMoving>(0.0f));
}

TEST_F(SwipeControllerTest, AFullSwipeOrMoreClampsToOne) {
    struct Case {
        Vec2 to;
        float x, y;
    };
    const Case cases[] = {
        {{716, 900}, 1, 0},         // exactly a full part to the right
        {{1080, 900}, 1, 0},        // far beyond it
        {{284, 900}, -1, 0},        // a full part to the left
        {{500, 1284}, 0, 1},        // a full part up
        {{500, 0}, 0, -1},          // far down
        {{1000, 1900}, 1, 1},       // both at once
        {{392, 708}, -0.5f, -0.5f}, // inside the range both ways
    };
    Make(0.0f);
    world.Step();
    // One controller serves all the cases, so each ends with a release and the next press sets a
    // new reference point. The axes clamp apart from each other: (1080, 900) is 580 / 216, about
    // 2.7, and reads 1 across while up stays 0.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.to.x) + ", " + std::to_string(c.to.y));
        pointer.Press({500, 900});
        world.Step();
        pointer.Move(c.to);
        world.Step();
        ExpectLastUpdate(c.x, c.y);
        pointer.Release(c.to);
        world.Step();
    }
}

TEST_F(SwipeControllerTest, TheReferencePointClosesInSoAStillFingerFades) {
    Make(0.5f);
    world.Step();
    pointer.Press({100, 500});
    world.Step();
    ExpectLastUpdate(0, 0);
    pointer.Move({316, 500}); // one full part away
    world.Step();
    // The value is sent before the reference point moves, so the first frame still shows the whole
    // 216 pixels. Then the point goes from 100 to 208, which leaves 108 / 216 = 0.5 for the next
    // frame.
    ExpectLastUpdate(1, 0);
    // The reference point moved half the gap each frame: 108, 54, 27 pixels behind.
    for (float expected : {0.5f, 0.25f, 0.125f}) {
        world.Step();
        ExpectLastUpdate(expected, 0);
    }
}

TEST_F(SwipeControllerTest, FullDampingReadsOnlyTheLastFramesMove) {
    Make(1.0f);
    world.Step();
    pointer.Press({100, 500});
    world.Step();
    pointer.Move({154, 596});
    world.Step();
    // 54 / 216 and 96 / 384 both give 0.25. The reference point then lands on the pointer, so a
    // still finger reads 0 one frame later.
    ExpectLastUpdate(0.25f, 0.25f);
    world.Step();
    ExpectLastUpdate(0, 0);
}

TEST_F(SwipeControllerTest, TheScreenSizeIsTakenOnceAtFirstActivation) {
    SwipeController* swipe = Make(0.0f);
    world.Step();
    EXPECT_EQ(swipe->StoredScreenSize(), (SwipeController::ScreenSize{1080, 1920}));
    engine::Screen::SetSize(540, 960);
    EXPECT_EQ(swipe->GetScreenSize(), (SwipeController::ScreenSize{540, 960}));
    pointer.Press({100, 100});
    world.Step();
    pointer.Move({208, 196});
    world.Step();
    // 108 / 216 = 0.5 and 96 / 384 = 0.25. The new size would have given 1 and 0.5.
    ExpectLastUpdate(0.5f, 0.25f); // against 1080 x 1920, not the new size
}

TEST_F(SwipeControllerTest, AReleaseIsReportedEvenWithoutASeenPress) {
    pointer.Press({300, 300});
    world.Step(); // pressed before the controller exists
    Make(0.0f);
    pointer.Move({400, 400});
    world.Step(2);
    EXPECT_TRUE(recorder.events.empty()) << "held without a seen press: no updates";
    pointer.Release({400, 400});
    world.Step();
    // A listener for the end must therefore cope with one that had no start before it.
    EXPECT_EQ(recorder.events, Strings{"end"});
}

TEST_F(SwipeControllerTest, APressAndReleaseInOneFrame) {
    Make(0.0f);
    world.Step();
    pointer.Press({300, 300});
    pointer.Release({300, 300});
    world.Step();
    // The start still comes before the end, but the pointer is already up when updates are due, so
    // none is sent.
    EXPECT_EQ(recorder.events, (Strings{"start", "end"}));
}

TEST_F(SwipeControllerTest, NonPositivePartsWarnAndSaturateInsteadOfDividingByZero) {
    // One warning covers both bad parts. A single pixel then gives a full swipe, with the sign of
    // the move even where the part is negative, and no move still reads 0.
    Make(0.0f, 0.0f, -0.5f);
    world.Step();
    EXPECT_EQ(world.log().CountWith(engine::LogType::Warning, {"Swipe", "positive"}), 1);
    pointer.Press({500, 500});
    world.Step();
    ExpectLastUpdate(0, 0);
    pointer.Move({501, 499});
    world.Step();
    ExpectLastUpdate(1, -1);
}

TEST_F(SwipeControllerTest, ResetTouchPointMovesTheReferenceToThePointer) {
    SwipeController* swipe = Make(0.0f);
    world.Step();
    pointer.Press({100, 100});
    world.Step();
    pointer.Move({208, 100});
    world.Step();
    ExpectLastUpdate(0.5f, 0);
    // With no damping the reference point would stay at (100, 100) and go on reading 0.5. After
    // the reset the same pointer position reads 0.
    swipe->ResetTouchPoint();
    EXPECT_EQ(swipe->TouchPoint(), (Vec3{208, 100, 0}));
    world.Step();
    ExpectLastUpdate(0, 0);
}

TEST_F(SwipeControllerTest, MousePosIsTenUnitsDeepUnderThePointer) {
    SwipeController* swipe = Make(0.0f);
    // The controller is made before the camera and finds it later, so a missing camera must not be
    // remembered.
    EXPECT_EQ(swipe->MousePos(), Vec3{}) << "no camera";

    engine::SceneObject* cameraObject = world.scene().CreateObject("Main Camera");
    cameraObject->GetTransform().SetPositionAndRotation({1, 5, -3}, engine::Quat::Euler(40, 10, 0));
    engine::Camera* camera = cameraObject->AddComponent<engine::Camera>();
    pointer.Press({200, 1500});
    world.Step();
    Vec3 expected = camera->ScreenToWorldPoint({200, 1500, 10});
    Vec3 actual = swipe->MousePos();
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
    // Ten is the depth along the camera's forward axis, not the length of the ray. The pointer is
    // off the centre of the screen, so the point itself is further than ten units away.
    EXPECT_NEAR(Vec3::Dot(actual - Vec3{1, 5, -3}, cameraObject->GetTransform().Forward()), 10.0f,
                1e-3f);
}

} // namespace
} // namespace game
