/*
 * Guards the cost of gathering a frame: it fills a scene with meshes, a world label and a canvas
 * caption, gathers it repeatedly into one DrawList, and requires that a warmed-up frame allocates
 * nothing. The counts checked at the end show that the measured frame really held content, as an
 * empty one would pass too easily.
 */
#include "engine/camera/Camera.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Screen.h"
#include "engine/draw/DrawList.h"
#include "engine/draw/InterfaceGather.h"
#include "engine/draw/WorldGather.h"
#include "engine/font/GlyphAtlas.h"
#include "engine/render/MeshRenderer.h"
#include "engine/resources/Resources.h"
#include "engine/runtime/Runtime.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"
#include "tests/support/AllocationCount.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

// The renderer gathers every frame: once its lists have grown, a frame allocates nothing.
TEST(GatherAllocationTest, ASteadyFrameAllocatesNothing) {
    Screen::SetSize(1080, 1920);
    const auto previous = Resources::ContentRoot();
    Resources::SetContentRoot(PB_SOURCE_CONTENT_DIR);
    std::string error;
    const auto atlas = GlyphAtlas::Load("Fonts/Text", error);
    // Restored before the assertion, which leaves the test on failure and would otherwise keep the
    // changed root.
    Resources::SetContentRoot(previous);
    ASSERT_TRUE(atlas) << error;

    Runtime runtime;
    Scene& scene = runtime.GetScene();
    SceneObject* eye = scene.CreateObject("Camera");
    eye->GetTransform().SetLocalPosition({0, 5, -10});
    auto* camera = eye->AddComponent<Camera>();
    for (int i = 0; i < 20; ++i)
        scene.CreateObject("Box")->AddComponent<MeshRenderer>();
    scene.CreateObject("Label")->AddComponent<Text>()->SetText("123");
    SceneObject* canvas = scene.CreateObject("Canvas");
    canvas->AddComponent<Canvas>();
    SceneObject* caption = scene.CreateObject("Caption", &canvas->GetTransform());
    caption->AddComponent<UiRect>()->size = {600, 100};
    caption->AddComponent<Text>()->SetText("<b>Play</b> <color=red>now</color>");

    DrawList list;
    auto frame = [&] {
        // Without this the counts would add up over the three frames.
        list.Clear();
        GatherWorld(scene, camera, atlas.get(), list);
        GatherInterface(scene, atlas.get(), nullptr, list);
    };
    // Warm-up frames, in which the lists may still grow; only the third falls inside the window.
    frame();
    frame();
    testing::AllocationWindow window;
    frame();
    // Closed before the other checks, so that nothing they allocate is counted.
    EXPECT_EQ(window.Close(), 0);
    EXPECT_EQ(list.MeshInstanceCount(), 20);
    EXPECT_EQ(list.labels.QuadCount(), 3);
    // The caption shows seven letters; its markup tags are not drawn.
    EXPECT_GT(list.layers[0].sprites.QuadCount(), 5);
}

} // namespace
} // namespace engine
