/*
 * Builds small scenes of canvases, images, buttons, sliders and texts, runs GatherInterface over
 * them and checks the quads that land in the draw list. The fixture makes the objects and returns
 * a new DrawList for each gather; its two readers then pick one quad out of a layer by index, four
 * vertices to a quad. The indices hold because a parent is drawn before its children and siblings
 * in the order they were made. Expected positions are pixels of a 1080 x 1920 screen, where a
 * canvas's own origin lies at (540, 960).
 */
#include "engine/draw/InterfaceGather.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Screen.h"
#include "engine/draw/DrawList.h"
#include "engine/font/GlyphAtlas.h"
#include "engine/resources/Resources.h"
#include "engine/runtime/Runtime.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GroupTransparency.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace engine {
namespace {

// On the reference screen one canvas unit is one pixel.
class InterfaceGatherTest : public ::testing::Test {
protected:
    // gtest builds a new fixture for each test, so each one sets the size again before it makes a
    // canvas. Another size would move the centre that the expected numbers are counted from.
    InterfaceGatherTest() { Screen::SetSize(1080, 1920); }
    Scene& scene() { return runtime.GetScene(); }
    SceneObject* NewCanvas(const char* name, int sortOrder) {
        SceneObject* o = scene().CreateObject(name);
        o->AddComponent<Canvas>()->sortOrder = sortOrder;
        return o;
    }
    // The centre is relative to the parent, since it becomes the object's local position. The
    // component comes back rather than its object; tests reach the object through Owner() to add a
    // group, a button or children.
    Image* NewImage(const char* name, SceneObject& parent, Vec2 center, Vec2 size, Color color) {
        SceneObject* o = scene().CreateObject(name, &parent.GetTransform());
        o->AddComponent<UiRect>()->size = size;
        o->GetTransform().SetLocalPosition({center.x, center.y, 0});
        auto* image = o->AddComponent<Image>();
        image->color = color;
        return image;
    }
    // Passes no glyph atlas, so a test that looks at text has to call GatherInterface itself.
    DrawList Gather(const Button* pressed = nullptr) {
        DrawList list;
        GatherInterface(scene(), nullptr, pressed, list);
        return list;
    }
    // Takes the smallest and largest coordinates of the quad's four vertices, so the order of its
    // corners doesn't matter. The start values lie far outside the screen and give way to the
    // first vertex.
    static Rect Bounds(const SpriteBatch& batch, int quad) {
        const auto& v = batch.Vertices();
        float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
        for (int i = quad * 4; i < quad * 4 + 4; ++i) {
            x0 = std::min(x0, v[static_cast<std::size_t>(i)].position.x);
            y0 = std::min(y0, v[static_cast<std::size_t>(i)].position.y);
            x1 = std::max(x1, v[static_cast<std::size_t>(i)].position.x);
            y1 = std::max(y1, v[static_cast<std::size_t>(i)].position.y);
        }
        return {x0, y0, x1 - x0, y1 - y0};
    }
    // The alpha is the top byte of the packed colour. Only the quad's first vertex is read, which
    // is enough for quads of one colour.
    static std::uint32_t Alpha(const SpriteBatch& batch, int quad) {
        return batch.Vertices()[static_cast<std::size_t>(quad * 4)].color >> 24;
    }

