#include "engine/font/TextLayout.h"

#include "engine/font/Utf8.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>

namespace engine {

namespace {

struct Cursor {
    std::size_t run = 0;
    std::size_t byte = 0;
};

enum class Kind { Glyph, Space, Break, Ignored };

struct Char {
    Kind kind = Kind::Glyph;
    char32_t codePoint = 0; // the fallback for a bad byte, ' ' for a tab
    const TextRun* run = nullptr;
    float size = 0;
    FontFace face = FontFace::Regular;
};

// Walks the runs' characters in order. Runs without a usable size are passed over whole.
class Reader {
public:
    Reader(const GlyphAtlas& atlas, const std::vector<TextRun>& runs, float baseSize)
        : atlas_(atlas), runs_(runs), baseSize_(baseSize) {}

    bool Next(Cursor& at, Char& out) const {
        while (at.run < runs_.size()) {
            const TextRun& run = runs_[at.run];
            const float size = run.SizeOr(baseSize_);
            if (at.byte >= run.text.size() || !(size > 0) || !std::isfinite(size)) {
                ++at.run;
                at.byte = 0;
                continue;
            }
            const Utf8Step step = DecodeUtf8(run.text, at.byte);
            at.byte += step.length;
            out.run = &run;
            out.size = size;
            out.face = run.bold ? FontFace::Bold : FontFace::Regular;
            out.codePoint = step.valid ? step.codePoint : GlyphAtlas::kFallback;
            if (!step.valid)
                out.kind = Kind::Glyph;
            else if (step.codePoint == U'\n')
                out.kind = Kind::Break;
            else if (step.codePoint == U'\r')
                out.kind = Kind::Ignored;
            else if (step.codePoint == U' ' || step.codePoint == U'\t') {
                out.kind = Kind::Space;
                out.codePoint = U' ';
            } else
                out.kind = Kind::Glyph;
            return true;
        }
        return false;
    }

    // Moves the pen over `c`, kerned against the character before it on the line.
    float Advance(const Char& c, const Char* previous) const {
        float kerning = 0;
        if (previous && previous->face == c.face && previous->size == c.size)
            kerning = atlas_.Kerning(c.face, previous->codePoint, c.codePoint);
        return (kerning + atlas_.Find(c.face, c.codePoint).advance) * c.size;
    }

