#pragma once

#include "engine/log/Log.h"
#include "engine/math/Color.h"
#include "engine/math/Quat.h"
#include "engine/math/Vec2.h"
#include "engine/math/Vec3.h"
#include "engine/math/Vec4.h"
#include "engine/tween/Tween.h"

#include <exception>
#include <functional>
#include <utility>

namespace engine {

// How a value moves between two ends at eased progress t. t may leave [0, 1] for curves that
// overshoot, so the blends do not clamp.
inline float TweenBlend(float a, float b, float t) {
    return a + (b - a) * t;
}
inline Vec2 TweenBlend(Vec2 a, Vec2 b, float t) {
    return Vec2::Lerp(a, b, t);
}
inline Vec3 TweenBlend(Vec3 a, Vec3 b, float t) {
    return Vec3::Lerp(a, b, t);
}
inline Vec4 TweenBlend(Vec4 a, Vec4 b, float t) {
    return Vec4::Lerp(a, b, t);
}
inline Quat TweenBlend(Quat a, Quat b, float t) {
    return Quat::SlerpUnclamped(a, b, t);
}
inline Color TweenBlend(Color a, Color b, float t) {
    return Color::LerpUnclamped(a, b, t);
}

template <class T>
concept Tweenable = requires(T a, T b, float t) {
    { TweenBlend(a, b, t) } -> std::convertible_to<T>;
};

// A tween of one value reached through a getter and a setter. The start value is read when the
// tween starts, unless From gave one.
template <Tweenable T> class ValueTween : public Tween {
public:
    using Getter = std::function<T()>;
    using Setter = std::function<void(T)>;

    ValueTween(Getter getter, Setter setter, T to, float duration, TweenBinding bound = {})
        : Tween(duration, kDefaultEase, std::move(bound)), getter_(std::move(getter)),
          setter_(std::move(setter)), to_(to) {}

    // Starts from `value` instead of the current one, and shows it right away.
    ValueTween& From(T value) {
        if (!IsActive() || IsStarted())
            return *this;
        from_ = value;
        hasFrom_ = true;
        if (TargetsAlive())
            Set(value);
        return *this;
    }

    T StartValue() const { return from_; }
    T EndValue() const { return to_; }

protected:
    void Capture() override {
        if (hasFrom_ || !getter_)
            return;
        Getter get = std::move(getter_);
        getter_ = nullptr;
        bool ok = Attempt([&] { from_ = get(); });
        if (IsActive() && !getter_)
            getter_ = std::move(get);
        if (!ok && IsActive())
            StopQuietly();
    }
    void Apply(float linear, float eased) override {
        (void)linear;
        Set(TweenBlend(from_, to_, eased));
    }
    void ApplyEnd() override { Set(to_); }
    void OnEnded(bool quiet) override {
        (void)quiet;
        // The accessors usually capture what they animate; let it go with the tween.
        getter_ = nullptr;
        setter_ = nullptr;
    }

    // Moved out while it runs, so a setter that ends its own tween is not destroyed mid-call.
    // A setter that throws is logged and stops its tween quietly.
    void Set(T value) {
        if (!setter_)
            return;
        Setter set = std::move(setter_);
        setter_ = nullptr;
        bool ok = Attempt([&] { set(value); });
        if (IsActive() && !setter_)
            setter_ = std::move(set);
        if (!ok && IsActive())
            StopQuietly();
    }

    // Runs a user accessor; a failure is logged like a failing callback.
    template <class F> static bool Attempt(F&& f) {
        try {
            f();
            return true;
        } catch (...) {
            Log::Exception(std::current_exception());
            return false;
        }
    }

    Getter getter_;
    Setter setter_;
    T from_{};
    T to_;
    bool hasFrom_ = false;
};

using FloatTween = ValueTween<float>;
using Vec2Tween = ValueTween<Vec2>;
using Vec3Tween = ValueTween<Vec3>;
using Vec4Tween = ValueTween<Vec4>;
using QuatTween = ValueTween<Quat>;
using ColorTween = ValueTween<Color>;

} // namespace engine
