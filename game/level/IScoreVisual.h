#pragma once

namespace game {

// A score display that counts to a new value.
class IScoreVisual {
public:
    virtual ~IScoreVisual() = default;
    // Shows `score`, changing the shown number over `time` seconds.
    virtual void SetScore(int score, float time) = 0;
};

} // namespace game
