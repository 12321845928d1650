#pragma once

#include "engine/math/Vec3.h"
#include "game/level/PinType.h"

#include <optional>
#include <vector>

namespace game {

// One level as stored in its file (Stages/<name>.json). Field names are the file's keys.
class LevelModel {
public:
    // A position as the file spells it; converts both ways to the engine's vector.
    struct Vec3 {
        float x = 0;
        float y = 0;
        float z = 0;

        Vec3() = default;
        Vec3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
        Vec3(const engine::Vec3& v) : x(v.x), y(v.y), z(v.z) {}
        operator engine::Vec3() const { return {x, y, z}; }
        bool operator==(const Vec3&) const = default;
    };

    struct PinModel {
        Vec3 P; // world position as authored, before the level is moved
        PinType Type = PinType::Neutral;
        int Score = 0; // starting points (not shown on multipliers)
        bool IfHasCrown = false;
        bool operator==(const PinModel&) const = default;
    };

    int StartScore = 0; // kept in the file; nothing in the game reads it
    std::vector<PinModel> Pins;
    int FirstPinIndex = 0;           // the entry pin: bridged to, aligned and framed by
    std::optional<Vec3> CameraShift; // entry pin to the camera that frames the level

    bool operator==(const LevelModel&) const = default;
};

} // namespace game
