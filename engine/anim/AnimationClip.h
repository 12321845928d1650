#pragma once

#include "engine/math/Vec3.h"

#include <string>
#include <vector>

namespace engine {

// What a track drives on its node.
enum class AnimatedProperty { LocalPosition, LocalEuler, LocalScale };

// One key of a track: a value at a time in seconds from the clip's start.
struct AnimationKey {
    float time = 0;
    Vec3 value{};
};

// Keys for one property of one node, found by its path below the animator's object: "" is the
// object itself, "Body/ArmL" a grandchild by names. Keys are in ascending time; values between
// keys are interpolated linearly (Euler angles in degrees, per axis), and held before the first
// and after the last key.
struct AnimationTrack {
    std::string path;
    AnimatedProperty property = AnimatedProperty::LocalPosition;
    std::vector<AnimationKey> keys;

    Vec3 Sample(float time) const;
};

// A named, timed pose sequence. A looping clip wraps its time; one that does not loop holds its
// last pose once played through.
struct AnimationClip {
    std::string name;
    float length = 1; // seconds; a length of 0 or less shows the first pose and ends at once
    bool loop = false;
    std::vector<AnimationTrack> tracks;
};

} // namespace engine
