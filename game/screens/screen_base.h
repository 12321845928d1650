#pragma once

#include "engine/core/Handle.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Vec3.h"
#include "game/util/CallbackExtention.h"

#include <functional>
#include <memory>
#include <string_view>
#include <vector>

namespace engine {
class Tween;
}

namespace game {

// Base of every interface screen. Keeps the process-wide stack of open screens, decides what
// a new screen does to the ones already open, slides the body in and out, and on the way out
// destroys the screen and runs its on-close callback.
class screen_base : public CallbackExtention {
public:
    engine::Vec3 pos1;             // start of the current slide (body local position)
    engine::Vec3 pos2;             // end of the current slide
    engine::Vec3 m_start_pos{};    // the body's rest position
    float h = 1000;                // slide distance, body local units
    float m_animation_time = 0.5f; // seconds, every slide
    WhateverType m_resources_arrived_callback;
    // Designer value: the part that slides. None: the first "Body" below the screen.
    engine::Handle<engine::SceneObject> m_body;

    // Set by code.
    bool b_save_prev = false;   // keep the screen below, hidden, instead of closing it
    bool b_vip = false;         // newer screens hide this one instead of closing it
    bool b_full_screen = false; // newer screens neither close nor hide it
    bool b_pause = false;       // busy with a slide: Close is ignored
    bool b_deleted = false;
    bool b_hided = false; // moved out of sight by Hide: leaves without a slide
    bool b_appeared = false;

    // Screens that have become active and are not yet destroyed.
    static inline int m_screens_num = 0;
    // Open screens, bottom first. Entries leave when their screen is destroyed.
    static inline std::vector<engine::Handle<screen_base>> m_screens;

    // Pushes `scr`, closing or hiding the screens on top as the stacking rules say.
    static void AddScreen(screen_base* scr);
    // Removes `scr` and slides the new top back in (unless it covers the whole screen).
    static void DeleteScreen(screen_base* scr);
    static screen_base* GetTopScreen();
    // Index from the bottom (0), or -1 when `screen` is not in the stack.
    static int GetScreenId(const screen_base* screen);
    template <class T> static bool IfScreenOpened() {
        for (const engine::Handle<screen_base>& s : m_screens)
            if (dynamic_cast<T*>(s.Get()))
                return true;
        return false;
    }

    virtual void CallResourcesArrivedCallback();
    // Asks the screen to leave; ignored while a slide runs.
    virtual void Close();
    // Slides in from the left, then Appeared.
    void AnimateAppear();
    // Slides out to the right, then Delete; without `forced` it leaves the stack at once.
    virtual bool AnimateDisappear(bool forced);
    // Reactivates the screen and slides it back in from the left, then Appeared.
    void AnimateShow();
    // Slides out to the right and deactivates the screen; it stays in the stack.
    virtual void AnimateHide();
    // Moves the body out of sight at once; the screen then leaves without a slide.
    void Hide();
    virtual void Appeared();
    // Destroys the screen (its canvas with it) and runs the on-close callback, once.
    virtual void Delete();

    void SetActive();
    void SetDeactive();
    void SetResourcesArrivedCallback(WhateverType callback);

    void Pause() {}
    void UnPause() {}
    void Empty() {}

protected:
    // The base step: finds the body, counts the screen and pushes it. Concrete screens call it
    // first, then appear.
    void OnFirstActive() override;
    void OnDestroyed() override;
    // A designer reference the screen cannot do without: when it is missing, says which one
    // and what the player loses, instead of leaving a screen that silently cannot be used.
    void WarnIfMissing(bool present, std::string_view screen, std::string_view field,
                       std::string_view consequence) const;

private:
    // Puts the body at pos1 and slides it to pos2, replacing a slide still running; `done`
    // runs when it completes.
    void Slide(void (screen_base::*done)());
    static void Remove(const screen_base* scr);

    std::shared_ptr<engine::Tween> m_slide;
    bool m_counted = false;
    bool m_delete_started = false;
    bool m_sliding_out = false; // the slide out has begun: the screen is leaving for good
};

} // namespace game
