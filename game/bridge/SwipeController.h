#pragma once

#include "engine/core/Component.h"
#include "engine/event/Event.h"
#include "engine/math/Vec3.h"

namespace game {

// Turns the primary pointer's movement into a pair of values in [-1, 1]: how far the finger
// is from a reference point that closes in on it each frame, as a fraction of the screen
// span set per axis. The values therefore measure recent movement; a still finger fades
// to (0, 0).
class SwipeController : public engine::Component {
public:
    struct ScreenSize {
        int width = 0;
        int height = 0;
        bool operator==(const ScreenSize&) const = default;
    };

    // Designer values.
    float _partScreenForSwipeX = 0.2f; // fraction of the width that gives a value of 1; > 0
    float _partScreenForSwipeY = 0.2f; // fraction of the height that gives a value of 1; > 0
    float _dempfCoeff = 0.15f;         // share of the gap the reference point closes per frame

    engine::Event<> OnStartSwipe;
    engine::Event<> OnEndSwipe;
    engine::Event<float, float> OnUpdateSwipe;

    // The screen's size now.
    ScreenSize GetScreenSize() const;
    // The world point 10 units in front of the main camera under the pointer; the zero vector
    // without a camera.
    engine::Vec3 MousePos() const;
    void ResetTouchPoint();

    // Inspection.
    ScreenSize StoredScreenSize() const { return _screenSize; }
    engine::Vec3 TouchPoint() const { return _touchPoint; }
    bool IfMousePressed() const { return _isMousePressed; }

protected:
    void OnFirstActive() override;
    void OnFrame() override;

private:
    ScreenSize _screenSize;
    engine::Vec3 _touchPoint{};
    bool _isMousePressed = false;
};

} // namespace game
