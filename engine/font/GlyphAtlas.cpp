/*
 * Builds a font atlas from a JSON metrics file and a grey PNG, and answers glyph and kerning
 * queries from it. Load and FromMemory both go through AtlasReader::Decode, which decodes the
 * image first because the metrics are checked against its size and pixels. Read then takes the
 * face-wide numbers and calls ReadFace for each face, which leaves sorted arrays that Lookup and
 * Kerning search by halving. Lengths are stored in ems and atlas positions as fractions of the
 * image. Callers get a pointer to a const atlas, or null with a message; one that fails a check is
 * dropped whole.
 */
#include "engine/font/GlyphAtlas.h"

#include "engine/file/FileLimits.h"
#include "engine/file/WholeFile.h"
#include "engine/font/PngCodec.h"
#include "engine/log/Log.h"
#include "engine/resources/Resources.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <optional>

namespace engine {

namespace {

using Json = nlohmann::json;

// A file of the atlas read whole: a regular file within `limit` (a FIFO or a device at the
// name is refused, never waited on), or none with the reason naming the file.
std::optional<std::string> ReadPart(const std::filesystem::path& file, std::uintmax_t limit,
                                    std::string& error) {
    WholeFile read = WholeFile::Read(file, limit);
    if (read.Ok())
        return std::move(read.bytes);
    error = file.string() +
            (read.status == WholeFile::Status::Missing ? " is missing" : ": " + read.error);
    return std::nullopt;
}

} // namespace

// Reads and checks the metrics file against the decoded image; any fault is a message.
struct AtlasReader {
    // Both references are borrowed from Decode, which fills the atlas through this reader and then
    // lets the reader go.
    GlyphAtlas& atlas;
    std::string& error;
    // ReadFace divides by this, so Read has to set it first; the range Read accepts, 1 to 1024,
    // rules out zero.
    float em = 0;

    static std::shared_ptr<const GlyphAtlas> Decode(std::string_view json, const std::uint8_t* png,
                                                    std::size_t size, bool& imageFault,
                                                    std::string& reason);

    // Returns false so that a check can record its message and leave in one statement.
    bool Fail(std::string message) {
        error = std::move(message);
        return false;
    }

    // Null both for a missing key and for a value that is not an object. The pointer leads into
    // the parsed document and is good only while that lives.
    static const Json* Member(const Json& object, const char* key) {
        if (!object.is_object())
            return nullptr;
        auto it = object.find(key);
        return it == object.end() ? nullptr : &*it;
    }

    // Both limits are included, so equal ones demand an exact value, as for "format". `out` is
    // written before the range check and means nothing when this returns false.
    bool Number(const Json& object, const char* key, double min, double max, double& out) {
        const Json* v = Member(object, key);
        if (!v || !v->is_number())
            return Fail(std::string("\"") + key + "\" is missing or not a number");
        out = v->get<double>();
        if (!std::isfinite(out) || out < min || out > max)
            return Fail(std::string("\"") + key + "\" is out of range");
        return true;
    }

    static bool Integer(const Json& v, std::int64_t min, std::int64_t max, std::int64_t& out) {
        if (!v.is_number_integer())
            return false;
        // The parser keeps non-negative integers as unsigned, so they are compared before the
        // cast. Otherwise 18446744073709551615 would turn into -1 and pass wherever small
        // negatives are allowed. `max` itself must not be negative.
        if (v.is_number_unsigned()) {
            const auto u = v.get<std::uint64_t>();
            if (u > static_cast<std::uint64_t>(max))
                return false;
            out = static_cast<std::int64_t>(u);
        } else {
            out = v.get<std::int64_t>();
        }
        return out >= min && out <= max;
    }

    // The limit applies in both directions: a value passes from -limit to limit.
    static bool Finite(const Json& v, double limit, float& out) {
        if (!v.is_number())
            return false;
        const double d = v.get<double>();
        if (!std::isfinite(d) || std::abs(d) > limit)
            return false;
        out = static_cast<float>(d);
        return true;
    }

