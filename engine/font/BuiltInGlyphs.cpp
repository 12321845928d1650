/*
 * Turns small pictures made of text into lists of pen strokes, one shape per character, for a font
 * that lives in the code. BuiltInGlyphShapes passes each bank of pictures through ReadBank, which
 * finds the straight runs of ink in every cell, and then lets AddDrawn append the shapes given as
 * coordinates. Both append to the same vector, so the result follows the order of the calls, not
 * that of the code points. Cell columns and rows become x and y directly, which puts drawn and
 * gridded shapes on one scale.
 */
#include "engine/font/BuiltInGlyphs.h"

#include <cmath>
#include <string_view>

namespace engine {

namespace {

// The glyphs on a grid of 5 x 9 cells, one bank of glyphs side by side: a header line naming
// each glyph over its first column, then its rows, 6 characters apart. '#' is ink. Ink cells
// next to each other are joined by a stroke; diagonal neighbours only where no side cell joins
// them already, so corners stay sharp and slopes stay thin.
// clang-format off
constexpr std::string_view kDigits = R"grid(
0     1     2     3     4     5     6     7     8     9
.###. ..#.. .###. .###. ...#. ##### ..##. ##### .###. .###.
#...# .##.. #...# #...# ..##. #.... .#... ....# #...# #...#
#...# ..#.. ....# ....# .#.#. ####. #.... ...#. #...# #...#
#...# ..#.. ...#. ..##. #..#. ....# ####. ..#.. .###. .####
#...# ..#.. ..#.. ....# ##### ....# #...# .#... #...# ....#
#...# ..#.. .#... #...# ...#. #...# #...# .#... #...# ...#.
.###. .###. ##### .###. ...#. .###. .###. .#... .###. .##..
)grid";

// Seven rows are enough here: ReadBank leaves the rows a bank lacks without ink, so nothing hangs
// below row 6.
constexpr std::string_view kUpperFirst = R"grid(
A     B     C     D     E     F     G     H     I     J     K     L     M
..#.. ####. .###. ####. ##### ##### .###. #...# .###. ..### #...# #.... #...#
.#.#. #...# #...# #...# #.... #.... #...# #...# ..#.. ...#. #..#. #.... ##.##
#...# #...# #.... #...# #.... #.... #.... #...# ..#.. ...#. #.#.. #.... #.#.#
#...# ####. #.... #...# ####. ####. #.### ##### ..#.. ...#. ##... #.... #.#.#
##### #...# #.... #...# #.... #.... #...# #...# ..#.. ...#. #.#.. #.... #...#
#...# #...# #...# #...# #.... #.... #...# #...# ..#.. #..#. #..#. #.... #...#
#...# ####. .###. ####. ##### #.... .###. #...# .###. .##.. #...# ##### #...#
)grid";

constexpr std::string_view kUpperSecond = R"grid(
N     O     P     Q     R     S     T     U     V     W     X     Y     Z
#...# .###. ####. .###. ####. .###. ##### #...# #...# #...# #...# #...# #####
#...# #...# #...# #...# #...# #...# ..#.. #...# #...# #...# #...# #...# ....#
##..# #...# #...# #...# #...# #.... ..#.. #...# #...# #...# .#.#. .#.#. ...#.
#.#.# #...# ####. #...# ####. .###. ..#.. #...# #...# #.#.# ..#.. ..#.. ..#..
#..## #...# #.... #.#.# #.#.. ....# ..#.. #...# #...# #.#.# .#.#. ..#.. .#...
#...# #...# #.... #..#. #..#. #...# ..#.. #...# .#.#. #.#.# #...# ..#.. #....
#...# .###. #.... .##.# #...# .###. ..#.. .###. ..#.. .#.#. #...# ..#.. #####
)grid";

constexpr std::string_view kLowerFirst = R"grid(
a     b     c     d     e     f     g     h     i     j     k     l     m
..... #.... ..... ....# ..... ..##. ..... #.... ..#.. ...#. #.... .##.. .....
..... #.... ..... ....# ..... .#..# ..... #.... ..... ..... #.... ..#.. .....
.###. #.##. .###. .##.# .###. .#... .#### #.##. .##.. ..##. #..#. ..#.. ##.#.
....# ##..# #.... #..## #...# ####. #...# ##..# ..#.. ...#. #.#.. ..#.. #.#.#
.#### #...# #.... #...# ##### .#... #...# #...# ..#.. ...#. ##... ..#.. #.#.#
#...# #...# #...# #...# #.... .#... #...# #...# ..#.. ...#. #.#.. ..#.. #.#.#
.#### ####. .###. .#### .###. .#... .#### #...# .###. ...#. #..#. ..##. #.#.#
..... ..... ..... ..... ..... ..... ....# ..... ..... #..#. ..... ..... .....
..... ..... ..... ..... ..... ..... .###. ..... ..... .##.. ..... ..... .....
)grid";

