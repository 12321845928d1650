/*
 * Builds a glyph atlas in memory from stroke shapes, with no font file. Each shape is rendered
 * once per face style into a distance field, the fields are packed into one texture, and the
 * glyphs then get their texture rectangles from the packed positions. The order matters: packing
 * writes x and y into the fields through pointers, so the glyph lists must stay unmoved from the
 * moment those pointers are taken.
 */
#include "engine/font/BuiltInGlyphs.h"
#include "engine/font/GlyphAtlas.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Close to the baked atlas's look and metrics, so texts laid out for one fit the other: the
// capitals 0.72 em tall, the digits 0.6 em wide, the rim as far outside the outline.
constexpr float kPixelsPerEm = 32;
constexpr int kSpreadPixels = 5;
// 5 / 32 = 0.15625 em.
constexpr float kSpreadEm = kSpreadPixels / kPixelsPerEm;
constexpr int kOnEdge = 128;
constexpr float kGridStep = 0.105f; // em between two cells of a glyph's grid
constexpr float kBaselineRow = 6;
constexpr float kAscender = 0.93f, kDescender = -0.24f, kLineHeight = 1.17f;
constexpr int kAtlasWidth = 512;
constexpr int kSolidSide = 6;
constexpr int kGap = 1; // empty texels between rectangles, so filtering never reaches a neighbour

struct FaceStyle {
    float penRadius; // em
    float bearing;   // em on each side of the body
    float spaceAdvance;
};
// Indexed like the atlas's faces: the second has the thicker pen.
constexpr FaceStyle kStyles[2] = {{0.043f, 0.06f, 0.32f}, {0.066f, 0.055f, 0.34f}};

// One byte per texel, top row first. A width of 0 means there is nothing to pack or copy.
struct Field {
    int width = 0, height = 0;
    std::vector<std::uint8_t> pixels;
    int x = 0, y = 0; // where it lands in the atlas
};

struct Made {
    char32_t codePoint;
    Glyph glyph;
    Field field;
};

// The nearest point is clamped to the segment, which gives strokes round ends. A stroke of zero
// length counts as a point, so it draws a dot instead of dividing by zero.
float SegmentDistanceSquared(Vec2 p, Vec2 a, Vec2 b) {
    const Vec2 ab = b - a;
    const float length = ab.SqrLength();
    float t = length > 0 ? Vec2::Dot(p - a, ab) / length : 0;
    t = std::clamp(t, 0.0f, 1.0f);
    return (p - (a + ab * t)).SqrLength();
}

