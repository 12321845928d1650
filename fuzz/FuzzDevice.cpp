// The device figures' system files (cpuinfo_max_freq, /proc/cpuinfo, /proc/meminfo): any
// text gives a figure of 0 (unknown) or more.
#include "engine/device/DeviceInfo.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (engine::DeviceInfo::ParseMaxFrequencyKHzAsMHz(text) < 0 ||
        engine::DeviceInfo::ParseCpuInfoMHz(text) < 0 ||
        engine::DeviceInfo::ParseMemInfoTotalMB(text) < 0)
        __builtin_trap();
    return 0;
}