// Rows 0 and 1 carry only the t but have to stay, because a row's y is its distance from the
// header: with one dropped, every glyph in the bank would move up a step.
constexpr std::string_view kLowerSecond = R"grid(
n     o     p     q     r     s     t     u     v     w     x     y     z
..... ..... ..... ..... ..... ..... .#... ..... ..... ..... ..... ..... .....
..... ..... ..... ..... ..... ..... .#... ..... ..... ..... ..... ..... .....
#.##. .###. #.##. .##.# #.##. .#### ####. #...# #...# #...# #...# #...# #####
##..# #...# ##..# #..## ##..# #.... .#... #...# #...# #...# .#.#. #...# ...#.
#...# #...# #...# #...# #.... .###. .#... #...# #...# #.#.# ..#.. #...# ..#..
#...# #...# ##..# #..## #.... ....# .#..# #..## .#.#. #.#.# .#.#. #...# .#...
#...# .###. #.##. .##.# #.... ####. ..##. .##.# ..#.. .#.#. #...# .#### #####
..... ..... #.... ....# ..... ..... ..... ..... ..... ..... ..... ....# .....
..... ..... #.... ....# ..... ..... ..... ..... ..... ..... ..... .###. .....
)grid";

// The percent sign is absent because AddDrawn supplies it. The eighth row is there for the comma,
// whose ink at (2, 6) and (1, 7) is joined by a diagonal.
constexpr std::string_view kPunctuationFirst = R"grid(
!     "     #     $     &     '     (     )     *     +     ,     -     .     /
..#.. .#.#. .#.#. ..#.. .##.. ..#.. ...#. .#... ..... ..... ..... ..... ..... ....#
..#.. .#.#. .#.#. .#### #..#. ..#.. ..#.. ..#.. ..#.. ..#.. ..... ..... ..... ....#
..#.. ..... ##### #.#.. #.#.. ..... .#... ...#. #.#.# ..#.. ..... ..... ..... ...#.
..#.. ..... .#.#. .###. .#... ..... .#... ...#. .###. ##### ..... .###. ..... ..#..
..#.. ..... ##### ..#.# #.#.# ..... .#... ...#. #.#.# ..#.. ..... ..... ..... .#...
..... ..... .#.#. ####. #..#. ..... ..#.. ..#.. ..#.. ..#.. ..#.. ..... ..... #....
..#.. ..... .#.#. ..#.. .##.# ..... ...#. .#... ..... ..... ..#.. ..... ..#.. #....
..... ..... ..... ..... ..... ..... ..... ..... ..... ..... .#... ..... ..... .....
)grid";

