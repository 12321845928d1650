#pragma once

#include <string>
#include <string_view>

namespace engine {

// Figures about the device the game runs on, for diagnostics. A figure the platform does not
// tell reads as 0. The processor and memory figures are read once and kept: they do not change
// while the game runs, and the console asks for them every frame.
class DeviceInfo {
public:
    // The processor's top frequency in MHz.
    static int ProcessorFrequencyMHz();
    // Installed memory in MB.
    static int SystemMemoryMB();
    // Graphics memory in MB, as the renderer reports it (headless and software drawing: 0).
    static int GraphicsMemoryMB();
    static void SetGraphicsMemoryMB(int megabytes);

    // The screen refresh rate in Hz; 60 until the platform layer tells otherwise.
    static int RefreshRateHz();
    static void SetRefreshRateHz(int hertz);
    // "1080 x 1920 @ 60Hz": the screen size in pixels and the refresh rate.
    static std::string CurrentResolutionText();

    // Readers of the system files, exposed so their parsing can be checked on fixed text.
    // cpuinfo_max_freq: kHz as a number.
    static int ParseMaxFrequencyKHzAsMHz(std::string_view text);
    // /proc/cpuinfo: the first "cpu MHz" line, rounded.
    static int ParseCpuInfoMHz(std::string_view text);
    // /proc/meminfo: the "MemTotal:" line in kB.
    static int ParseMemInfoTotalMB(std::string_view text);
};

} // namespace engine
