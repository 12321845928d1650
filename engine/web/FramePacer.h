#pragma once

#include <cstdint>
#include <optional>

namespace engine {

// How long each browser frame lasts in game terms. A frame's time is the page clock's time
// since the frame before, capped, so a stall (a busy tab, a debugger) is one short jump; the
// first frame, and the first after the page was hidden, get the fixed step instead of the
// time it was away. While hidden there are no frames at all.
class FramePacer {
public:
    FramePacer(std::int64_t fixedStepNs, std::int64_t maxFrameNs)
        : fixedStepNs_(fixedStepNs), maxFrameNs_(maxFrameNs) {}

    // The time of a frame that starts at `nowMs` (the page's clock, in milliseconds), or none
    // while the page is hidden.
    std::optional<std::int64_t> Next(double nowMs);

    void SetHidden(bool hidden);
    bool Hidden() const { return hidden_; }

private:
    std::int64_t fixedStepNs_;
    std::int64_t maxFrameNs_;
    std::optional<double> lastMs_;
    bool hidden_ = false;
};

} // namespace engine