    // x, y, w, h of a rectangle that lies inside the image.
    bool Rectangle(const Json* items, std::size_t first, std::int64_t (&r)[4]) {
        // Reads four items from `first` on, so the caller must have checked the array's length.
        // Each is held to kMaxSide before any are added, which keeps the sums below small.
        for (int i = 0; i < 4; ++i)
            if (!Integer((*items)[first + static_cast<std::size_t>(i)], 0, GlyphAtlas::kMaxSide,
                         r[i]))
                return false;
        // Touching the far edge is allowed: in an image 256 wide, x 250 with w 6 passes and w 7
        // does not. A width or height of 0 passes too, as a glyph without ink may have.
        return r[0] + r[2] <= atlas.width_ && r[1] + r[3] <= atlas.height_;
    }

    bool ReadFace(const Json& faces, const char* name, GlyphAtlas::Face& face) {
        const Json* object = Member(faces, name);
        const Json* glyphs = object ? Member(*object, "glyphs") : nullptr;
        if (!glyphs || !glyphs->is_array())
            return Fail(std::string("face \"") + name + "\" has no glyph list");
        // Checked before the reserve below, so that the file cannot ask for an unlimited amount of
        // memory.
        if (glyphs->size() > GlyphAtlas::kMaxGlyphs)
            return Fail(std::string("face \"") + name + "\" has too many glyphs (" +
                        std::to_string(glyphs->size()) + ")");
        const double limit = 8.0 * em; // no sane glyph reaches 8 em from its pen
        const float w = static_cast<float>(atlas.width_), h = static_cast<float>(atlas.height_);
        // Code points and glyphs are sorted as pairs, then split into the face's two parallel
        // arrays.
        std::vector<std::pair<char32_t, Glyph>> read;
        read.reserve(glyphs->size());
        for (std::size_t i = 0; i < glyphs->size(); ++i) {
            const Json& g = (*glyphs)[i];
            std::int64_t cp = 0, rect[4] = {}, left = 0, top = 0;
            float advance = 0;
            const std::string where =
                std::string("face \"") + name + "\" glyph " + std::to_string(i);
            // The array and length tests come first because the later ones index into g.
            if (!g.is_array() || g.size() != 8 || !Integer(g[0], 0, 0x10FFFF, cp) ||
                !Integer(g[5], -static_cast<std::int64_t>(limit), static_cast<std::int64_t>(limit),
                         left) ||
                !Integer(g[6], -static_cast<std::int64_t>(limit), static_cast<std::int64_t>(limit),
                         top) ||
                !Finite(g[7], limit, advance))
                return Fail(where + " is not [codePoint, x, y, w, h, left, top, advance]");
            if (!Rectangle(&g, 1, rect))
                return Fail(where + " (U+" + std::to_string(cp) + ") lies outside the atlas");
            Glyph glyph;
            const auto x = static_cast<float>(rect[0]), y = static_cast<float>(rect[1]);
            const auto gw = static_cast<float>(rect[2]), gh = static_cast<float>(rect[3]);
            glyph.atlasMin = {x / w, y / h};
            glyph.atlasMax = {(x + gw) / w, (y + gh) / h};
            // y points up here, as the signs of ascender and descender show, so top - gh is the
            // rectangle's lower edge. With em 32, top 26 and h 36 it is -10 / 32 = -0.3125 em,
            // below the baseline.
            glyph.offset = {static_cast<float>(left) / em, (static_cast<float>(top) - gh) / em};
            glyph.size = {gw / em, gh / em};
            glyph.advance = advance / em;
            read.emplace_back(static_cast<char32_t>(cp), glyph);
        }
        // Plain sort: equal code points are refused below, so their order never matters.
        std::sort(read.begin(), read.end(),
                  [](const auto& a, const auto& b) { return a.first < b.first; });
        // Sorting has put equal code points side by side, so comparing neighbours finds every
        // duplicate.
        for (std::size_t i = 1; i < read.size(); ++i)
            if (read[i].first == read[i - 1].first)
                return Fail(std::string("face \"") + name + "\" lists U+" +
                            std::to_string(read[i].first) + " twice");
        for (auto& [cp, glyph] : read) {
            face.codePoints.push_back(cp);
            face.glyphs.push_back(glyph);
            // The size after the push is the glyph's index plus one, which leaves 0 to mean that
            // the face lacks the character. The first glyph is stored as 1, and Lookup subtracts
            // the one again.
            if (cp < 128)
                face.ascii[cp] = static_cast<std::uint32_t>(face.glyphs.size());
        }
        // This points into face.glyphs, so it is taken after the last push: a vector that grows
        // moves its elements.
        face.fallback = atlas.Lookup(face, GlyphAtlas::kFallback);
        if (!face.fallback)
            return Fail(std::string("face \"") + name + "\" has no fallback glyph '?'");

        // Kerning is optional; a face without the list is complete, and its pairs all give 0.
        const Json* kerning = Member(*object, "kerning");
        if (!kerning)
            return true;
        if (!kerning->is_array() || kerning->size() > GlyphAtlas::kMaxKerningPairs)
            return Fail(std::string("face \"") + name + "\" has a bad kerning list");
        std::vector<std::pair<std::uint64_t, float>> pairs;
        pairs.reserve(kerning->size());
        for (const Json& k : *kerning) {
            std::int64_t l = 0, r = 0;
            float amount = 0;
            if (!k.is_array() || k.size() != 3 || !Integer(k[0], 0, 0x10FFFF, l) ||
                !Integer(k[1], 0, 0x10FFFF, r) || !Finite(k[2], em, amount))
                return Fail(std::string("face \"") + name +
                            "\" has a kerning pair that is not [left, right, amount]");
            // Left in the high half and right in the low half, so keys sort by left, then by
            // right. A (0x41) before V (0x56) gives 0x0000004100000056. Kerning must build its key
            // the same way.
            pairs.emplace_back(static_cast<std::uint64_t>(l) << 32 | static_cast<std::uint64_t>(r),
                               amount / em);
        }
        std::sort(pairs.begin(), pairs.end(),
                  [](const auto& a, const auto& b) { return a.first < b.first; });
        for (const auto& [key, amount] : pairs) {
            if (!face.kernKeys.empty() && face.kernKeys.back() == key)
                return Fail(std::string("face \"") + name + "\" lists a kerning pair twice");
            face.kernKeys.push_back(key);
            face.kernValues.push_back(amount);
        }
        return true;
    }

