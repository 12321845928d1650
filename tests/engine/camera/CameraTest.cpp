/*
 * Checks the camera's screen and world conversions against hand-worked tangents, against each
 * other and against the product of its projection and view matrices, so that picking and drawing
 * cannot drift apart. A fixture holds one runtime whose scene owns the cameras, and sets the
 * global screen size around each test, because the camera reads that size when it is asked for an
 * aspect, ray or point. Later tests vary the lens shift, the nudge and the object's scale. The
 * last two follow which camera counts as the main one as cameras are enabled, disabled and
 * destroyed and as the current scene changes.
 */
#include "engine/camera/Camera.h"

#include "engine/core/Scene.h"
#include "engine/core/Screen.h"
#include "engine/math/MathUtil.h"
#include "engine/runtime/Runtime.h"
#include "engine/time/Clock.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace engine {
namespace {

// The tolerance is absolute and applies to each component, so callers widen it for pixels and
// tighten it for unit directions. A failure is reported at these lines, not at the caller, which
// is why some loops add a SCOPED_TRACE.
void ExpectNear(Vec3 actual, Vec3 expected, float tolerance = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

class CameraTest : public ::testing::Test {
protected:
    // The screen size is global state that outlives a test, so it is set both before and after: a
    // test that resizes the screen cannot leak its size into the next one.
    void SetUp() override { Screen::SetSize(1080, 1920); }
    void TearDown() override { Screen::SetSize(1080, 1920); }

    // The scene owns the object and its camera; the returned pointer is good only until either is
    // destroyed. Cameras made in a loop pile up in the same scene, so tests use the returned
    // pointer and not Camera::Main().
    Camera* MakeCamera(std::string name, Vec3 position = {}, Quat rotation = {}) {
        SceneObject* object = runtime.GetScene().CreateObject(std::move(name));
        object->GetTransform().SetPositionAndRotation(position, rotation);
        return object->AddComponent<Camera>();
    }

    Runtime runtime;
    // These match the size set in SetUp and do not follow Screen. A test that calls SetSize has to
    // work from its own numbers.
    const float width = 1080.0f;
    const float height = 1920.0f;
};

TEST_F(CameraTest, CentrePixelLooksAlongTheCamerasForward) {
    const Quat poses[] = {Quat::Identity(), Quat::Euler(55, 0, 0), Quat::Euler(-20, 135, 30)};
    for (Quat q : poses) {
        Camera* camera = MakeCamera("cam", {1, 2, 3}, q);
        Ray ray = camera->ScreenPointToRay({width / 2, height / 2, 0});
        ExpectNear(ray.Origin(), {1, 2, 3});
        ExpectNear(ray.Direction(), q * Vec3::Forward());
    }
}

TEST_F(CameraTest, EdgesOfTheScreenSpanTheFieldOfViewAndAspect) {
    Camera* camera = MakeCamera("cam");
    camera->fieldOfView = 50.0f;
    const float tanHalf = std::tan(25.0f * kDegToRad);
    // With tan 25° about 0.466 and an aspect of 0.5625, the half width at depth 1 is about 0.262.
    // The field of view is vertical, so only x is scaled by the aspect. Pixel y grows upwards: y =
    // height gives +tanHalf and y = 0 gives -tanHalf.
    const float aspect = width / height;
    EXPECT_FLOAT_EQ(camera->Aspect(), aspect);

    struct Case {
        Vec3 pixel;
        Vec3 direction; // unnormalised, at depth 1
    };
    const Case cases[] = {
        {{width / 2, height, 0}, {0, tanHalf, 1}},
        {{width / 2, 0, 0}, {0, -tanHalf, 1}},
        {{0, height / 2, 0}, {-tanHalf * aspect, 0, 1}},
        {{0, 0, 0}, {-tanHalf * aspect, -tanHalf, 1}},
        {{width, height, 0}, {tanHalf * aspect, tanHalf, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.pixel.x) + ", " + std::to_string(c.pixel.y));
        ExpectNear(camera->ScreenPointToRay(c.pixel).Direction(), c.direction.Normalized(), 1e-4f);
    }
    // Top to bottom is the full vertical field of view.
    Vec3 top = camera->ScreenPointToRay({width / 2, height, 0}).Direction();
    Vec3 bottom = camera->ScreenPointToRay({width / 2, 0, 0}).Direction();
    EXPECT_NEAR(Vec3::Angle(top, bottom), 50.0f, 1e-3f);
}

TEST_F(CameraTest, AspectFollowsTheScreen) {
    Camera* camera = MakeCamera("cam");
    Screen::SetSize(1920, 1080);
    EXPECT_FLOAT_EQ(camera->Aspect(), 1920.0f / 1080.0f);
    // The right edge now reaches wider than the top edge.
    Vec3 right = camera->ScreenPointToRay({1920, 540, 0}).Direction();
    // Pixel y 540 is mid-height, so x / z is the tangent of the half width alone: 0.577 * 1.778,
    // about 1.026. The 30 degrees rely on a default vertical field of view of 60, since this test
    // sets none.
    EXPECT_NEAR(right.x / right.z, std::tan(30.0f * kDegToRad) * 1920.0f / 1080.0f, 1e-4f);
}

TEST_F(CameraTest, AScreenNarrowerThanMinAspectKeepsTheWidthAndSeesMoreHeight) {
    Camera* camera = MakeCamera("cam", {0, 3, -2}, Quat::Euler(50, 0, 0));
    camera->minAspect = 9.0f / 16.0f;
    const float tanHalf = std::tan(30.0f * kDegToRad);
    struct Case {
        int width, height;
        float halfWidth, halfHeight; // at depth 1
    };
    // For 1170 x 2532 the aspect is about 0.462, below the minimum of 0.5625. The half width
    // therefore stays at 0.577 * 0.5625 = 0.325, and the half height grows to 0.325 * 2532 / 1170,
    // about 0.703, instead of 0.577.
    const Case cases[] = {
        {1080, 1920, tanHalf * 9 / 16, tanHalf},                        // the aspect itself
        {1170, 2532, tanHalf * 9 / 16, tanHalf * 9 / 16 * 2532 / 1170}, // a tall phone
        {1920, 1080, tanHalf * 16 / 9, tanHalf},                        // wider: unchanged
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        Screen::SetSize(c.width, c.height);
        const float w = static_cast<float>(c.width), h = static_cast<float>(c.height);
        // Undoing the camera's rotation brings the world ray back to camera space, where x / z and
        // y / z are the half extents at depth 1 whatever the pitch.
        const Vec3 right = camera->GetTransform().Rotation().Inverse() *
                           camera->ScreenPointToRay({w, h / 2, 0}).Direction();
        const Vec3 top = camera->GetTransform().Rotation().Inverse() *
                         camera->ScreenPointToRay({w / 2, h, 0}).Direction();
        EXPECT_NEAR(right.x / right.z, c.halfWidth, 1e-4f);
        EXPECT_NEAR(top.y / top.z, c.halfHeight, 1e-4f);
        // The drawing agrees with the picking.
        const Vec3 p = camera->ScreenToWorldPoint({w * 0.9f, h * 0.2f, 6});
        // The result is in the range -1 to 1 across the screen, so (ndc + 1) / 2 times the size
        // gives the pixel back. Here 0.9 of the width is ndc x 0.8, and 0.2 of the height is ndc y
        // -0.6.
        const Vec3 ndc = (camera->ProjectionMatrix() * camera->ViewMatrix()).TransformPoint(p);
        EXPECT_NEAR((ndc.x + 1) * 0.5f * w, w * 0.9f, 0.05f);
        EXPECT_NEAR((ndc.y + 1) * 0.5f * h, h * 0.2f, 0.05f);
    }
}

TEST_F(CameraTest, ScreenAndWorldPointsRoundTripWithDepthAlongTheViewAxis) {
    Camera* camera = MakeCamera("cam", {4, 7, -3}, Quat::Euler(40, -70, 15));
    const Vec3 forward = camera->GetTransform().Forward();
    // The fourth point is outside the screen on both axes: conversions must extrapolate and not
    // clamp to the edges.
    const Vec3 screens[] = {
        {540, 960, 10}, {0, 0, 1}, {1080, 1920, 0.5f}, {-200, 2500, 30}, {100, 1700, 3}};
    for (Vec3 s : screens) {
        SCOPED_TRACE(std::to_string(s.x) + ", " + std::to_string(s.y) + ", " + std::to_string(s.z));
        Vec3 world = camera->ScreenToWorldPoint(s);
        // z is depth, not distance along the pixel's ray.
        EXPECT_NEAR(Vec3::Dot(world - Vec3{4, 7, -3}, forward), s.z, 1e-3f);
        ExpectNear(camera->WorldToScreenPoint(world), s, 2e-2f);
        // And the point lies on the pixel's ray.
        Ray ray = camera->ScreenPointToRay(s);
        // Normalising drops the depth and leaves the direction to compare. This works because each
        // depth used is positive; a negative one would flip the direction.
        Vec3 toPoint = (world - ray.Origin()).Normalized();
        ExpectNear(toPoint, ray.Direction(), 1e-4f);
    }
}

TEST_F(CameraTest, WorldToScreenMatchesTheViewAndProjectionMatrices) {
    Camera* camera = MakeCamera("cam", {1, 5, -8}, Quat::Euler(30, 20, -10));
    // The view matrix is on the right, so it applies first; swapping the factors would project
    // before moving into camera space.
    const Mat4 viewProjection = camera->ProjectionMatrix() * camera->ViewMatrix();
    const Vec3 points[] = {{0, 0, 0}, {3, -1, 4}, {-2, 6, 1}};
    for (Vec3 p : points) {
        Vec3 ndc = viewProjection.TransformPoint(p);
        Vec3 screen = camera->WorldToScreenPoint(p);
        EXPECT_NEAR(screen.x, (ndc.x + 1) * 0.5f * width, 0.05f);
        EXPECT_NEAR(screen.y, (ndc.y + 1) * 0.5f * height, 0.05f);
        // Screen z is the view-space depth in world units, positive in front of the camera, and
        // not the depth that the projection yields.
        EXPECT_NEAR(camera->ViewMatrix().TransformPoint(p).z, screen.z, 1e-4f);
    }
}

// An off-centre view: the axis lands where the shift says, and the matrices the renderer draws
// with, the pixel rays drags are traced along and the screen points agree with each other.
TEST_F(CameraTest, LensShiftMovesTheAxisAndKeepsEveryProjectionInStep) {
    Camera* camera = MakeCamera("cam", {1, 5, -8}, Quat::Euler(50, 10, 0));
    camera->lensShift = {0.25f, -0.4f};
    const Vec3 ahead = camera->GetTransform().Position() + camera->GetTransform().Forward() * 6;
    Vec3 axis = camera->WorldToScreenPoint(ahead);
    // The shift is counted in half screens, the same unit as ndc. A shift of 0.25 puts the axis at
    // 1.25 * 540 = 675 pixels, and -0.4 puts it at 0.6 * 960 = 576.
    EXPECT_NEAR(axis.x, (1 + 0.25f) * 0.5f * width, 0.05f);
    EXPECT_NEAR(axis.y, (1 - 0.4f) * 0.5f * height, 0.05f);
    const Mat4 viewProjection = camera->ProjectionMatrix() * camera->ViewMatrix();
    for (Vec3 p : {Vec3{0, 0, 0}, Vec3{3, -1, 4}, Vec3{-2, 6, 1}}) {
        Vec3 ndc = viewProjection.TransformPoint(p);
        Vec3 screen = camera->WorldToScreenPoint(p);
        EXPECT_NEAR(screen.x, (ndc.x + 1) * 0.5f * width, 0.05f);
        EXPECT_NEAR(screen.y, (ndc.y + 1) * 0.5f * height, 0.05f);
        Ray ray = camera->ScreenPointToRay(screen);
        ExpectNear((p - ray.Origin()).Normalized(), ray.Direction(), 1e-4f);
        ExpectNear(camera->ScreenToWorldPoint(screen), p, 2e-3f);
    }
}

// A nudge views from a moved point, along the camera's own axes, without moving the object:
// the picture, the rays and the screen points all see the same moved view, as a camera
// standing at the moved point would.
TEST_F(CameraTest, NudgeMovesTheViewpointAloneAndEveryProjectionWithIt) {
    const Vec3 at{1, 5, -8};
    const Quat turn = Quat::Euler(50, 10, 0);
    Camera* camera = MakeCamera("cam", at, turn);
    camera->lensShift = {0.1f, -0.2f};
    camera->nudge = {0.3f, -0.2f, 0.5f};
    // The nudge is in camera axes, so the turn must rotate it before it is added to a world
    // position. The reference camera needs the same lens shift too, or its screen points would
    // differ for another reason.
    Camera* moved = MakeCamera("moved", at + turn * Vec3{0.3f, -0.2f, 0.5f}, turn);
    moved->lensShift = camera->lensShift;
    // The transform must still read as the unmoved point, as anything else that uses the object's
    // position should not see the nudge.
    EXPECT_EQ(camera->GetTransform().Position(), at);
    ExpectNear(camera->ViewPosition(), moved->GetTransform().Position(), 1e-5f);
    for (Vec3 p : {Vec3{0, 0, 0}, Vec3{3, -1, 4}, Vec3{-2, 6, 1}}) {
        ExpectNear(camera->ViewMatrix().TransformPoint(p), moved->ViewMatrix().TransformPoint(p),
                   1e-4f);
        const Vec3 screen = camera->WorldToScreenPoint(p);
        ExpectNear(screen, moved->WorldToScreenPoint(p), 1e-2f);
        const Ray ray = camera->ScreenPointToRay(screen);
        ExpectNear((p - ray.Origin()).Normalized(), ray.Direction(), 1e-4f);
        ExpectNear(camera->ScreenToWorldPoint(screen), p, 2e-3f);
    }
    camera->nudge = {};
    EXPECT_EQ(camera->ViewPosition(), at);
}

TEST_F(CameraTest, RotatedCameraKeepsScreenUpAndRightOnItsOwnAxes) {
    // Turned to face +X and rolled a quarter turn: screen right is the camera's right.
    Quat q = Quat::Euler(0, 90, 90);
    Camera* camera = MakeCamera("cam", {}, q);
    Vec3 centre = camera->ScreenToWorldPoint({width / 2, height / 2, 5});
    Vec3 right = camera->ScreenToWorldPoint({width, height / 2, 5});
    Vec3 up = camera->ScreenToWorldPoint({width / 2, height, 5});
    // The centre lands on +X only if the roll is applied before the yaw, since a roll about the
    // forward axis leaves that axis alone.
    ExpectNear(centre, {5, 0, 0});
    ExpectNear((right - centre).Normalized(), q * Vec3::Right());
    ExpectNear((up - centre).Normalized(), q * Vec3::Up());
}

TEST_F(CameraTest, PointsBehindOrLevelWithTheCamera) {
    Camera* camera = MakeCamera("cam");
    Vec3 behind = camera->WorldToScreenPoint({0, 0, -5});
    // Depth keeps its sign, which lets a caller tell a point behind the camera from one in front.
    EXPECT_FLOAT_EQ(behind.z, -5.0f);
    // A point beside the camera, in its own plane, lands far off screen on its side.
    Vec3 beside = camera->WorldToScreenPoint({1, 0, 0});
    EXPECT_FLOAT_EQ(beside.z, 0.0f);
    // At depth 0 a plain perspective divide would give infinity. The result must stay finite yet
    // far to the right, while z still reports the true depth of 0.
    EXPECT_TRUE(std::isfinite(beside.x));
    EXPECT_GT(beside.x, 1e4f);
}

TEST_F(CameraTest, ScaleOfTheCameraObjectDoesNotZoom) {
    Camera* camera = MakeCamera("cam", {0, 0, -10});
    Vec3 before = camera->WorldToScreenPoint({1, 2, 0});
    camera->GetTransform().SetLocalScale({3, 0.5f, 2});
    // Scale must stay out of the view: a view matrix inverted from the full object matrix would
    // shrink x by 3 and double y, moving the point on screen.
    ExpectNear(camera->WorldToScreenPoint({1, 2, 0}), before);
}

TEST_F(CameraTest, MainIsTheFirstEnabledCameraOfTheCurrentScene) {
    EXPECT_EQ(Camera::Main(), nullptr);
    Camera* first = MakeCamera("first");
    Camera* second = MakeCamera("second");
    EXPECT_EQ(Camera::Main(), first);

    first->SetEnabled(false);
    EXPECT_EQ(Camera::Main(), second);
    // Order goes by when a camera was enabled, not by when it was created, so switching one off
    // and on sends it to the back.
    first->SetEnabled(true); // enabled again: now behind the second
    EXPECT_EQ(Camera::Main(), second);

    // Deactivating the owner takes the camera out of the running just as disabling the component
    // does.
    second->Owner().SetActive(false);
    EXPECT_EQ(Camera::Main(), first);
    second->Owner().SetActive(true);
    runtime.GetScene().DestroyImmediate(&first->Owner());
    EXPECT_EQ(Camera::Main(), second);
    runtime.GetScene().Destroy(second);
    // Destroy is checked only after a frame has run, whereas the DestroyImmediate above is checked
    // at once.
    runtime.Step();
    EXPECT_EQ(Camera::Main(), nullptr);
}

TEST_F(CameraTest, CamerasOfAnotherSceneAreNotMain) {
    // Declared outside the block so that it outlives the scene built on it.
    Clock clock;
    {
        Scene other(clock);
        Camera* elsewhere = other.CreateObject("elsewhere")->AddComponent<Camera>();
        Camera* here = MakeCamera("here");
        EXPECT_EQ(Camera::Main(), here);
        Scene::SetCurrent(&other);
        EXPECT_EQ(Camera::Main(), elsewhere);
        // The runtime's scene has to be current again before the block ends, because the other
        // scene is destroyed there and must not be left as the current one.
        Scene::SetCurrent(&runtime.GetScene());
        // The other scene's camera is still enabled at this point, so a null result shows that the
        // search does not fall back to another scene.
        here->SetEnabled(false);
        EXPECT_EQ(Camera::Main(), nullptr);
    }
    // The other scene's camera went with it.
    EXPECT_EQ(Camera::Main(), nullptr);
}

} // namespace
} // namespace engine
