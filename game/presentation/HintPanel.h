#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

#include <memory>
#include <string>

namespace engine {
class GroupTransparency;
class Text;
class Tween;
} // namespace engine

namespace game {

// One hint on the interface: a text on a dark rounded panel, so it reads over the grass. It
// fades in when shown and out when hidden, and never takes the pointer.
class HintPanel : public engine::Component {
public:
    // Designer values.
    engine::Handle<engine::Text> _text;
    engine::Handle<engine::GroupTransparency> _group;
    float _fadeTime = 0.3f;

    // Shows `text` (activating the panel's object) and fades it in.
    void Show(const std::string& text);
    // Fades out, then switches the panel's object off.
    void Hide();
    bool IfShown() const { return shown_; }
    const std::string& ShownText() const;

protected:
    void OnDestroyed() override;

private:
    void Fade(float to, bool thenOff);

    bool shown_ = false;
    std::shared_ptr<engine::Tween> fade_;
};

} // namespace game
