/*
 * Shows one fraction as a fill image, a done mark and a percent text, skipping each one that is
 * not assigned; both marks are set on every call, so a full bar can drop back.
 */
#include "game/meta/ProgressBar.h"

#include "engine/core/SceneObject.h"

#include <algorithm>
#include <string>

namespace game {

void ProgressBar::Set(float percent) {
    // Not a number reads as empty, as the image's own fill does.
    const float p = percent > 0 ? std::min(percent, 1.0f) : 0.0f;
    engine::Image* image = _progressImage.Get();
    engine::SceneObject* ok = _okImage.Get();
    if (p < 1) {
        if (image) {
            image->SetFillAmount(p);
            image->Owner().SetActive(true);
        }
        if (ok)
            ok->SetActive(false);
    } else {
        if (image)
            image->Owner().SetActive(false);
        if (ok)
            ok->SetActive(true);
    }
    // The cast truncates, so 0.996 reads 99%.
    if (engine::Text* text = _text.Get())
        text->SetText(std::to_string(static_cast<int>(p * 100.0f)) + "%");
}

} // namespace game
