#include "engine/device/DeviceInfo.h"

#include "engine/core/Screen.h"

#include <cmath>
#include <fstream>
#include <limits>

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
#include <sys/sysinfo.h>
#endif

namespace engine {

namespace {

int g_graphicsMemoryMB = 0;
int g_refreshRateHz = 60;

std::string_view TrimLeft(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    return text;
}

// A positive figure that fits an int, else 0 (unknown).
int Positive(double value) {
    if (!(value > 0) || value >= static_cast<double>(std::numeric_limits<int>::max()))
        return 0;
    return static_cast<int>(value);
}

// The leading unsigned decimal number of `text` (after blanks), such as "2399.998", or none.
// Read by hand: locale-free, and not every standard library parses floating point from chars.
bool LeadingNumber(std::string_view text, double& out) {
    text = TrimLeft(text);
    double value = 0;
    bool digits = false;
    std::size_t i = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i, digits = true)
        value = value * 10 + (text[i] - '0');
    if (i < text.size() && text[i] == '.') {
        double scale = 0.1;
        for (++i; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i, scale /= 10) {
            value += (text[i] - '0') * scale;
            digits = true;
        }
    }
    if (!digits)
        return false;
    out = value;
    return true;
}

// The value after the colon of the first line whose key (before the colon, blanks trimmed)
// is `key`.
bool FieldValue(std::string_view text, std::string_view key, std::string_view& value) {
    while (!text.empty()) {
        const std::size_t eol = text.find('\n');
        std::string_view line = text.substr(0, eol);
        text = eol == std::string_view::npos ? std::string_view{} : text.substr(eol + 1);
        const std::size_t colon = line.find(':');
        if (colon == std::string_view::npos)
            continue;
        std::string_view name = line.substr(0, colon);
        while (!name.empty() && (name.back() == ' ' || name.back() == '\t'))
            name.remove_suffix(1);
        if (name == key) {
            value = line.substr(colon + 1);
            return true;
        }
    }
    return false;
}

#if !defined(__EMSCRIPTEN__)
// The file's first 4 MB, or empty when it cannot be read. The figures sit near the top;
// /proc files report no size, so the bound is on what is read.
std::string ReadFile(const char* path) {
    constexpr std::size_t kMaxBytes = 4u << 20;
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return {};
    std::string text;
    char buffer[16384];
    while (text.size() < kMaxBytes && in.read(buffer, sizeof buffer).gcount() > 0)
        text.append(buffer, static_cast<std::size_t>(in.gcount()));
    return text;
}
#endif

int ReadProcessorFrequencyMHz() {
#if defined(__EMSCRIPTEN__)
    return 0;
#else
    if (int mhz = DeviceInfo::ParseMaxFrequencyKHzAsMHz(
            ReadFile("/sys/devices/system/cpu/cpu0/cpufreq/cpuinfo_max_freq")))
        return mhz;
    return DeviceInfo::ParseCpuInfoMHz(ReadFile("/proc/cpuinfo"));
#endif
}

int ReadSystemMemoryMB() {
#if defined(__EMSCRIPTEN__)
    // The page's heap is not the device's memory; the browser does not tell that.
    return 0;
#else
#if defined(__linux__)
    struct sysinfo info {};
    if (::sysinfo(&info) == 0 && info.totalram > 0) {
        const double bytes = static_cast<double>(info.totalram) *
                             static_cast<double>(info.mem_unit ? info.mem_unit : 1);
        if (int mb = Positive(bytes / (1024.0 * 1024.0)))
            return mb;
    }
#endif
    return DeviceInfo::ParseMemInfoTotalMB(ReadFile("/proc/meminfo"));
#endif
}

} // namespace

int DeviceInfo::ProcessorFrequencyMHz() {
    static const int mhz = ReadProcessorFrequencyMHz();
    return mhz;
}

int DeviceInfo::SystemMemoryMB() {
    static const int mb = ReadSystemMemoryMB();
    return mb;
}

int DeviceInfo::GraphicsMemoryMB() {
    return g_graphicsMemoryMB;
}

void DeviceInfo::SetGraphicsMemoryMB(int megabytes) {
    g_graphicsMemoryMB = megabytes > 0 ? megabytes : 0;
}

int DeviceInfo::RefreshRateHz() {
    return g_refreshRateHz;
}

void DeviceInfo::SetRefreshRateHz(int hertz) {
    g_refreshRateHz = hertz > 0 ? hertz : 0;
}

std::string DeviceInfo::CurrentResolutionText() {
    return std::to_string(Screen::Width()) + " x " + std::to_string(Screen::Height()) + " @ " +
           std::to_string(g_refreshRateHz) + "Hz";
}

int DeviceInfo::ParseMaxFrequencyKHzAsMHz(std::string_view text) {
    double khz = 0;
    if (!LeadingNumber(text, khz))
        return 0;
    return Positive(std::round(khz / 1000.0));
}

int DeviceInfo::ParseCpuInfoMHz(std::string_view text) {
    std::string_view value;
    double mhz = 0;
    if (!FieldValue(text, "cpu MHz", value) || !LeadingNumber(value, mhz))
        return 0;
    return Positive(std::round(mhz));
}

int DeviceInfo::ParseMemInfoTotalMB(std::string_view text) {
    std::string_view value;
    double kb = 0;
    if (!FieldValue(text, "MemTotal", value) || !LeadingNumber(value, kb))
        return 0;
    return Positive(kb / 1024.0);
}

} // namespace engine
