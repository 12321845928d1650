/*
 * Checks the parsers for system text on processor speed and memory, the figures read from the live
 * machine, and the values that other code sets. The parsers get their text directly, so those
 * results do not depend on the machine; 0 stands for a figure that is absent or unreadable. The
 * screen size and refresh rate outlive a test, so the test that changes them puts them back.
 */
#include "engine/device/DeviceInfo.h"
#include "engine/core/Screen.h"

#include <gtest/gtest.h>

#include <string>

namespace engine::testing {
namespace {

struct ParseCase {
    // Printed on failure to tell which row went wrong.
    const char* name;
    int (*parse)(std::string_view);
    const char* text;
    int expected;
};

TEST(DeviceInfoTest, ReadsTheSystemFilesFigures) {
    // Frequencies round to the nearest MHz, so 2399.5 and 2399.998 both give 2400. Memory is cut
    // down instead: 16314204 / 1024 is 15931.8 and gives 15931.
    const ParseCase cases[] = {
        {"max frequency in kHz", DeviceInfo::ParseMaxFrequencyKHzAsMHz, "3500000\n", 3500},
        {"max frequency rounds", DeviceInfo::ParseMaxFrequencyKHzAsMHz, "2399500", 2400},
        {"max frequency empty", DeviceInfo::ParseMaxFrequencyKHzAsMHz, "", 0},
        {"max frequency not a number", DeviceInfo::ParseMaxFrequencyKHzAsMHz, "n/a", 0},
        {"max frequency negative", DeviceInfo::ParseMaxFrequencyKHzAsMHz, "-1000", 0},
        {"cpuinfo first cpu MHz line", DeviceInfo::ParseCpuInfoMHz,
         "processor\t: 0\nmodel name\t: Some CPU @ 2.40GHz\ncpu MHz\t\t: 2399.998\n"
         "processor\t: 1\ncpu MHz\t\t: 800.000\n",
         2400},
        {"cpuinfo without cpu MHz", DeviceInfo::ParseCpuInfoMHz, "processor\t: 0\nBogoMIPS: 50\n",
         0},
        {"cpuinfo key must match whole", DeviceInfo::ParseCpuInfoMHz, "cpu MHz max : 3000\n", 0},
        {"meminfo total in kB", DeviceInfo::ParseMemInfoTotalMB,
         "MemFree:  1000 kB\nMemTotal:       16314204 kB\n", 15931},
        {"meminfo without total", DeviceInfo::ParseMemInfoTotalMB, "MemFree: 1000 kB\n", 0},
        {"meminfo total unreadable", DeviceInfo::ParseMemInfoTotalMB, "MemTotal: lots\n", 0},
    };
    for (const ParseCase& c : cases)
        EXPECT_EQ(c.parse(c.text), c.expected) << c.name;
}

TEST(DeviceInfoTest, LiveFiguresAreKnownOrZero) {
    EXPECT_GE(DeviceInfo::ProcessorFrequencyMHz(), 0);
#if defined(__linux__) && !defined(__EMSCRIPTEN__)
    EXPECT_GT(DeviceInfo::SystemMemoryMB(), 0) << "Linux always tells the installed memory";
#endif
    // Read once: asking again gives the same figure.
    EXPECT_EQ(DeviceInfo::ProcessorFrequencyMHz(), DeviceInfo::ProcessorFrequencyMHz());
}

TEST(DeviceInfoTest, GraphicsMemoryIsWhatTheRendererSet) {
    EXPECT_EQ(DeviceInfo::GraphicsMemoryMB(), 0) << "nothing draws headless";
    DeviceInfo::SetGraphicsMemoryMB(2048);
    EXPECT_EQ(DeviceInfo::GraphicsMemoryMB(), 2048);
    // A negative size is stored as 0, which also leaves the starting value behind for other tests.
    DeviceInfo::SetGraphicsMemoryMB(-5);
    EXPECT_EQ(DeviceInfo::GraphicsMemoryMB(), 0);
}

TEST(DeviceInfoTest, ResolutionTextFollowsTheScreenAndRefreshRate) {
    EXPECT_EQ(DeviceInfo::RefreshRateHz(), 60);
    Screen::SetSize(1080, 1920);
    EXPECT_EQ(DeviceInfo::CurrentResolutionText(), "1080 x 1920 @ 60Hz");
    Screen::SetSize(720, 1280);
    DeviceInfo::SetRefreshRateHz(120);
    EXPECT_EQ(DeviceInfo::CurrentResolutionText(), "720 x 1280 @ 120Hz");
    // Without these two lines, later tests in the same process would start at 120 Hz and 720 x
    // 1280.
    DeviceInfo::SetRefreshRateHz(60);
    Screen::SetSize(1080, 1920);
}

} // namespace
} // namespace engine::testing