// The glyph's quad and its field: the distance to the nearest stroke, less the pen's radius,
// 0 at the spread outside the outline, kOnEdge on it. Each stroke visits only the texels its
// pen and spread can reach.
Made MakeGlyph(const GlyphShape& shape, const FaceStyle& style) {
    const float radius = style.penRadius * shape.weight;
    // Grid rows count downwards, em upwards. The pen's radius is added so that its edge, not its
    // centre, meets the baseline: in the first style at weight 1, row 6 lands at 0.043 em and row
    // 0 at 0.673, whose upper edge is 0.716.
    const auto place = [&](Vec2 grid) {
        return Vec2{style.bearing + radius + (grid.x - shape.left) * kGridStep,
                    radius + (kBaselineRow - grid.y) * kGridStep};
    };
    std::vector<GlyphStroke> strokes;
    strokes.reserve(shape.strokes.size());
    // Starts inverted, so the first point sets both corners; a shape needs at least one stroke.
    Vec2 low{1e9f, 1e9f}, high{-1e9f, -1e9f};
    for (const GlyphStroke& s : shape.strokes) {
        const GlyphStroke placed{place(s.from), place(s.to)};
        strokes.push_back(placed);
        for (Vec2 p : {placed.from, placed.to}) {
            low = {std::min(low.x, p.x), std::min(low.y, p.y)};
            high = {std::max(high.x, p.x), std::max(high.y, p.y)};
        }
    }
    const float reach = radius + kSpreadEm;
    const Vec2 origin = low - Vec2{reach, reach};
    Made made{shape.codePoint, {}, {}};
    Field& field = made.field;
    // Rounded up to whole texels. The origin stays fixed at the lower left, so the surplus falls
    // on the right and the top.
    field.width = static_cast<int>(std::ceil((high.x - low.x + 2 * reach) * kPixelsPerEm));
    field.height = static_cast<int>(std::ceil((high.y - low.y + 2 * reach) * kPixelsPerEm));
    const auto texels =
        static_cast<std::size_t>(field.width) * static_cast<std::size_t>(field.height);
    // Squared distances, so the root is taken once per texel at the end. Texels that no stroke
    // visits keep the full reach, which comes out as 0 below.
    std::vector<float> nearest(texels, reach * reach);
    // Gives the texel index whose centre lies at x; the inverse of the sampling position in the
    // loop below.
    const auto column = [&](float x) { return (x - origin.x) * kPixelsPerEm - 0.5f; };
    // Row 0 is the top of the image.
    const auto row = [&](float y) {
        return static_cast<float>(field.height) - 0.5f - (y - origin.y) * kPixelsPerEm;
    };
    for (const GlyphStroke& s : strokes) {
        // Texels outside this box are farther from the stroke than the reach and could not lower
        // the starting value. The larger y gives the smaller row, hence the swapped min and max
        // for y0 and y1.
        const int x0 =
            std::max(0, static_cast<int>(std::floor(column(std::min(s.from.x, s.to.x) - reach))));
        const int x1 =
            std::min(field.width - 1,
                     static_cast<int>(std::ceil(column(std::max(s.from.x, s.to.x) + reach))));
        const int y0 =
            std::max(0, static_cast<int>(std::floor(row(std::max(s.from.y, s.to.y) + reach))));
        const int y1 = std::min(
            field.height - 1, static_cast<int>(std::ceil(row(std::min(s.from.y, s.to.y) - reach))));
        for (int j = y0; j <= y1; ++j) {
            const float y = origin.y + (static_cast<float>(field.height - j) - 0.5f) / kPixelsPerEm;
            float* line =
                &nearest[static_cast<std::size_t>(j) * static_cast<std::size_t>(field.width)];
            for (int i = x0; i <= x1; ++i) {
                const Vec2 p{origin.x + (static_cast<float>(i) + 0.5f) / kPixelsPerEm, y};
                line[i] = std::min(line[i], SegmentDistanceSquared(p, s.from, s.to));
            }
        }
    }
    field.pixels.resize(texels);
    // 32 * 128 / 5 = 819.2 steps per em, so the spread of 0.15625 em spans exactly the 128 steps
    // from the outline down to 0. The middle of a 0.043 em stroke gets 128 + 35.2, stored as 163.
    constexpr float kScale = kPixelsPerEm * kOnEdge / kSpreadPixels;
    for (std::size_t i = 0; i < texels; ++i) {
        const float value = kOnEdge + (radius - std::sqrt(nearest[i])) * kScale;
        field.pixels[i] = static_cast<std::uint8_t>(std::lround(std::clamp(value, 0.0f, 255.0f)));
    }
    Glyph& glyph = made.glyph;
    glyph.offset = origin;
    // Taken from the rounded texel count, not the exact bounds, so the quad keeps exactly 32
    // texels per em.
    glyph.size = {static_cast<float>(field.width) / kPixelsPerEm,
                  static_cast<float>(field.height) / kPixelsPerEm};
    // A body 4 cells wide in the first style at weight 1 advances 0.42 + 2 * 0.103 = 0.626 em.
    glyph.advance = (shape.right - shape.left) * kGridStep + 2 * (radius + style.bearing);
    return made;
}

// Shelf packing in the order given: the rows are even enough that sorting gains little.
int Pack(std::vector<Field*>& fields) {
    int x = 0, y = 0, shelf = 0;
    for (Field* f : fields) {
        // A field may end flush with the right border, as the gap is not counted. No field may be
        // wider than the atlas.
        if (x + f->width > kAtlasWidth) {
            y += shelf + kGap;
            x = 0;
            shelf = 0;
        }
        f->x = x;
        f->y = y;
        x += f->width + kGap;
        shelf = std::max(shelf, f->height);
    }
    // The next power of two that holds the last shelf: 300 rows used give 512.
    int height = 1;
    while (height < y + shelf)
        height *= 2;
    return height;
}

} // namespace

