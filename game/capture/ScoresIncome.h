#pragma once

#include "engine/core/Component.h"

#include <memory>

namespace engine {
class Template;
}

namespace game {

// A short pop-up label ("x3") for every amount added to the saved score: it grows in with an
// overshoot, then swells, fades and is removed. Each pop-up lives only for its own animation.
class ScoresIncome : public engine::Component {
public:
    // An interface object with a text label and a group transparency somewhere below its root.
    std::shared_ptr<engine::Template> _prefab;
    float _animTime = 0.4f;  // grow-in, seconds
    float _animScale = 0.1f; // extra scale per point added

    void OnScoreAdded(int score);
    void CreatePrefab(int score);

protected:
    void OnFirstActive() override;
    void OnDestroyed() override;

private:
    bool subscribed_ = false;
};

} // namespace game