// In a raw string the backslash in the header is one character, as written, so the columns after
// it stay six apart.
constexpr std::string_view kPunctuationSecond = R"grid(
:     ;     <     =     >     ?     @     [     \     ]     ^     _     `     {     |     }     ~
..... ..... ..... ..... ..... .###. .###. .###. #.... .###. ..#.. ..... .#... ...#. ..#.. .#... .....
..... ..... ...#. ..... .#... #...# #...# .#... #.... ...#. .#.#. ..... ..#.. ..#.. ..#.. ..#.. .....
..#.. ..#.. ..#.. ##### ..#.. ....# #.### .#... .#... ...#. #...# ..... ..... ..#.. ..#.. ..#.. .#...
..... ..... .#... ..... ...#. ...#. #.#.# .#... ..#.. ...#. ..... ..... ..... .#... ..#.. ...#. #.#.#
..... ..... ..#.. ##### ..#.. ..#.. #.### .#... ...#. ...#. ..... ..... ..... ..#.. ..#.. ..#.. ...#.
..... ..#.. ...#. ..... .#... ..... #.... .#... ....# ...#. ..... ..... ..... ..#.. ..#.. ..#.. .....
..#.. ..#.. ..... ..... ..... ..#.. .#### .###. ....# .###. ..... ..... ..... ...#. ..#.. .#... .....
..... .#... ..... ..... ..... ..... ..... ..... ..... ..... ..... ##### ..... ..... ..#.. ..... .....
)grid";
// clang-format on

constexpr int kCellWidth = 5;
// Five cells and one blank column: glyph k of a bank, counted from 0, starts at column 6k in the
// header and in the rows alike.
constexpr int kCellStride = kCellWidth + 1;
constexpr int kRows = 9;

// The bank's glyphs, each its ink cells joined into strokes. `fullWidth` keeps every glyph as
// wide as the cell (the digits, so numbers line up).
void ReadBank(std::string_view bank, bool fullWidth, std::vector<GlyphShape>& out) {
    // The literals open with a line break, so empty lines are skipped to make the header lines[0].
    // A blank row must therefore be written with dots: an empty line would vanish and shift the
    // rows under it up.
    std::vector<std::string_view> lines;
    for (std::size_t start = 0; start < bank.size();) {
        std::size_t end = bank.find('\n', start);
        if (end == std::string_view::npos)
            end = bank.size();
        if (end > start)
            lines.push_back(bank.substr(start, end - start));
        start = end + 1;
    }
    if (lines.empty())
        return;
    const std::string_view header = lines[0];
    // Every sixth character of the header starts a glyph, whatever it is, so six trailing spaces
    // would add a shape for the space.
    for (std::size_t column = 0; column < header.size(); column += kCellStride) {
        bool ink[kRows][kCellWidth] = {};
        for (std::size_t row = 0; row + 1 < lines.size() && row < kRows; ++row)
            for (int x = 0; x < kCellWidth; ++x) {
                const std::size_t at = column + static_cast<std::size_t>(x);
                // A row cut short on the right counts as blank there.
                ink[row][x] = at < lines[row + 1].size() && lines[row + 1][at] == '#';
            }
        // Cells outside the grid read as empty, so the neighbour tests below need no edge cases of
        // their own.
        const auto set = [&](int x, int y) {
            return x >= 0 && x < kCellWidth && y >= 0 && y < kRows && ink[y][x];
        };
        GlyphShape shape;
        shape.codePoint = static_cast<unsigned char>(header[column]);
        int left = kCellWidth, right = -1;
        for (int y = 0; y < kRows; ++y)
            for (int x = 0; x < kCellWidth; ++x) {
                if (!set(x, y))
                    continue;
                left = std::min(left, x);
                right = std::max(right, x);
                const Vec2 at{static_cast<float>(x), static_cast<float>(y)};
                // Joined from (x, y) to (x + dx, y + 1) by a diagonal.
                const auto diagonal = [&](int fromX, int fromY, int dx) {
                    // Both ends must be inked and both cells beside the step empty. In X, (0, 1)
                    // and (1, 2) qualify; in 1, (2, 0) and (1, 1) do not, since the ink at (2, 1)
                    // already joins them by its sides.
                    return set(fromX, fromY) && set(fromX + dx, fromY + 1) &&
                           !set(fromX + dx, fromY) && !set(fromX, fromY + 1);
                };
                // Looks at all eight neighbours, testing each diagonal from its upper end, because
                // `diagonal` only looks downwards.
                const bool joined = set(x - 1, y) || set(x + 1, y) || set(x, y - 1) ||
                                    set(x, y + 1) || diagonal(x, y, 1) || diagonal(x, y, -1) ||
                                    diagonal(x - 1, y - 1, 1) || diagonal(x + 1, y - 1, -1);
                // One stroke per straight run, from the cell that starts it: fewer strokes
                // to measure distances to, the same shape.
                const auto run = [&](int dx, int dy, const auto& continues) {
                    // Counts the steps by asking at each cell reached whether the next one
                    // continues. The top of T, five cells wide, gives 4 steps and the stroke (0,
                    // 0) to (4, 0).
                    int steps = 0;
                    while (continues(x + dx * steps, y + dy * steps))
                        ++steps;
                    shape.strokes.push_back({at, at + Vec2{static_cast<float>(dx * steps),
                                                           static_cast<float>(dy * steps)}});
                };
                // A cell starts a run only if the cell before it in that direction is empty. One
                // cell may start several: the top left corner of E starts a stroke to the right
                // and another downwards.
                if (set(x + 1, y) && !set(x - 1, y))
                    run(1, 0, [&](int cx, int cy) { return set(cx + 1, cy); });
                if (set(x, y + 1) && !set(x, y - 1))
                    run(0, 1, [&](int cx, int cy) { return set(cx, cy + 1); });
                // In X the diagonal going right starts at (0, 1) and takes 4 steps, through the
                // middle cell (2, 3), to (4, 5).
                for (int dx : {1, -1})
                    if (diagonal(x, y, dx) && !diagonal(x - dx, y - 1, dx))
                        run(dx, 1, [&](int cx, int cy) { return diagonal(cx, cy, dx); });
                // A stroke of no length still leaves the pen's round mark; the full stop and the
                // dots of i, j and ! come from here.
                if (!joined)
                    shape.strokes.push_back({at, at});
            }
        // Bounds follow the strokes' centre lines, not the edges of the ink. The digit 1 has ink
        // in columns 1 to 3 but gets 0 to 4, while ! gets 2 and 2, a body of no width.
        shape.left = static_cast<float>(fullWidth ? 0 : left);
        shape.right = static_cast<float>(fullWidth ? kCellWidth - 1 : right);
        out.push_back(std::move(shape));
    }
}

// A polyline of strokes through `points`.
void Polyline(GlyphShape& shape, std::initializer_list<Vec2> points) {
    // Null on the first pass, so n points give n - 1 strokes and a single point gives none.
    const Vec2* previous = nullptr;
    for (const Vec2& p : points) {
        if (previous)
            shape.strokes.push_back({*previous, p});
        previous = &p;
    }
}

// A circle's arc of `steps` strokes from angle `start` (radians, y down: positive turns with
// the clock) over `sweep`.
void Arc(GlyphShape& shape, Vec2 centre, float radius, float start, float sweep, int steps) {
    Vec2 previous = centre + Vec2{std::cos(start), std::sin(start)} * radius;
    for (int i = 1; i <= steps; ++i) {
        // Each angle is worked out from i rather than summed, so rounding does not build up and
        // the last point falls at start + sweep. Ten steps over a full turn make strokes of 36
        // degrees.
        const float a = start + sweep * static_cast<float>(i) / static_cast<float>(steps);
        const Vec2 p = centre + Vec2{std::cos(a), std::sin(a)} * radius;
        shape.strokes.push_back({previous, p});
        previous = p;
    }
}

// These are drawn as lines rather than cells: their slopes and circles read better.
void AddDrawn(std::vector<GlyphShape>& out) {
    constexpr float kPi = 3.14159265f;

    GlyphShape percent;
    percent.codePoint = U'%';
    Arc(percent, {0.9f, 1.2f}, 0.9f, 0, 2 * kPi, 10);
    Arc(percent, {3.6f, 5.1f}, 0.9f, 0, 2 * kPi, 10);
    percent.strokes.push_back({{4.2f, 0.3f}, {0.3f, 6.0f}});
    // ReadBank measures its bounds, but in this function they are typed in and must change with
    // the strokes. Here 4.5 is the right edge of the second circle, 3.6 + 0.9.
    percent.left = 0;
    percent.right = 4.5f;
    out.push_back(std::move(percent));

    GlyphShape restart; // a circle open at the top right, its arrow turning with the clock
    restart.codePoint = U'\u21BB';
    const Vec2 centre{2.7f, 3.3f};
    constexpr float kRadius = 2.7f;
    // Starts at the top and turns 300 degrees against the clock, ending near (5.04, 1.95), 30
    // degrees above the circle's right side. The remaining 60 degrees are the gap.
    Arc(restart, centre, kRadius, -kPi / 2, -kPi * 5 / 3, 20);
    // The tip is at (3.5, 0.6), 0.8 to the right of the arc's start, and both barbs lie to its
    // left, so the arrow points into the gap.
    const Vec2 tip = centre + Vec2{0.8f, -kRadius};
    Polyline(restart, {tip + Vec2{-1.1f, -1.0f}, tip, tip + Vec2{-1.1f, 1.0f}});
    restart.left = 0;
    restart.right = 5.4f;
    out.push_back(std::move(restart));

    GlyphShape tick;
    tick.codePoint = U'\u2714';
    Polyline(tick, {{0, 3.8f}, {1.8f, 5.8f}, {5.2f, 1.0f}});
    tick.left = 0;
    tick.right = 5.2f;
    tick.weight = 1.3f;
    out.push_back(std::move(tick));

    GlyphShape cross;
    cross.codePoint = U'\u2718';
    cross.strokes.push_back({{0, 1.6f}, {4.4f, 6.0f}});
    cross.strokes.push_back({{4.4f, 1.6f}, {0, 6.0f}});
    cross.left = 0;
    cross.right = 4.4f;
    cross.weight = 1.3f;
    out.push_back(std::move(cross));
}

} // namespace

std::vector<GlyphShape> BuiltInGlyphShapes() {
    std::vector<GlyphShape> shapes;
    // The banks give 93 shapes and AddDrawn 4, so the 97 fit without the vector growing.
    shapes.reserve(100);
    ReadBank(kDigits, true, shapes);
    for (std::string_view bank : {kUpperFirst, kUpperSecond, kLowerFirst, kLowerSecond,
                                  kPunctuationFirst, kPunctuationSecond})
        ReadBank(bank, false, shapes);
    AddDrawn(shapes);
    return shapes;
}

} // namespace engine
