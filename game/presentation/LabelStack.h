#pragma once

#include "engine/math/Quat.h"
#include "engine/math/Vec3.h"
#include "game/presentation/LabelBox.h"

#include <optional>
#include <span>

namespace game {

// Where things land in a camera's view as directions (x / depth, y / depth): the lens (field
// of view, shift) only scales and slides these, so what touches what, and how far a label must
// rise to clear another, is the same through every lens. The level's framing lays labels out
// here before it knows its lens; the label layout does the same each frame.
struct ViewBox {
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    bool valid = false;

    void Add(float x, float y) {
        x0 = x < x0 ? x : x0;
        y0 = y < y0 ? y : y0;
        x1 = x > x1 ? x : x1;
        y1 = y > y1 ? y : y1;
        valid = true;
    }
    bool Overlaps(const ViewBox& o, float gap) const {
        return valid && o.valid && x0 < o.x1 + gap && o.x0 < x1 + gap && y0 < o.y1 + gap &&
               o.y0 < y1 + gap;
    }
};

struct ViewPose {
    engine::Vec3 position;
    engine::Quat rotation;
    float nearClip = 0.3f;

    // The point's direction and depth; depth at most nearClip means not in front.
    engine::Vec3 Direction(engine::Vec3 world) const;
    // A label's box: it faces the camera, so it stays a box.
    ViewBox LabelBoxOf(engine::Vec3 centre, LabelBox box) const;
};

// Lifts labels up the screen so that none touches another, and none lies on the hero's figure:
// labels nearer the camera keep their places, farther ones rise over them; a label on the
// figure rises over its head; the hero's label, last, rises over any label it would touch.
class LabelStack {
public:
    struct Label {
        engine::Vec3 centre;
        LabelBox box;
        ViewBox view; // filled by Lay
        bool lifted = false;
    };

    // The clear space kept between labels, and over the figure, in ems of the rising label.
    static constexpr float GapEms = 0.3f;

    // Lays `pins` (any order) and then `hero` out; `figure` is the hero's figure in the view.
    static void Lay(const ViewPose& pose, std::span<Label> pins, const ViewBox& figure,
                    Label* hero);
};

} // namespace game
