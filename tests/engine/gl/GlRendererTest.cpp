// The renderer's resolutions, under a virtual display: the 3D scene drawn at a share of the
// framebuffer and stretched over it, and a framebuffer of another size than the Screen, against
// the same frame drawn straight at full size.
#include "engine/gl/GlRenderer.h"

#include "engine/camera/Camera.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Screen.h"
#include "engine/render/MeshRenderer.h"
#include "engine/runtime/Runtime.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiRect.h"
#include "engine/window/GlfwWindow.h"
#include "engine/window/OffscreenTarget.h"

#include <GLES3/gl3.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace engine {
namespace {

constexpr int kWidth = 108, kHeight = 192;

class GlRendererTest : public ::testing::Test {
protected:
    void SetUp() override {
        WindowSettings settings;
        settings.visible = false;
        settings.width = settings.height = 64;
        settings.drivesScreen = false;
        std::string error;
        window = GlfwWindow::Open(settings, error);
        ASSERT_TRUE(window) << error;
        renderer = GlRenderer::Create(error);
        ASSERT_TRUE(renderer) << error;

        // A red box in front of the camera over the sky, and a white panel across the bottom.
        Scene& scene = runtime.GetScene();
        SceneObject* eye = scene.CreateObject("Camera");
        eye->GetTransform().SetLocalPosition({0, 0, -6});
        eye->AddComponent<Camera>();
        auto* box = scene.CreateObject("Box")->AddComponent<MeshRenderer>();
        box->shape = PrimitiveShape::Cube;
        box->SetMaterial(Material::Make("Red", {1, 0, 0}));
        SceneObject* canvas = scene.CreateObject("Canvas");
        canvas->AddComponent<Canvas>();
        SceneObject* panel = scene.CreateObject("Panel", &canvas->GetTransform());
        panel->AddComponent<UiRect>()->size = {1080, 300};
        panel->GetTransform().SetLocalPosition({0, -800, 0});
        panel->AddComponent<Image>()->color = Color::White();
    }
    void TearDown() override {
        renderer.reset();
        target.reset();
        window.reset();
    }

    std::vector<std::uint8_t> Draw(int screenWidth, int screenHeight, int framebufferWidth,
                                   int framebufferHeight, double scale) {
        Screen::SetSize(screenWidth, screenHeight);
        renderer->SetFramebufferSize(framebufferWidth, framebufferHeight);
        renderer->SetSceneScale(scale);
        target->Bind();
        renderer->Step(runtime.GetScene(), runtime.GetClock());
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
        return target->ReadPixels();
    }

    Runtime runtime;
    std::unique_ptr<GlfwWindow> window;
    std::unique_ptr<OffscreenTarget> target;
    std::unique_ptr<GlRenderer> renderer;
};

bool Red(const std::uint8_t* p) {
    return p[0] > 2 * p[1] + 20 && p[0] > 2 * p[2] + 20;
}
bool White(const std::uint8_t* p) {
    return p[0] == 255 && p[1] == 255 && p[2] == 255;
}

// Into a multisampled framebuffer (a window's) too: the stretched scene is drawn, not blitted.
TEST_F(GlRendererTest, AStretchedSceneLooksLikeTheFullOneUnderASharpInterface) {
    for (int samples : {0, 4}) {
        std::string error;
        target = OffscreenTarget::Create(kWidth, kHeight, samples, error);
        ASSERT_TRUE(target) << error;
        const std::vector<std::uint8_t> full = Draw(kWidth, kHeight, 0, 0, 1);
        struct Case {
            const char* name;
            int screenWidth, screenHeight, framebufferWidth, framebufferHeight;
            double scale;
        };
        for (const Case& c : {
                 Case{"scene at half size", kWidth, kHeight, 0, 0, 0.5},
                 Case{"scene at 0.85", kWidth, kHeight, 0, 0, 0.85},
                 Case{"a screen of twice the framebuffer's pixels", 2 * kWidth, 2 * kHeight, kWidth,
                      kHeight, 1},
                 Case{"both", 2 * kWidth, 2 * kHeight, kWidth, kHeight, 0.5},
             }) {
            SCOPED_TRACE(std::to_string(samples) + " samples");
            const std::vector<std::uint8_t> seen = Draw(
                c.screenWidth, c.screenHeight, c.framebufferWidth, c.framebufferHeight, c.scale);
            ASSERT_EQ(seen.size(), full.size()) << c.name;
            int red = 0, redThere = 0, white = 0, whiteThere = 0;
            long long difference = 0;
            for (std::size_t i = 0; i < full.size(); i += 4) {
                for (std::size_t k = 0; k < 3; ++k)
                    difference += std::abs(int{full[i + k]} - int{seen[i + k]});
                if (Red(&full[i])) {
                    ++red;
                    redThere += Red(&seen[i]);
                }
                if (White(&full[i])) {
                    ++white;
                    whiteThere += White(&seen[i]);
                }
            }
            // The box stands where it stood (only its edges soften) and the panel is untouched.
            ASSERT_GT(red, 200) << c.name;
            ASSERT_GT(white, 1000) << c.name;
            EXPECT_GT(redThere, red * 9 / 10) << c.name;
            EXPECT_EQ(whiteThere, white) << c.name;
            EXPECT_LT(static_cast<double>(difference) / static_cast<double>(full.size() / 4 * 3),
                      4.0)
                << c.name;
        }
        // Back at full size the frame is the very one drawn first.
        EXPECT_EQ(Draw(kWidth, kHeight, 0, 0, 1), full) << samples << " samples";
    }
}

} // namespace
} // namespace engine
