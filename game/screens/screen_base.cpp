#include "game/screens/screen_base.h"

#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "game/ui/ShowHideExtention.h"
#include "game/util/Helper.h"

#include <algorithm>
#include <string>

namespace game {

void screen_base::OnFirstActive() {
    if (!m_body)
        m_body = Helper::getChildObject(Owner(), "Body", true);
    h = 1000;
    ++m_screens_num;
    m_counted = true;
    // Closed before it ever showed: it is on its way out and must not push the others aside.
    if (!m_sliding_out)
        AddScreen(this);
}

void screen_base::OnDestroyed() {
    UnPause();
    if (m_slide)
        m_slide->Kill(false);
    // Only a screen that was counted gives its count back: one destroyed before its first
    // activation never entered the stack.
    if (m_counted) {
        --m_screens_num;
        m_counted = false;
    }
    Remove(this);
}

void screen_base::AddScreen(screen_base* scr) {
    if (!scr)
        return;
    Remove(nullptr); // entries whose screens are gone
    screen_base* top = GetTopScreen();
    if (scr->b_save_prev || (top && top->b_vip)) {
        if (top && !top->b_full_screen)
            top->AnimateHide();
        m_screens.emplace_back(scr);
        return;
    }
    while ((top = GetTopScreen()) != nullptr) {
        if (top->b_vip || top->b_full_screen)
            break;
        top->AnimateDisappear(true);
        // Delete may already have taken it off; only pop what is still the top.
        if (GetTopScreen() == top)
            m_screens.pop_back();
    }
    m_screens.emplace_back(scr);
}

void screen_base::DeleteScreen(screen_base* scr) {
    Remove(scr);
    screen_base* top = GetTopScreen();
    if (!top || top->b_full_screen)
        return;
    top->AnimateShow();
}

screen_base* screen_base::GetTopScreen() {
    while (!m_screens.empty() && !m_screens.back())
        m_screens.pop_back();
    return m_screens.empty() ? nullptr : m_screens.back().Get();
}

int screen_base::GetScreenId(const screen_base* screen) {
    if (!screen)
        return -1;
    for (std::size_t i = 0; i < m_screens.size(); ++i)
        if (m_screens[i].Get() == screen)
            return static_cast<int>(i);
    return -1;
}

void screen_base::Remove(const screen_base* scr) {
    std::erase_if(m_screens,
                  [scr](const engine::Handle<screen_base>& s) { return !s || s.Get() == scr; });
}

void screen_base::CallResourcesArrivedCallback() {
    WhateverType fn = m_resources_arrived_callback;
    if (fn)
        fn();
}

void screen_base::SetResourcesArrivedCallback(WhateverType callback) {
    m_resources_arrived_callback = std::move(callback);
}

void screen_base::Close() {
    if (!b_pause)
        AnimateDisappear(false);
}

void screen_base::AnimateAppear() {
    if (m_sliding_out)
        return; // replacing the slide out would keep the screen for good
    b_pause = true;
    ShowHideExtention::AnimateHide(&Owner(), true);
    ShowHideExtention::AnimateShow(&Owner(), false);
    pos1 = m_start_pos - engine::Vec3{h, 0, 0};
    pos2 = m_start_pos;
    if (!m_body) {
        // Nothing to slide: open at once rather than stay busy for good.
        Appeared();
        return;
    }
    Slide(&screen_base::Appeared);
}

bool screen_base::AnimateDisappear(bool forced) {
    if (m_sliding_out)
        return true; // already on its way out
    if (!m_body || b_hided) {
        Delete();
        return true;
    }
    b_pause = true;
    m_sliding_out = true;
    ShowHideExtention::AnimateHide(&Owner(), false);
    pos1 = m_start_pos;
    pos2 = m_start_pos + engine::Vec3{h, 0, 0};
    Slide(&screen_base::Delete);
    // One that never entered the stack (closed before its first activation) leaves it alone.
    if (!forced && GetScreenId(this) >= 0)
        DeleteScreen(this);
    return true;
}

void screen_base::AnimateShow() {
    SetActive();
    pos1 = m_start_pos - engine::Vec3{h, 0, 0};
    pos2 = m_start_pos;
    if (!m_body) {
        Appeared();
        return;
    }
    Slide(&screen_base::Appeared);
}

void screen_base::AnimateHide() {
    if (!m_body) {
        Delete();
        return;
    }
    b_pause = true;
    pos1 = m_start_pos;
    pos2 = m_start_pos + engine::Vec3{h, 0, 0};
    Slide(&screen_base::SetDeactive);
}

void screen_base::Hide() {
    // A slide still running would carry the body back into sight; let it finish first.
    if (m_slide)
        m_slide->Kill(true);
    if (engine::SceneObject* body = m_body.Get())
        body->GetTransform().SetLocalPosition(m_start_pos + engine::Vec3{0, 2 * h, 0});
    b_hided = true;
}

void screen_base::Appeared() {
    b_pause = false;
    b_appeared = true;
}

void screen_base::Delete() {
    if (m_delete_started)
        return; // the callback runs once per screen
    m_delete_started = true;
    engine::Scene& scene = GetScene();
    engine::SceneObject* body = m_body.Get();
    engine::Canvas* canvas = body ? body->GetComponentInParent<engine::Canvas>()
                                  : Owner().GetComponent<engine::Canvas>();
    if (canvas)
        scene.Destroy(&canvas->Owner());
    if (Owner().IsAlive())
        scene.Destroy(&Owner());
    CallCallback();
    b_deleted = true;
}

void screen_base::WarnIfMissing(bool present, std::string_view screen, std::string_view field,
                                std::string_view consequence) const {
    if (present)
        return;
    engine::Log::Warning(std::string(screen) + " on \"" + Owner().Name() + "\" has no " +
                         std::string(field) + "; " + std::string(consequence));
}

void screen_base::SetActive() {
    Owner().SetActive(true);
}

void screen_base::SetDeactive() {
    Owner().SetActive(false);
}

void screen_base::Slide(void (screen_base::*done)()) {
    engine::SceneObject* body = m_body.Get();
    if (!body)
        return;
    if (m_slide)
        m_slide->Kill(false);
    engine::Transform& t = body->GetTransform();
    t.SetLocalPosition(pos1);
    m_slide = engine::tweens::LocalMove(t, pos2, m_animation_time);
    m_slide->SetEase(engine::Ease::OutQuad);
    m_slide->SetTarget(*this);
    engine::Handle<screen_base> self = this;
    m_slide->OnComplete([self, done] {
        if (screen_base* s = self.Get())
            (s->*done)();
    });
}

} // namespace game
