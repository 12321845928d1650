#include "engine/draw/DynamicResolution.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace engine {

DynamicResolution::DynamicResolution(const Settings& settings) : settings_(settings) {
    settings_.windowFrames =
        std::clamp(settings_.windowFrames, 1, static_cast<int>(std::size(window_)));
    settings_.stepFactor = std::clamp(settings_.stepFactor, 0.5, 0.95);
    settings_.minScale = std::clamp(settings_.minScale, 0.1, 1.0);
    settings_.calmWindowsToStepUp = std::max(settings_.calmWindowsToStepUp, 1);
    settings_.maxCalmWindowsToStepUp =
        std::max(settings_.maxCalmWindowsToStepUp, settings_.calmWindowsToStepUp);
    while (std::pow(settings_.stepFactor, maxLevel_ + 1) >= settings_.minScale - 1e-9)
        ++maxLevel_;
    calmWanted_ = settings_.calmWindowsToStepUp;
}

bool DynamicResolution::AddFrame(std::int64_t frameNs) {
    window_[inWindow_++] = std::max<std::int64_t>(frameNs, 0);
    if (inWindow_ < settings_.windowFrames)
        return false;
    const int before = level_;
    EndWindow();
    inWindow_ = 0;
    return level_ != before;
}

void DynamicResolution::Restart() {
    inWindow_ = 0;
}

void DynamicResolution::SetLevel(int level) {
    level_ = std::clamp(level, 0, maxLevel_);
    scale_ = std::pow(settings_.stepFactor, level_);
}

void DynamicResolution::EndWindow() {
    std::int64_t* middle = window_ + inWindow_ / 2;
    std::nth_element(window_, middle, window_ + inWindow_);
    const double median = static_cast<double>(*middle);
    const double budget = static_cast<double>(settings_.budgetNs);
    if (windowsSinceStepUp_ >= 0 && ++windowsSinceStepUp_ > settings_.probeWindows)
        windowsSinceStepUp_ = -1; // the try up held

    if (median > budget * settings_.slowShare) {
        calmWindows_ = 0;
        if (level_ == maxLevel_)
            return;
        if (windowsSinceStepUp_ >= 0) {
            // The level just tried is too much: back down, and wait longer before the next try.
            calmWanted_ = std::min(calmWanted_ * 2, settings_.maxCalmWindowsToStepUp);
            windowsSinceStepUp_ = -1;
            SetLevel(level_ + 1);
            return;
        }
        // Most of a frame's cost goes with the pixels drawn, the square of the scale: as many
        // levels down as would bring the frame within budget, at least one.
        const double wanted = scale_ * std::sqrt(budget / median);
        int level = level_ + 1;
        while (level < maxLevel_ && std::pow(settings_.stepFactor, level) > wanted)
            ++level;
        SetLevel(level);
        return;
    }
    if (median > budget * settings_.calmShare) {
        calmWindows_ = 0; // neither slow nor calm: stay
        return;
    }
    if (level_ == 0 || ++calmWindows_ < calmWanted_)
        return;
    calmWindows_ = 0;
    windowsSinceStepUp_ = 0;
    SetLevel(level_ - 1);
}

} // namespace engine
