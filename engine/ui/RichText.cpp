/*
 * Splits marked-up text into stretches of uniform style, or removes the markup. Walk scans once,
 * asks ReadTag about each "<" and hands the text between applied tags to a callback; Parse and
 * Strip both use it, so they agree on what counts as a tag. Anything malformed or unknown stays in
 * the output as ordinary text. Tags of different kinds are tracked separately and may overlap, and
 * one left open lasts to the end of the text.
 */
#include "engine/ui/RichText.h"

#include "engine/text/AsciiCase.h"

#include <array>
#include <cmath>
#include <optional>

namespace engine {

namespace {

// Longer bracketed stretches are text, not tags. The look-ahead also stops at the next "<", so
// input full of unmatched brackets is still read in linear time.
constexpr std::size_t kMaxTagLength = 32;

enum class TagKind { Color, Bold, Italic, Size };

// The color and size fields are filled only for opening tags of their own kind; closing tags carry
// just kind and length.
struct Tag {
    TagKind kind;
    bool closing = false;
    Color color{};
    float size = 0;
    std::size_t length = 0; // brackets included
};

// A size of 0 means no size tag is open; ParseSize rejects zero, so the two cases cannot be
// confused.
struct Style {
    Color color;
    bool bold = false;
    bool italic = false;
    float size = 0;
};

int HexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    c = AsciiLower(c);
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

// Accepts a listed name in either case, or "#" followed by six or eight hex digits; anything else
// gives no color, and the whole tag then stays as text.
std::optional<Color> ParseColor(std::string_view value) {
    struct Named {
        std::string_view name;
        Color color;
    };
    static constexpr std::array<Named, 11> kNames{{
        {"white", {1, 1, 1}},
        {"black", {0, 0, 0}},
        {"red", {1, 0, 0}},
        {"green", {0, 1, 0}},
        {"blue", {0, 0, 1}},
        {"yellow", {1, 1, 0}},
        {"orange", {1, 165.0f / 255.0f, 0}},
        {"grey", {0.5f, 0.5f, 0.5f}},
        {"gray", {0.5f, 0.5f, 0.5f}},
        {"cyan", {0, 1, 1}},
        {"magenta", {1, 0, 1}},
    }};
    if (value.empty() || value.front() != '#') {
        for (const Named& n : kNames)
            if (EqualsIgnoringCase(value, n.name))
                return n.color;
        return std::nullopt;
    }
    if (value.size() != 7 && value.size() != 9)
        return std::nullopt;
    // Alpha starts at 1 because six digits fill only the first three channels. "#FF8000" gives 1,
    // 128/255, 0 and alpha 1.
    std::array<float, 4> channels{0, 0, 0, 1};
    for (std::size_t c = 0; c * 2 + 1 < value.size(); ++c) {
        const int hi = HexDigit(value[c * 2 + 1]);
        const int lo = HexDigit(value[c * 2 + 2]);
        if (hi < 0 || lo < 0)
            return std::nullopt;
        channels[c] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    return Color{channels[0], channels[1], channels[2], channels[3]};
}

// Digits with an optional fraction; positive.
std::optional<float> ParseSize(std::string_view value) {
    std::size_t digits = 0, dots = 0;
    for (char c : value) {
        if (c == '.')
            ++dots;
        else if (c >= '0' && c <= '9')
            ++digits;
        else
            return std::nullopt;
    }
    // The digit count is tested first, so front and back are never called on an empty value. "5."
    // and ".5" are both refused.
    if (digits == 0 || dots > 1 || value.front() == '.' || value.back() == '.')
        return std::nullopt;
    // Digits and one point only, so a plain accumulation reads it without the locale (and
    // the web toolchain's library has no floating-point from_chars).
    double whole = 0, scale = 1;
    bool fraction = false;
    for (char c : value) {
        if (c == '.') {
            fraction = true;
            continue;
        }
        // The point is skipped while digits accumulate: "12.5" gives whole 125 and scale 10, hence
        // 12.5.
        whole = whole * 10 + (c - '0');
        if (fraction)
            scale *= 10;
    }
    const auto size = static_cast<float>(whole / scale);
    if (!(size > 0) || !std::isfinite(size))
        return std::nullopt;
    return size;
}

// The tag starting at text[at] (a '<'), if it is a well-formed known one.
std::optional<Tag> ReadTag(std::string_view text, std::size_t at) {
    // The limit counts both brackets, so the ">" may be at most the 32nd character of the tag.
    const std::size_t limit = std::min(text.size(), at + kMaxTagLength);
    std::size_t close = at + 1;
    while (close < limit && text[close] != '>' && text[close] != '<')
        ++close;
    // The bound is checked before the character, since close can equal the text's length here.
    if (close >= limit || text[close] != '>')
        return std::nullopt;
    std::string_view body = text.substr(at + 1, close - at - 1);
    Tag tag{TagKind::Bold};
    tag.length = close - at + 1;
    // Closing tags must match a bare name, so "</color=red>" is not a tag.
    if (!body.empty() && body.front() == '/') {
        tag.closing = true;
        body.remove_prefix(1);
        if (EqualsIgnoringCase(body, "color"))
            tag.kind = TagKind::Color;
        else if (EqualsIgnoringCase(body, "b"))
            tag.kind = TagKind::Bold;
        else if (EqualsIgnoringCase(body, "i"))
            tag.kind = TagKind::Italic;
        else if (EqualsIgnoringCase(body, "size"))
            tag.kind = TagKind::Size;
        else
            return std::nullopt;
        return tag;
    }
    // Without "=" only b and i are valid; "<color>" and "<size>" need a value. Spaces and quotes
    // are not stripped, so "<b >" stays as text.
    const std::size_t eq = body.find('=');
    if (eq == std::string_view::npos) {
        if (EqualsIgnoringCase(body, "b"))
            tag.kind = TagKind::Bold;
        else if (EqualsIgnoringCase(body, "i"))
            tag.kind = TagKind::Italic;
        else
            return std::nullopt;
        return tag;
    }
    const std::string_view name = body.substr(0, eq);
    const std::string_view value = body.substr(eq + 1);
    if (EqualsIgnoringCase(name, "color")) {
        const auto color = ParseColor(value);
        if (!color)
            return std::nullopt;
        tag.kind = TagKind::Color;
        tag.color = *color;
        return tag;
    }
    if (EqualsIgnoringCase(name, "size")) {
        const auto size = ParseSize(value);
        if (!size)
            return std::nullopt;
        tag.kind = TagKind::Size;
        tag.size = *size;
        return tag;
    }
    return std::nullopt;
}

// Calls emit(piece, style) for each stretch of text between the tags that apply.
template <class Emit> void Walk(std::string_view text, Color baseColor, Emit&& emit) {
    // Colors and sizes need stacks to restore the enclosing value on closing, while bold and
    // italic need only a nesting depth.
    std::vector<Color> colors;
    std::vector<float> sizes;
    int bold = 0, italic = 0;
    Style style{baseColor};
    std::size_t textStart = 0;
    // Emits the pending text in the current style; adjacent tags leave an empty stretch, which is
    // skipped.
    auto flush = [&](std::size_t end) {
        if (end > textStart)
            emit(text.substr(textStart, end - textStart), style);
    };
    std::size_t i = 0;
    while (i < text.size()) {
        if (text[i] != '<') {
            ++i;
            continue;
        }
        const std::optional<Tag> tag = ReadTag(text, i);
        if (!tag) {
            // Steps over the "<" alone, so in "<<b>" the second bracket still gets its turn as a
            // tag.
            ++i;
            continue;
        }
        bool applies = true;
        Style next = style;
        switch (tag->kind) {
        case TagKind::Color:
            if (!tag->closing) {
                // Tag alpha scales with the base alpha, not with an enclosing tag's: 0.5 inside a
                // base of 0.5 gives 0.25 at any depth, so faded text stays faded.
                colors.push_back(tag->color.WithAlpha(tag->color.a * baseColor.a));
                next.color = colors.back();
            } else if ((applies = !colors.empty())) {
                colors.pop_back();
                // In "<color=red>a<color=blue>b</color>c" the c returns to red; the base color
                // comes back only once the stack is empty.
                next.color = colors.empty() ? baseColor : colors.back();
            }
            break;
        case TagKind::Size:
            if (!tag->closing) {
                sizes.push_back(tag->size);
                next.size = tag->size;
            } else if ((applies = !sizes.empty())) {
                sizes.pop_back();
                next.size = sizes.empty() ? 0.0f : sizes.back();
            }
            break;
        case TagKind::Bold:
            // The depth never drops below zero. After "<b><b>x</b>" one level remains, so the text
            // that follows is still bold.
            if (!tag->closing || (applies = bold > 0))
                bold += tag->closing ? -1 : 1;
            next.bold = bold > 0;
            break;
        case TagKind::Italic:
            if (!tag->closing || (applies = italic > 0))
                italic += tag->closing ? -1 : 1;
            next.italic = italic > 0;
            break;
        }
        if (!applies) { // a closing tag with nothing to close stays as text
            // Leaving textStart alone keeps the tag's characters inside the pending stretch, to be
            // emitted with the text around them.
            i += tag->length;
            continue;
        }
        // Must precede the style change, because flush reads style and the pending text belongs to
        // the old one.
        flush(i);
        style = next;
        i += tag->length;
        textStart = i;
    }
    flush(text.size());
}

} // namespace

std::vector<TextRun> RichText::Parse(std::string_view text, Color baseColor) {
    std::vector<TextRun> runs;
    Walk(text, baseColor, [&](std::string_view piece, const Style& s) {
        // Tags that end up changing nothing would otherwise split a run: "a<b></b>c" emits "a" and
        // "c" in equal styles, which join as "ac".
        if (!runs.empty()) {
            TextRun& last = runs.back();
            if (last.color == s.color && last.bold == s.bold && last.italic == s.italic &&
                last.size == s.size) {
                last.text.append(piece);
                return;
            }
        }
        runs.push_back({std::string(piece), s.color, s.bold, s.italic, s.size});
    });
    return runs;
}

std::string RichText::Strip(std::string_view text) {
    std::string out;
    // Pieces are only ever cut from the input, so its length is enough for the result.
    out.reserve(text.size());
    Walk(text, Color::White(), [&](std::string_view piece, const Style&) { out.append(piece); });
    return out;
}

} // namespace engine