    const GlyphAtlas& Atlas() const { return atlas_; }

private:
    const GlyphAtlas& atlas_;
    const std::vector<TextRun>& runs_;
    float baseSize_;
};

struct Line {
    Cursor begin, end, next; // its characters are [begin, end); the next line starts at next
    float width = 0;         // pen position after its last glyph
    float size = 0;          // the largest em size on it
    bool last = false;       // the text ends with it
};

// The line starting at `begin`. `size` holds the size of an empty line (the last one seen).
Line BreakLine(const Reader& reader, Cursor begin, bool wrap, float maxWidth, float emptySize) {
    // Rounding must not push a line that exactly fits onto two.
    const float limit = maxWidth + std::abs(maxWidth) * 1e-5f + 1e-6f;
    Line line{begin, begin, begin, 0, 0, false};
    Line candidate{};
    bool haveCandidate = false;
    bool inked = false;
    float pen = 0;
    Char c, previous;
    bool havePrevious = false;
    Cursor at = begin;
    while (true) {
        const Cursor before = at;
        if (!reader.Next(at, c)) {
            line.end = line.next = before;
            line.last = true;
            break;
        }
        if (c.kind == Kind::Break) {
            line.end = before;
            line.next = at;
            if (line.size == 0)
                line.size = c.size;
            break;
        }
        if (c.kind == Kind::Ignored)
            continue;
        const float advance = reader.Advance(c, havePrevious ? &previous : nullptr);
        if (c.kind == Kind::Space) {
            // Breaking at the last space of a row of spaces drops them all from both lines.
            if (wrap && inked) {
                candidate = line;
                candidate.end = before;
                candidate.next = at;
                haveCandidate = true;
            }
        } else {
            if (wrap && haveCandidate && pen + advance > limit)
                return candidate;
            line.width = pen + advance;
            inked = true;
        }
        pen += advance;
        line.size = std::max(line.size, c.size);
        previous = c;
        havePrevious = true;
    }
    if (line.size == 0)
        line.size = emptySize;
    return line;
}

float AlignedStart(Text::Alignment alignment, const TextBox& box, float width) {
    switch (alignment) {
    case Text::Alignment::Left:
        return box.min.x;
    case Text::Alignment::Right:
        return box.max.x - width;
    case Text::Alignment::Center:
        break;
    }
    return (box.min.x + box.max.x - width) * 0.5f;
}

// Lays out or only measures; quads are placed with the block's top at y = 0 and moved into the
// box at the end, once the block's height is known.
Vec2 Layout(const GlyphAtlas& atlas, const std::vector<TextRun>& runs, float baseSize,
            Text::Alignment alignment, const TextBox& box, bool wrap, std::vector<GlyphQuad>* out) {
    const Reader reader(atlas, runs, baseSize);
    {
        Cursor probe;
        Char c;
        if (!reader.Next(probe, c))
            return {};
    }
    const float maxWidth = wrap ? box.max.x - box.min.x : std::numeric_limits<float>::infinity();
    // Where the baseline sits below a line's top, per em: the line gap split above and below.
    const float baselineDrop =
        atlas.Ascender() + (atlas.LineHeight() - (atlas.Ascender() - atlas.Descender())) * 0.5f;
    const std::size_t first = out ? out->size() : 0;

    Vec2 block;
    float emptySize = baseSize > 0 && std::isfinite(baseSize) ? baseSize : 0;
    Cursor at;
    while (true) {
        const Line line = BreakLine(reader, at, wrap, maxWidth, emptySize);
        emptySize = line.size;
        const float top = -block.y;
        block.x = std::max(block.x, line.width);
        block.y += line.size * atlas.LineHeight();
        if (out) {
            const float baseline = top - line.size * baselineDrop;
            float pen = AlignedStart(alignment, box, line.width);
            Char c, previous;
            bool havePrevious = false;
            for (Cursor p = line.begin; !(p.run == line.end.run && p.byte == line.end.byte);) {
                if (!reader.Next(p, c))
                    break;
                if (c.kind == Kind::Ignored || c.kind == Kind::Break)
                    continue;
                const float advance = reader.Advance(c, havePrevious ? &previous : nullptr);
                if (c.kind == Kind::Glyph) {
                    const Glyph& g = atlas.Find(c.face, c.codePoint);
                    if (g.size.x > 0 && g.size.y > 0) {
                        // The pen is at the end of the kerned advance; the glyph sits at its
                        // start, after the kerning.
                        const float kerning = advance - g.advance * c.size;
                        GlyphQuad q;
                        q.min = {pen + kerning + g.offset.x * c.size,
                                 baseline + g.offset.y * c.size};
                        q.max = q.min + g.size * c.size;
                        q.uvMin = g.atlasMin;
                        q.uvMax = g.atlasMax;
                        q.color = c.run->color;
                        if (c.run->italic) {
                            q.italicShear = kItalicShear;
                            const float lean = kItalicShear * (q.min.y - baseline);
                            q.min.x += lean;
                            q.max.x += lean;
                        }
                        out->push_back(q);
                    }
                }
                pen += advance;
                previous = c;
                havePrevious = true;
            }
        }
        if (line.last)
            break;
        at = line.next;
    }

    if (out) {
        const float shift = (box.min.y + box.max.y + block.y) * 0.5f;
        for (std::size_t i = first; i < out->size(); ++i) {
            (*out)[i].min.y += shift;
            (*out)[i].max.y += shift;
        }
    }
    return block;
}

} // namespace

Vec2 LayOutText(const GlyphAtlas& atlas, const std::vector<TextRun>& runs, float baseSize,
                Text::Alignment alignment, TextBox box, bool wrap, std::vector<GlyphQuad>& out) {
    return Layout(atlas, runs, baseSize, alignment, box, wrap, &out);
}

Vec2 MeasureText(const GlyphAtlas& atlas, const std::vector<TextRun>& runs, float baseSize) {
    return Layout(atlas, runs, baseSize, Text::Alignment::Left, TextBox{}, false, nullptr);
}

} // namespace engine