    Runtime runtime;
};

// The canvas with the higher sortOrder is made first, so a gather that kept the order of creation
// would fail. The panel's centre is at x 640, which puts its left edge at 490.
TEST_F(InterfaceGatherTest, CanvasesAreLayersInDrawingOrderAndImagesFillTheirRects) {
    SceneObject* top = NewCanvas("Top", 5);
    SceneObject* bottom = NewCanvas("Bottom", 0);
    NewImage("Dialog", *top, {0, 0}, {200, 100}, Color::White());
    NewImage("Panel", *bottom, {100, 0}, {300, 50}, Color::White());

    const DrawList list = Gather();
    ASSERT_EQ(list.layerCount, 2);
    ASSERT_EQ(list.layers[0].sprites.QuadCount(), 1);
    const Rect panel = Bounds(list.layers[0].sprites, 0); // the lower sortOrder first
    EXPECT_FLOAT_EQ(panel.x, 540 + 100 - 150);
    EXPECT_FLOAT_EQ(panel.y, 960 - 25);
    EXPECT_FLOAT_EQ(panel.width, 300);
    EXPECT_FLOAT_EQ(Bounds(list.layers[1].sprites, 0).width, 200);
}

TEST_F(InterfaceGatherTest, GroupsMultiplyTheirAlphaIntoEverythingBelow) {
    SceneObject* canvas = NewCanvas("Canvas", 0);
    Image* outer = NewImage("Outer", *canvas, {0, 0}, {400, 400}, {1, 1, 1, 0.5f});
    outer->Owner().AddComponent<GroupTransparency>()->alpha = 0.5f;
    NewImage("Inner", outer->Owner(), {0, 0}, {100, 100}, Color::White());
    Image* hidden = NewImage("Hidden", *canvas, {0, 0}, {10, 10}, Color::White());
    hidden->Owner().AddComponent<GroupTransparency>()->alpha = 0;

    const DrawList list = Gather();
    ASSERT_EQ(list.layers[0].sprites.QuadCount(), 2); // a fully transparent group draws nothing
    // 0.25 x 255 is 63.75, which rounds to 64. The inner image gets 0.5 from the group alone,
    // 127.5 and so 128: the outer image's own colour alpha is not handed down.
    EXPECT_EQ(Alpha(list.layers[0].sprites, 0), 64u); // 0.5 x 0.5
    EXPECT_EQ(Alpha(list.layers[0].sprites, 1), 128u);
}

TEST_F(InterfaceGatherTest, FillsCutTheImage) {
    SceneObject* canvas = NewCanvas("Canvas", 0);
    Image* bar = NewImage("Bar", *canvas, {0, 0}, {400, 40}, Color::White());
    bar->fillMethod = Image::FillMethod::Horizontal;
    bar->SetFillAmount(0.25f);
    Image* timer = NewImage("Timer", *canvas, {0, 500}, {200, 200}, Color::White());
    timer->fillMethod = Image::FillMethod::Radial360;
    timer->fillOrigin = 2; // top, clockwise: the first quarter is the top-right one
    timer->SetFillAmount(0.25f);

    const DrawList list = Gather();
    const SpriteBatch& sprites = list.layers[0].sprites;
    // A quarter of the bar's 400 units. The bar is a single quad, so the quads after it belong to
    // the timer.
    EXPECT_FLOAT_EQ(Bounds(sprites, 0).width, 100);
    ASSERT_GT(sprites.QuadCount(), 1);
    const Vec2 centre{540, 960 + 500};
    // A radial cut may take several quads, so their number is left open and each must lie in the
    // quarter from (540, 1460) to (640, 1560). Y grows upwards here.
    for (int q = 1; q < sprites.QuadCount(); ++q) {
        const Rect r = Bounds(sprites, q);
        EXPECT_GE(r.x, centre.x - 0.01f);
        EXPECT_GE(r.y, centre.y - 0.01f);
        EXPECT_LE(r.x + r.width, centre.x + 100.01f);
        EXPECT_LE(r.y + r.height, centre.y + 100.01f);
    }
}

TEST_F(InterfaceGatherTest, AHeldButtonDarkensItsSubtree) {
    SceneObject* canvas = NewCanvas("Canvas", 0);
    Image* face = NewImage("Play", *canvas, {0, 0}, {300, 100}, Color::White());
    auto* button = face->Owner().AddComponent<Button>();
    NewImage("Icon", face->Owner(), {0, 0}, {50, 50}, Color::White());

    // Vertex 4 is the first one of the second quad, the icon. It has no Button of its own, so a
    // darker value there shows that the tint reaches the children.
    const std::uint32_t idle = Gather().layers[0].sprites.Vertices()[4].color & 0xff;
    const std::uint32_t held = Gather(button).layers[0].sprites.Vertices()[4].color & 0xff;
    EXPECT_EQ(idle, 255u);
    EXPECT_LT(held, 220u);
}

TEST_F(InterfaceGatherTest, SliderShowsItsValue) {
    SceneObject* canvas = NewCanvas("Canvas", 0);
    Image* track = NewImage("Track", *canvas, {0, 0}, {500, 40}, Color::White());
    auto* slider = track->Owner().AddComponent<Slider>();
    slider->SetValue(0.4f);

    const DrawList list = Gather();
    const SpriteBatch& sprites = list.layers[0].sprites;
    const int quads = sprites.QuadCount();
    ASSERT_GE(quads, 3); // the track, the fill's pieces, the knob last
    float fillLeft = 1e9f, fillRight = -1e9f;
    // Leaves out the track at the front and the knob at the end. The fill may be made of several
    // pieces, so its extent is taken over all of them.
    for (int q = 1; q < quads - 1; ++q) {
        const Rect r = Bounds(sprites, q);
        fillLeft = std::min(fillLeft, r.x);
        fillRight = std::max(fillRight, r.x + r.width);
    }
    // The track runs from 290 to 790. A value of 0.4 fills 200 of its 500 units, and the knob sits
    // on the fill's end at 490.
    EXPECT_NEAR(fillLeft, 540 - 250, 0.01f);
    EXPECT_NEAR(fillRight - fillLeft, 200, 0.01f);
    EXPECT_NEAR(Bounds(sprites, quads - 1).Center().x, 540 - 250 + 200, 0.01f);
}

// Interface text marked as laid over the world gets the rimmed glyph kind the world's labels
// use; other text stays plain.
TEST_F(InterfaceGatherTest, OutlinedTextUsesTheRimmedGlyphs) {
    const auto previous = Resources::ContentRoot();
    Resources::SetContentRoot(PB_SOURCE_CONTENT_DIR);
    std::string error;
    const auto atlas = GlyphAtlas::Load("Fonts/Text", error);
    // Put back before the assertion, which leaves the test on failure: the root is static and
    // later tests would otherwise inherit it.
    Resources::SetContentRoot(previous);
    ASSERT_TRUE(atlas) << error;
    SceneObject* canvas = NewCanvas("Canvas", 0);
    // The plain text comes first, so its two glyphs take vertices 0 to 7 and the outlined one's
    // take 8 to 15.
    for (bool outline : {false, true}) {
        SceneObject* o = scene().CreateObject(outline ? "Over" : "Plain", &canvas->GetTransform());
        o->AddComponent<UiRect>()->size = {400, 100};
        auto* text = o->AddComponent<Text>();
        text->SetText("Ab");
        text->outline = outline;
    }
    DrawList list;
    GatherInterface(scene(), atlas.get(), nullptr, list);
    ASSERT_EQ(list.layerCount, 1);
    const auto& v = list.layers[0].sprites.Vertices();
    ASSERT_EQ(v.size(), 16u); // two glyphs each
    for (std::size_t i = 0; i < v.size(); ++i)
        EXPECT_EQ(v[i].mode, static_cast<float>(i < 8 ? SpriteMode::Glyph : SpriteMode::Outlined))
            << i;
}

} // namespace
} // namespace engine
