#pragma once

#include "engine/math/Vec3.h"

namespace engine {

// The ear of the game. Pausing it holds every source that does not ignore the pause: such a
// source stops advancing and reads as not playing until the pause ends, then goes on.
class AudioListener {
public:
    static void SetPaused(bool paused);
    static bool IsPaused();
    // Clamped to 0..1; scales every source.
    static void SetVolume(float volume);
    static float Volume();
    // Where the ear is, for sources placed in the world; the origin until set (the camera's
    // owner sets it).
    static void SetPosition(Vec3 position);
    static Vec3 Position();
};

} // namespace engine
