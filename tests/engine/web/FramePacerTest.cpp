/*
 * Plays scripted runs of frames, hides and shows through a FramePacer and compares the time handed
 * to each frame with the expected one. Page times go in as milliseconds and come back as whole
 * nanoseconds, or as no value while hidden. A pacer remembers its last reading, so the order of
 * ticks within a case matters and each case builds its own.
 */
#include "engine/web/FramePacer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <vector>

namespace engine {
namespace {

// In nanoseconds: the case that goes from 5000 to 5016.5 ms expects 16'500'000.
constexpr std::int64_t kStep = 16'666'667;
// The longest a frame may last. A jump from 16 to 2016 ms yields this, and the next frame at 2032
// counts 16 ms from 2016, so the excess is dropped.
constexpr std::int64_t kMax = 66'666'666;

// The page clock's time at each frame, and what each frame is given; a hide or show between.
struct Tick {
    enum class Kind { Frame, Hide, Show } kind;
    double nowMs = 0;
    std::optional<std::int64_t> expected{};
};

Tick At(double ms, std::optional<std::int64_t> expected) {
    return {Tick::Kind::Frame, ms, expected};
}
Tick Hide() {
    return {Tick::Kind::Hide};
}
Tick Show() {
    return {Tick::Kind::Show};
}

TEST(FramePacerTest, FramesLastTheirRealTimeCappedAndNoneWhileHidden) {
    struct Case {
        const char* name;
        std::vector<Tick> ticks;
    };
    // In the backwards case the clock reads 100, 100, 90, 106. The last frame gets 16 ms, not 6,
    // because the earlier reading of 90 became the new base.
    const std::vector<Case> cases = {
        {"the first frame has nothing to time: a fixed step",
         {At(5000, kStep), At(5016.5, 16'500'000), At(5024.75, 8'250'000)}},
        {"a stall is one capped frame",
         {At(0, kStep), At(16, 16'000'000), At(2016, kMax), At(2032, 16'000'000)}},
        {"a clock that stands or goes back gives frames of no time",
         {At(100, kStep), At(100, 0), At(90, 0), At(106, 16'000'000)}},
        {"hidden: no frames; shown: a fixed step, not the time away",
         {At(0, kStep), At(16, 16'000'000), Hide(), At(32, std::nullopt), At(60000, std::nullopt),
          Show(), At(60016, kStep), At(60032, 16'000'000)}},
        {"shown again without having been hidden changes nothing",
         {At(0, kStep), Show(), At(20, 20'000'000)}},
        {"hidden before the first frame", {Hide(), At(0, std::nullopt), Show(), At(10, kStep)}},
    };
    for (const Case& c : cases) {
        FramePacer pacer(kStep, kMax);
        // Counts frames alone, so the number in a failure message skips the hides and shows.
        int frame = 0;
        for (const Tick& tick : c.ticks) {
            switch (tick.kind) {
            case Tick::Kind::Hide:
                pacer.SetHidden(true);
                EXPECT_TRUE(pacer.Hidden()) << c.name;
                break;
            case Tick::Kind::Show:
                pacer.SetHidden(false);
                EXPECT_FALSE(pacer.Hidden()) << c.name;
                break;
            case Tick::Kind::Frame:
                // No value and zero differ here: the first means no frame at all, the second a
                // frame in which no time passes.
                EXPECT_EQ(pacer.Next(tick.nowMs), tick.expected) << c.name << ", frame " << frame;
                ++frame;
                break;
            }
        }
    }
}

} // namespace
} // namespace engine