// Built on the first call and shared by later callers.
std::shared_ptr<const GlyphAtlas> GlyphAtlas::BuiltIn() {
    static const std::shared_ptr<const GlyphAtlas> builtIn = MakeBuiltIn();
    return builtIn;
}

std::shared_ptr<const GlyphAtlas> GlyphAtlas::MakeBuiltIn() {
    const std::vector<GlyphShape> shapes = BuiltInGlyphShapes();
    std::shared_ptr<GlyphAtlas> atlas(new GlyphAtlas());
    std::vector<Made> made[2];
    Field solid;
    solid.width = solid.height = kSolidSide;
    // 255 is the deepest inside value, so this square samples as filled.
    solid.pixels.assign(kSolidSide * kSolidSide, 255);
    std::vector<Field*> fields{&solid};
    for (int f = 0; f < 2; ++f) {
        made[f].reserve(shapes.size() + 1);
        for (const GlyphShape& shape : shapes)
            made[f].push_back(MakeGlyph(shape, kStyles[f]));
        // The space has no strokes to take bounds from, so it is made by hand. Its field keeps
        // width 0, which leaves it out of the packing and its atlas rectangle untouched.
        Made space{U' ', {}, {}};
        space.glyph.advance = kStyles[f].spaceAdvance;
        made[f].push_back(std::move(space));
        // Must come before the pointers below are taken, since sorting moves the glyphs and their
        // fields.
        std::sort(made[f].begin(), made[f].end(),
                  [](const Made& a, const Made& b) { return a.codePoint < b.codePoint; });
        for (Made& m : made[f])
            if (m.field.width > 0)
                fields.push_back(&m.field);
    }
    atlas->width_ = kAtlasWidth;
    atlas->height_ = Pack(fields);
    atlas->pixels_.assign(
        static_cast<std::size_t>(atlas->width_) * static_cast<std::size_t>(atlas->height_), 0);
    // Texels not covered stay 0, the value for far outside an outline.
    for (const Field* f : fields)
        for (int y = 0; y < f->height; ++y)
            std::copy_n(f->pixels.begin() + static_cast<std::ptrdiff_t>(y) * f->width, f->width,
                        atlas->pixels_.begin() +
                            static_cast<std::ptrdiff_t>(f->y + y) * atlas->width_ + f->x);
    const auto w = static_cast<float>(atlas->width_), h = static_cast<float>(atlas->height_);
    // The outline's value on a 0 to 1 scale, about 0.502.
    atlas->edge_ = kOnEdge / 255.0f;
    atlas->spreadEm_ = kSpreadEm;
    atlas->lineHeight_ = kLineHeight;
    atlas->ascender_ = kAscender;
    atlas->descender_ = kDescender;
    // The square's centre, three texels from each side, so filtering there blends only full
    // texels.
    atlas->solidUv_ = {(static_cast<float>(solid.x) + kSolidSide * 0.5f) / w,
                       (static_cast<float>(solid.y) + kSolidSide * 0.5f) / h};
    for (int f = 0; f < 2; ++f) {
        Face& face = atlas->faces_[f];
        for (Made& m : made[f]) {
            if (m.field.width > 0) {
                m.glyph.atlasMin = {static_cast<float>(m.field.x) / w,
                                    static_cast<float>(m.field.y) / h};
                m.glyph.atlasMax = {static_cast<float>(m.field.x + m.field.width) / w,
                                    static_cast<float>(m.field.y + m.field.height) / h};
            }
            face.codePoints.push_back(m.codePoint);
            face.glyphs.push_back(m.glyph);
            // Read after the push, so this is the glyph's index plus one: the first glyph stores
            // 1, and 0 is never written.
            if (m.codePoint < 128)
                face.ascii[m.codePoint] = static_cast<std::uint32_t>(face.glyphs.size());
        }
        // Looked up only once the face is filled, as the search runs on its own glyphs.
        face.fallback = atlas->Lookup(face, kFallback);
    }
    return std::shared_ptr<const GlyphAtlas>(std::move(atlas));
}

} // namespace engine
