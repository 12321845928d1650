#pragma once

#include "engine/tween/ValueTween.h"

namespace engine {

// A position tween that hops: the ground track blends from start to end along the ease, and
// on top of it each of `count` hops rises in a parabola to `height` along +Y, sharing the
// duration evenly in plain (uneased) time. It lands exactly on the end.
class JumpTween : public ValueTween<Vec3> {
public:
    // Fewer than one hop counts as one.
    JumpTween(Getter getter, Setter setter, Vec3 to, float height, int count, float duration,
              TweenBinding bound = {});

    float Height() const { return height_; }
    int Count() const { return count_; }

protected:
    void Apply(float linear, float eased) override;

private:
    float height_;
    int count_;
};

} // namespace engine
