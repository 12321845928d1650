#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace engine {
class SceneObject;
}

namespace game {

// A fraction shown as a filled image with a percent text; a full bar shows the done mark
// instead of the image.
class ProgressBar : public engine::Component {
public:
    // Designer values.
    engine::Handle<engine::Image> _progressImage;
    engine::Handle<engine::SceneObject> _okImage;
    engine::Handle<engine::Text> _text;

    // `percent` is a fraction, clamped to 0..1; the text shows its whole percents, so only a
    // full bar reads 100%.
    void Set(float percent);
};

} // namespace game
