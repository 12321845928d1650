/*
 * Checks three components tied to the main camera: one that glides it to a pose, one that follows
 * its position and one that turns toward it. CameraWorld supplies a camera before any component is
 * made, which matters because the controller looks for it only once, at creation. The tests start
 * moves, step frames and compare poses, and those that combine the controller with a follower or a
 * label also check the order inside a frame. Worlds without a camera show that each component
 * warns and then does nothing.
 */
#include "engine/camera/Camera.h"
#include "engine/log/Log.h"
#include "engine/math/Quat.h"
#include "engine/tween/Ease.h"
#include "game/bridge/CameraController.h"
#include "game/bridge/CameraFollower.h"
#include "game/bridge/LookAtCamera.h"
#include "tests/support/GameWorld.h"

#include <gtest/gtest.h>

#include <string>

namespace game {
namespace {

using engine::Quat;
using engine::Vec3;

void ExpectNear(Vec3 actual, Vec3 expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// Compares by the angle between the rotations, in degrees, so the tolerance means the same for
// every orientation.
void ExpectSameRotation(Quat actual, Quat expected, float degrees = 0.05f) {
    EXPECT_LE(Quat::Angle(actual, expected), degrees);
}

// A world with a main camera standing at `kStart`.
class CameraWorld : public engine::testing::GameWorld {
public:
    static constexpr Vec3 kStart{0, 10, -12};

    CameraWorld() {
        cameraObject = scene().CreateObject("Main Camera");
        cameraObject->GetTransform().SetPositionAndRotation(kStart, Quat::Euler(55, 0, 0));
        camera = cameraObject->AddComponent<engine::Camera>();
    }

    engine::Transform& CameraTransform() { return cameraObject->GetTransform(); }

    // Gives moves and turns the same ease, so one value predicts both. The fields are set in the
    // callback that Make runs on the new component.
    CameraController* Controller(engine::Ease ease = engine::Ease::InOutSine) {
        return Make<CameraController>("CameraController", [&](CameraController& c) {
            c._moveEasing = ease;
            c._rotateEasing = ease;
        });
    }

    engine::SceneObject* cameraObject = nullptr;
    engine::Camera* camera = nullptr;
};

// CameraController

TEST(CameraControllerTest, TakesTheMainCameraAndBecomesTheInstance) {
    CameraWorld world;
    CameraController* controller = world.Controller();
    EXPECT_EQ(CameraController::Instance.Get(), controller);
    EXPECT_EQ(controller->GetCamera(), world.camera);
    // An empty log also rules out the warning about a missing camera.
    EXPECT_TRUE(world.log().Lines().empty());
}

TEST(CameraControllerTest, PositionGlidesAlongTheDesignersEase) {
    for (engine::Ease ease :
         {engine::Ease::Linear, engine::Ease::InOutSine, engine::Ease::OutQuad}) {
        SCOPED_TRACE(engine::EaseName(ease));
        CameraWorld world;
        CameraController* controller = world.Controller(ease);
        const Vec3 target{4, 6, 2};
        controller->AlignToPosition(target, 1.0f);
        world.StepSeconds(0.3);
        const auto& tween = controller->MoveTween();
        ASSERT_TRUE(tween && tween->IsActive());
        // Progress is taken from the tween's own clock, because whole frames need not add up to
        // exactly 0.3 seconds.
        float progress = engine::EvaluateEase(ease, tween->Elapsed() / tween->Duration());
        ExpectNear(world.CameraTransform().Position(),
                   Vec3::Lerp(CameraWorld::kStart, target, progress), 1e-3f);
        // Reaches 1.05 seconds in total, past the duration of 1, so the camera must stop at the
        // target and not run beyond it.
        world.StepSeconds(0.75);
        ExpectNear(world.CameraTransform().Position(), target);
        EXPECT_FALSE(tween->IsActive());
    }
}

TEST(CameraControllerTest, ASecondMoveFinishesTheFirstAndGlidesOnFromItsEnd) {
    // Whether the first move had begun playing or not.
    for (int framesBetween : {0, 1, 20}) {
        SCOPED_TRACE(std::to_string(framesBetween) + " frames between the calls");
        CameraWorld world;
        CameraController* controller = world.Controller(engine::Ease::Linear);
        const Vec3 first{5, 10, -12};
        const Vec3 second{5, 4, 0};
        controller->AlignToPosition(first, 1.0f);
        world.Step(framesBetween);
        // Keeps the first tween at hand, as the controller replaces its own with the next call.
        auto firstTween = controller->MoveTween();
        controller->AlignToPosition(second, 1.0f);

        // No frame has passed since the second call, so the jump to the first target happens
        // inside the call itself.
        ExpectNear(world.CameraTransform().Position(), first);
        EXPECT_TRUE(firstTween->IsComplete());
        EXPECT_NE(controller->MoveTween(), firstTween);

        world.StepSeconds(0.5);
        Vec3 midway = world.CameraTransform().Position();
        float t = controller->MoveTween()->Elapsed();
        // Elapsed time serves directly as progress, since the ease is linear and the duration is
        // 1.
        ExpectNear(midway, Vec3::Lerp(first, second, t), 1e-3f);
        world.StepSeconds(0.6);
        ExpectNear(world.CameraTransform().Position(), second);
    }
}

TEST(CameraControllerTest, RotationsChainTheSameWayAndRunApartFromMoves) {
    CameraWorld world;
    CameraController* controller = world.Controller(engine::Ease::Linear);
    const Quat first = Quat::Euler(30, 40, 0);
    const Quat second = Quat::Euler(80, -20, 0);
    controller->AlignToRotation(first, 1.0f);
    world.StepSeconds(0.25);
    controller->AlignToRotation(second, 2.0f);
    // The turn was only a quarter done, yet the new request puts it at its end at once, just as
    // with moves.
    ExpectSameRotation(world.CameraTransform().Rotation(), first);

    world.StepSeconds(0.5);
    // A move neither finishes nor restarts the turn.
    auto turn = controller->RotateTween();
    float before = turn->Elapsed();
    controller->AlignToPosition({1, 2, 3}, 0.5f);
    EXPECT_TRUE(turn->IsActive());
    EXPECT_FLOAT_EQ(turn->Elapsed(), before);
    // Shows that the turn is still under way; had the move finished it, the angle would be 0.
    EXPECT_GT(Quat::Angle(world.CameraTransform().Rotation(), second), 1.0f);
    // Nor does a turn finish the move.
    auto move = controller->MoveTween();
    // This completes the running turn, which lands on the same rotation that is asked for again.
    // The move is left in mid-flight.
    controller->AlignToRotation(second, 1.0f);
    EXPECT_TRUE(move->IsActive());

    // Covers the half-second move and the new turn of one second.
    world.StepSeconds(1.1);
    ExpectNear(world.CameraTransform().Position(), {1, 2, 3});
    ExpectSameRotation(world.CameraTransform().Rotation(), second);
}

TEST(CameraControllerTest, AlignToPointTakesBothPartsAtOnce) {
    CameraWorld world;
    CameraController* controller = world.Controller();
    controller->AlignToPoint(Vec3{2, 8, -4}, Quat::Euler(45, 90, 0), 0.5f);
    world.StepSeconds(0.55);
    ExpectNear(world.CameraTransform().Position(), {2, 8, -4});
    ExpectSameRotation(world.CameraTransform().Rotation(), Quat::Euler(45, 90, 0));
}

TEST(CameraControllerTest, AlignToATransformUsesItsPoseAtTheCall) {
    CameraWorld world;
    CameraController* controller = world.Controller();
    engine::SceneObject* parent = world.scene().CreateObject("Kingdom");
    parent->GetTransform().SetPositionAndRotation({10, 0, 0}, Quat::Euler(0, 90, 0));
    engine::SceneObject* marker =
        world.scene().CreateObject("CameraPoint", &parent->GetTransform());
    marker->GetTransform().SetLocalPosition({0, 5, -6});
    marker->GetTransform().SetLocalRotation(Quat::Euler(50, 0, 0));
    const Vec3 position = marker->GetTransform().Position();
    const Quat rotation = marker->GetTransform().Rotation();

    controller->AlignToPoint(marker->GetTransform(), 0.5f);
    // The parent shifts by 40 units and the marker loses its tilt after the call. A controller
    // that read the transform again on later frames would end at a different pose.
    parent->GetTransform().SetPosition({-30, 0, 0});
    marker->GetTransform().SetLocalRotation(Quat::Identity());
    world.StepSeconds(0.55);
    ExpectNear(world.CameraTransform().Position(), position);
    ExpectSameRotation(world.CameraTransform().Rotation(), rotation);
}

TEST(CameraControllerTest, ZeroTimeLandsOnTheNextFrame) {
    CameraWorld world;
    CameraController* controller = world.Controller();
    controller->AlignToPoint(Vec3{1, 1, 1}, Quat::Euler(0, 180, 0), 0.0f);
    // Even with no time to spend, the result is checked after a frame and not straight after the
    // call.
    world.Step();
    ExpectNear(world.CameraTransform().Position(), {1, 1, 1});
    ExpectSameRotation(world.CameraTransform().Rotation(), Quat::Euler(0, 180, 0));
    controller->AlignToPosition({2, 2, 2}, -1.0f); // a negative time is no time
    world.Step();
    ExpectNear(world.CameraTransform().Position(), {2, 2, 2});
}

TEST(CameraControllerTest, WithoutACameraItWarnsAndIgnoresRequests) {
    engine::testing::GameWorld world;
    CameraController* controller = world.Make<CameraController>("CameraController");
    EXPECT_EQ(world.log().CountWith(engine::LogType::Warning, {"CameraController", "camera"}), 1);
    EXPECT_EQ(CameraController::Instance.Get(), controller);
    controller->AlignToPoint(Vec3{1, 2, 3}, Quat::Identity(), 1.0f);
    world.StepSeconds(1.0);
    // No tween is created at all without a camera, so there is nothing that could later act on a
    // missing target.
    EXPECT_EQ(controller->MoveTween(), nullptr);
    EXPECT_EQ(controller->RotateTween(), nullptr);

    // A camera that appears later is not picked up: it is taken once, at creation.
    engine::SceneObject* late = world.scene().CreateObject("Late Camera");
    late->AddComponent<engine::Camera>();
    controller->AlignToPosition({1, 2, 3}, 0.0f);
    world.Step();
    // The zero-time move would have shown by now, so staying at the origin proves that the new
    // camera was not adopted.
    ExpectNear(late->GetTransform().Position(), {});
}

TEST(CameraControllerTest, ACameraDestroyedMidMoveEndsQuietly) {
    CameraWorld world;
    CameraController* controller = world.Controller();
    controller->AlignToPosition({1, 2, 3}, 1.0f);
    world.StepSeconds(0.2);
    // The tween is still running and loses its target here. The next frame must cope with that
    // without an exception.
    world.scene().DestroyImmediate(world.cameraObject);
    world.Step();
    // A request after the loss must be ignored as well, not only the move that was under way.
    controller->AlignToPoint(Vec3{4, 5, 6}, Quat::Identity(), 1.0f);
    world.StepSeconds(1.0);
    EXPECT_EQ(controller->GetCamera(), nullptr);
    EXPECT_EQ(world.log().Count(engine::LogType::Exception), 0);
    EXPECT_EQ(world.log().Count(engine::LogType::Error), 0);
}

// CameraFollower

TEST(CameraFollowerTest, FollowsOnlyTheChosenAxesAtTheOffsetTakenWhenCreated) {
    struct Case {
        const char* name;
        bool x, y, z;
        Vec3 expected;
    };
    // The follower starts at (1, 2, 3), the camera at kStart; the camera then moves by
    // (5, -4, 7) and the follower is pushed to (-1, -1, -1) before the frame.
    const Vec3 move{5, -4, 7};
    const Vec3 offset = Vec3{1, 2, 3} - CameraWorld::kStart;
    // The offset is (1, -8, 15), so a follower on all axes ends at (6, -2, 10). With only y
    // followed the result is (-1, -2, -1).
    const Vec3 moved = CameraWorld::kStart + move + offset;
    const Case cases[] = {
        {"only y", false, true, false, {-1, moved.y, -1}},
        {"x and z", true, false, true, {moved.x, -1, moved.z}},
        {"all", true, true, true, moved},
        {"none", false, false, false, {-1, -1, -1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CameraWorld world;
        CameraFollower* follower = world.Make<CameraFollower>("Follower", [&](CameraFollower& f) {
            f.GetTransform().SetPosition({1, 2, 3});
            f._followX = c.x;
            f._followY = c.y;
            f._followZ = c.z;
        });
        ExpectNear(follower->Offset(), offset);
        const Quat turn = Quat::Euler(10, 20, 30);
        follower->GetTransform().SetRotation(turn);
        world.CameraTransform().SetPosition(CameraWorld::kStart + move);
        // Moves the follower off its starting place, so an axis that isn't followed must keep its
        // current value and not return to the one at creation.
        follower->GetTransform().SetPosition({-1, -1, -1});
        world.Step();
        ExpectNear(follower->GetTransform().Position(), c.expected);
        ExpectSameRotation(follower->GetTransform().Rotation(), turn);
    }
}

TEST(CameraFollowerTest, KeepsUpWithTheCamerasTweenInTheSameFrame) {
    CameraWorld world;
    CameraController* controller = world.Controller(engine::Ease::Linear);
    CameraFollower* follower = world.Make<CameraFollower>("Follower", [](CameraFollower& f) {
        f.GetTransform().SetPosition({0, 0, 0});
    });
    controller->AlignToPosition({6, 3, 9}, 0.5f);
    for (int frame = 0; frame < 40; ++frame) {
        world.Step();
        // Made at the origin, the follower keeps an offset of minus kStart. Were it updated before
        // the tween, it would trail the moving camera by a frame and fail here.
        ExpectNear(follower->GetTransform().Position(),
                   world.CameraTransform().Position() - CameraWorld::kStart, 1e-4f);
    }
}

TEST(CameraFollowerTest, WithoutACameraItWarnsAndStays) {
    engine::testing::GameWorld world;
    CameraFollower* follower = world.Make<CameraFollower>("Label", [](CameraFollower& f) {
        f.GetTransform().SetPosition({1, 2, 3});
    });
    // The warning has to carry the object's name, so that the one at fault can be found in a
    // scene.
    EXPECT_EQ(world.log().CountWith(engine::LogType::Warning, {"Label", "camera"}), 1);
    world.Step(3);
    ExpectNear(follower->GetTransform().Position(), {1, 2, 3});
}

// LookAtCamera

TEST(LookAtCameraTest, TurnsItsUpAxisTowardTheCameraByTheShortestTurn) {
    CameraWorld world;
    LookAtCamera* label = world.Make<LookAtCamera>("Label", [](LookAtCamera& l) {
        l.GetTransform().SetPosition({3, 0, 1});
    });
    // The last position is straight below the label, where up must turn by a full 180 degrees.
    const Vec3 cameraPositions[] = {CameraWorld::kStart, {3, 20, 1}, {-7, 2, 4}, {3, -5, 1}};
    for (Vec3 c : cameraPositions) {
        world.CameraTransform().SetPosition(c);
        world.Step();
        Vec3 toCamera = (c - Vec3{3, 0, 1}).Normalized();
        ExpectNear(label->GetTransform().Up(), toCamera);
        // The up direction alone leaves the spin around it open, so the whole rotation is compared
        // too.
        ExpectSameRotation(label->GetTransform().Rotation(),
                           Quat::FromToRotation(Vec3::Up(), toCamera));
    }
    // Straight above, the shortest turn is none at all.
    world.CameraTransform().SetPosition({3, 20, 1});
    world.Step();
    // The label was upside down a frame ago. Reaching identity shows that each turn is measured
    // from world up and does not build on the previous one.
    ExpectSameRotation(label->GetTransform().Rotation(), Quat::Identity());
}

TEST(LookAtCameraTest, FacesWhereTheCamerasTweenPutItThisFrame) {
    CameraWorld world;
    CameraController* controller = world.Controller(engine::Ease::Linear);
    LookAtCamera* label = world.Make<LookAtCamera>("Label");
    world.Step();
    controller->AlignToPosition({8, 4, 0}, 0.4f);
    for (int frame = 0; frame < 30; ++frame) {
        world.Step();
        // The label stands at the origin, so the camera's position is also the direction to it.
        // Turning before the tween's update would aim at the previous frame's place.
        ExpectNear(label->GetTransform().Up(), world.CameraTransform().Position().Normalized());
    }
}

TEST(LookAtCameraTest, WithoutACameraItWarnsAndLeavesTheRotation) {
    engine::testing::GameWorld world;
    // Starts away from identity, so a reset would be noticed as well as a turn.
    LookAtCamera* label = world.Make<LookAtCamera>(
        "Label", [](LookAtCamera& l) { l.GetTransform().SetRotation(Quat::Euler(0, 45, 0)); });
    world.Step(2);
    EXPECT_EQ(world.log().CountWith(engine::LogType::Warning, {"Label", "camera"}), 1);
    ExpectSameRotation(label->GetTransform().Rotation(), Quat::Euler(0, 45, 0));
}

} // namespace
} // namespace game