    bool Read(const Json& root) {
        if (!root.is_object())
            return Fail("not a JSON object");
        double format = 0, emSize = 0, spread = 0, onEdge = 0, width = 0, height = 0;
        // The chain stops at the first bad number, so `error` names that one. Limits of 1 to 254
        // for onEdge leave byte values on both sides of the outline.
        if (!Number(root, "format", 1, 1, format) || !Number(root, "em", 1, 1024, emSize) ||
            !Number(root, "spread", 0, 1024, spread) || !Number(root, "onEdge", 1, 254, onEdge) ||
            !Number(root, "width", 1, GlyphAtlas::kMaxSide, width) ||
            !Number(root, "height", 1, GlyphAtlas::kMaxSide, height))
            return false;
        // Catches a metrics file paired with another bake's image, whose rectangles would point at
        // the wrong pixels.
        if (static_cast<int>(width) != atlas.width_ || static_cast<int>(height) != atlas.height_)
            return Fail("the metrics are for a " + std::to_string(static_cast<int>(width)) + " x " +
                        std::to_string(static_cast<int>(height)) + " atlas but the image is " +
                        std::to_string(atlas.width_) + " x " + std::to_string(atlas.height_));
        em = static_cast<float>(emSize);
        double ascender = 0, descender = 0, lineHeight = 0;
        if (!Number(root, "ascender", 0, 8 * emSize, ascender) ||
            !Number(root, "descender", -8 * emSize, 0, descender) ||
            !Number(root, "lineHeight", 1e-3, 8 * emSize, lineHeight))
            return false;
        // The edge becomes a fraction of a full byte, 128 / 255 or about 0.502, while pixels_
        // keeps its values from 0 to 255. The spread becomes ems: 5 pixels at em 32 are 0.15625.
        atlas.edge_ = static_cast<float>(onEdge / 255.0);
        atlas.spreadEm_ = static_cast<float>(spread / emSize);
        atlas.ascender_ = static_cast<float>(ascender / emSize);
        atlas.descender_ = static_cast<float>(descender / emSize);
        atlas.lineHeight_ = static_cast<float>(lineHeight / emSize);

        const Json* solid = Member(root, "solid");
        std::int64_t s[4] = {};
        if (!solid || !solid->is_array() || solid->size() != 4 || !Rectangle(solid, 0, s) ||
            s[2] < 2 || s[3] < 2)
            return Fail("\"solid\" is not a block [x, y, w, h] inside the atlas");
        // Every pixel of the block must lie strictly above the edge value; one equal to it is on
        // the outline and fails.
        for (std::int64_t y = s[1]; y < s[1] + s[3]; ++y)
            for (std::int64_t x = s[0]; x < s[0] + s[2]; ++x)
                if (atlas.pixels_[static_cast<std::size_t>(y * atlas.width_ + x)] <= onEdge)
                    return Fail("\"solid\" block is not inside the field in the image");
        // The middle of the block: x 0 and w 4 in an image 256 wide give 2 / 256. In a 2 x 2 block
        // this is the corner where the four pixels meet, so even a sample blended from all four
        // stays within the block.
        atlas.solidUv_ = {static_cast<float>(s[0]) / static_cast<float>(atlas.width_) +
                              static_cast<float>(s[2]) * 0.5f / static_cast<float>(atlas.width_),
                          static_cast<float>(s[1]) / static_cast<float>(atlas.height_) +
                              static_cast<float>(s[3]) * 0.5f / static_cast<float>(atlas.height_)};

        const Json* faces = Member(root, "faces");
        if (!faces || !faces->is_object())
            return Fail("\"faces\" is missing");
        // A fault in the regular face ends the reading, so its message is not replaced by one
        // about the bold face.
        return ReadFace(*faces, "regular", atlas.faces_[0]) &&
               ReadFace(*faces, "bold", atlas.faces_[1]);
    }
};

// The atlas from its two files' bytes, or none with the reason and whether the image (rather
// than the metrics) is at fault.
std::shared_ptr<const GlyphAtlas> AtlasReader::Decode(std::string_view json,
                                                      const std::uint8_t* png, std::size_t size,
                                                      bool& imageFault, std::string& reason) {
    std::shared_ptr<GlyphAtlas> atlas(new GlyphAtlas());
    // Set ahead of the decoding so that a failure there is blamed on the image, and cleared once
    // the pixels are in.
    imageFault = true;
    if (!font_png::DecodeGrey(png, size, GlyphAtlas::kMaxSide, atlas->width_, atlas->height_,
                              atlas->pixels_, reason))
        return nullptr;
    imageFault = false;
    // The last argument turns exceptions off: bad JSON comes back as a discarded value, which is
    // tested next.
    Json root = Json::parse(json.begin(), json.end(), nullptr, false);
    if (root.is_discarded()) {
        reason = "not valid JSON";
        return nullptr;
    }
    AtlasReader reader{*atlas, reason};
    if (!reader.Read(root))
        return nullptr;
    return atlas;
}

std::shared_ptr<const GlyphAtlas> GlyphAtlas::FromMemory(std::string_view json,
                                                         const std::vector<std::uint8_t>& png,
                                                         std::string_view name,
                                                         std::string& error) {
    bool imageFault = false;
    std::string reason;
    auto atlas = AtlasReader::Decode(json, png.data(), png.size(), imageFault, reason);
    // `name` serves only the message. On success `error` is left as it was.
    if (!atlas)
        error =
            "font atlas " + std::string(name) + (imageFault ? ": image: " : ": metrics: ") + reason;
    return atlas;
}

std::shared_ptr<const GlyphAtlas> GlyphAtlas::Load(std::string_view resourceBase,
                                                   std::string& error) {
    std::string reason;
    const std::string prefix = "font atlas " + std::string(resourceBase) + ": ";
    // Checked before the name is joined to the content root, so a refused one does not reach the
    // file system.
    if (!Resources::IsSafePath(resourceBase)) {
        error = prefix + "\"" + std::string(resourceBase) + "\" is not a resource path";
        return nullptr;
    }
    const std::filesystem::path base = Resources::ContentRoot() / std::string(resourceBase);
    // The endings are appended to the text, not swapped in as an extension, so a base name with a
    // dot in it keeps its last part.
    const std::filesystem::path jsonFile = base.string() + ".json",
                                pngFile = base.string() + ".png";
    auto json = ReadPart(jsonFile, FileLimits::kJsonBytes, reason);
    // The image is read only if the metrics were, so testing `png` alone covers both, and `reason`
    // belongs to whichever failed.
    auto png = json ? ReadPart(pngFile, FileLimits::kImageBytes, reason) : std::nullopt;
    if (!png) {
        error = prefix + reason;
        return nullptr;
    }
    bool imageFault = false;
    auto atlas = AtlasReader::Decode(*json, reinterpret_cast<const std::uint8_t*>(png->data()),
                                     png->size(), imageFault, reason);
    if (!atlas)
        error = prefix + (imageFault ? pngFile : jsonFile).string() + ": " + reason;
    return atlas;
}

// A failed load costs only the look of the texts: the reason goes to the log as a warning and the
// caller gets the built-in font.
std::shared_ptr<const GlyphAtlas> GlyphAtlas::LoadOrBuiltIn(std::string_view resourceBase) {
    std::string error;
    if (auto atlas = Load(resourceBase, error))
        return atlas;
    Log::Warning("Font: " + error + "; texts are drawn in the built-in font");
    return BuiltIn();
}

const Glyph* GlyphAtlas::Lookup(const Face& face, char32_t c) const {
    if (c < 128) {
        const std::uint32_t index = face.ascii[c];
        return index ? &face.glyphs[index - 1] : nullptr;
    }
    // Needs codePoints in ascending order, as ReadFace leaves them. The position found there is
    // also the glyph's index, because the two arrays were filled together.
    auto it = std::lower_bound(face.codePoints.begin(), face.codePoints.end(), c);
    if (it == face.codePoints.end() || *it != c)
        return nullptr;
    return &face.glyphs[static_cast<std::size_t>(it - face.codePoints.begin())];
}

// Gives the fallback for a character the face lacks, so callers need no null check; Contains tells
// the two cases apart. The reference is into the atlas and must not outlive it.
const Glyph& GlyphAtlas::Find(FontFace face, char32_t c) const {
    const Face& f = FaceOf(face);
    const Glyph* glyph = Lookup(f, c);
    return glyph ? *glyph : *f.fallback;
}

bool GlyphAtlas::Contains(FontFace face, char32_t c) const {
    return Lookup(FaceOf(face), c) != nullptr;
}

// In ems, and 0 for a pair that is not listed. The order counts: A before V and V before A are
// separate keys.
float GlyphAtlas::Kerning(FontFace face, char32_t left, char32_t right) const {
    const Face& f = FaceOf(face);
    const std::uint64_t key = static_cast<std::uint64_t>(left) << 32 | right;
    auto it = std::lower_bound(f.kernKeys.begin(), f.kernKeys.end(), key);
    if (it == f.kernKeys.end() || *it != key)
        return 0;
    return f.kernValues[static_cast<std::size_t>(it - f.kernKeys.begin())];
}

} // namespace engine
