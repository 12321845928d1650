#pragma once

#include "engine/web/BrowserEvents.h"

#include <functional>
#include <string>

namespace engine {

// The page's touches, mouse and keys as the engine's input (browser build only). Touches and
// the mouse press come from the canvas; the mouse's moves and release and the keys from the
// window, so a drag that leaves the canvas still ends. The canvas's events are taken from the
// page (no scrolling, zooming or selecting while playing). Losing focus releases everything;
// a hidden page should call ReleaseAll too.
class BrowserInput : public InputSource {
public:
    // Listens on the canvas found by this selector ("#canvas") and on the window.
    explicit BrowserInput(std::string canvasSelector);
    ~BrowserInput() override;
    BrowserInput(const BrowserInput&) = delete;
    BrowserInput& operator=(const BrowserInput&) = delete;

    void Poll(std::vector<InputEvent>& out) override { events_.Poll(out); }

    // The canvas's CSS size and its drawing buffer, as the frame found them.
    void SetSizes(double cssWidth, double cssHeight, PixelSize buffer) {
        events_.SetSizes(cssWidth, cssHeight, buffer);
    }
    const CanvasMapping& Canvas() const { return events_.Canvas(); }
    void ReleaseAll() { events_.ReleaseAll(); }

    // Called inside the browser's handler of each event that lets a page start sound (a lift,
    // a click, a key), where such a request is honoured.
    std::function<void()> onUserGesture;

    // Handlers of the browser's callbacks; public so the callbacks need no friendship.
    BrowserEvents& Events() { return events_; }
    const std::string& CanvasSelector() const { return canvasSelector_; }
    void Gesture() {
        if (onUserGesture)
            onUserGesture();
    }

private:
    std::string canvasSelector_;
    BrowserEvents events_;
};

} // namespace engine
