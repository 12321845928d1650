#pragma once

#include "engine/core/Handle.h"
#include "engine/ui/Button.h"

#include <functional>
#include <utility>

namespace engine {

// One listener on a button, taken off again by Reset or when the binding goes. A button that
// is gone by then is left alone. Components keep one for each button they listen to.
class ClickBinding {
public:
    ClickBinding() = default;
    ~ClickBinding() { Reset(); }
    ClickBinding(const ClickBinding&) = delete;
    ClickBinding& operator=(const ClickBinding&) = delete;

    // Listens to `button` (none: nothing), in place of any earlier binding.
    void Bind(Button* button, std::function<void()> listener) {
        Reset();
        if (!button)
            return;
        button_ = button;
        id_ = button->onClick.AddListener(std::move(listener));
    }
    void Reset() {
        if (Button* button = button_.Get())
            button->onClick.RemoveListener(id_);
        button_.Reset();
    }
    bool IsBound() const { return static_cast<bool>(button_); }

private:
    Handle<Button> button_;
    ClickEvent::ListenerId id_ = 0;
};

} // namespace engine
