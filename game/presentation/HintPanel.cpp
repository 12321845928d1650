/*
 * Shows and hides one text panel, with a single tween at a time moving its group's alpha. The
 * shown flag changes before the fade starts, and the fade-out's completion reads it to decide
 * whether to switch the object off.
 */
#include "game/presentation/HintPanel.h"

#include "engine/core/SceneObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/GroupTransparency.h"
#include "engine/ui/Text.h"

namespace game {

const std::string& HintPanel::ShownText() const {
    // Static because the function returns a reference, which must outlive the call.
    static const std::string kNone;
    return _text && shown_ ? _text->GetText() : kNone;
}

void HintPanel::Show(const std::string& text) {
    if (_text)
        _text->SetText(text);
    shown_ = true;
    Owner().SetActive(true);
    Fade(1, false);
}

void HintPanel::Hide() {
    if (!shown_)
        return;
    shown_ = false;
    Fade(0, true);
}

void HintPanel::OnDestroyed() {
    if (fade_)
        fade_->Kill(false);
}

void HintPanel::Fade(float to, bool thenOff) {
    if (fade_)
        fade_->Kill(false);
    fade_ = nullptr;
    engine::GroupTransparency* group = _group.Get();
    // Without a group or a positive fade time the change is immediate, including switching the
    // object off.
    if (!group || _fadeTime <= 0) {
        if (group)
            group->alpha = to;
        if (thenOff)
            Owner().SetActive(false);
        return;
    }
    if (!thenOff)
        group->alpha = 0;
    fade_ = engine::tweens::Fade(*group, to, _fadeTime);
    if (thenOff) {
        // A handle rather than a bare pointer, so the callback can tell if the panel is gone.
        engine::Handle<HintPanel> self = this;
        fade_->OnComplete([self] {
            // Shown again while fading out: it stays.
            if (self && !self->shown_)
                self->Owner().SetActive(false);
        });
    }
}

} // namespace game
