#pragma once

#include <optional>
#include <string_view>

namespace engine {

// The standard easing curves, picked by name in data. Each maps t in [0, 1] to a progress
// value that starts at exactly 0 and ends at exactly 1; Back and Elastic overshoot in between.
enum class Ease {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InElastic,
    OutElastic,
    InOutElastic,
    InBack,
    OutBack,
    InOutBack,
    InBounce,
    OutBounce,
    InOutBounce,
};

inline constexpr int kEaseCount = static_cast<int>(Ease::InOutBounce) + 1;

// The ease of every tween that sets none: a quick start that settles gently, which reads well
// for most interface and object motion. Sequences are the exception: they default to Linear so
// they do not bend the timing of what they hold.
inline constexpr Ease kDefaultEase = Ease::OutQuad;

// Progress along `ease` at t; t is clamped to [0, 1].
float EvaluateEase(Ease ease, float t);

// The curve with exactly this name ("OutQuad"), or none.
std::optional<Ease> EaseFromName(std::string_view name);
const char* EaseName(Ease ease);

} // namespace engine
