#include "engine/tween/TweenManager.h"

#include "engine/log/Log.h"

#include <algorithm>
#include <utility>

namespace engine {

namespace {
TweenManager* g_current = nullptr;
} // namespace

TweenManager* TweenManager::Current() {
    return g_current;
}
void TweenManager::SetCurrent(TweenManager* manager) {
    g_current = manager;
}

TweenManager::~TweenManager() {
    for (auto* list : {&active_, &pending_})
        for (TweenPtr& t : *list)
            if (t && t->manager_ == this)
                t->manager_ = nullptr;
    if (g_current == this)
        g_current = nullptr;
}

void TweenManager::Add(TweenPtr tween) {
    if (!tween || !tween->IsActive() || tween->parent_ || tween->manager_)
        return;
    tween->manager_ = this;
    pending_.push_back(std::move(tween));
}

void TweenManager::Update(float deltaTime, float unscaledDeltaTime) {
    if (updating_) {
        Log::Error("TweenManager::Update called from inside a tween update; ignored");
        return;
    }
    updating_ = true;
    for (TweenPtr& t : pending_) {
        if (Owns(*t))
            active_.push_back(std::move(t));
        else if (t->manager_ == this)
            t->manager_ = nullptr;
    }
    pending_.clear();
    // By index: callbacks add to pending_, never to active_, so the list holds still.
    for (std::size_t i = 0; i < active_.size(); ++i) {
        Tween& t = *active_[i];
        if (Owns(t))
            t.Step(t.IsUnscaled() ? unscaledDeltaTime : deltaTime);
    }
    Compact(active_);
    updating_ = false;
}

void TweenManager::Compact(std::vector<TweenPtr>& list) {
    std::erase_if(list, [this](const TweenPtr& t) {
        if (Owns(*t))
            return false;
        if (t->manager_ == this)
            t->manager_ = nullptr;
        return true;
    });
}

int TweenManager::KillOf(const Object& target, bool complete) {
    int killed = 0;
    // Sizes taken up front: tweens made by the callbacks this fires are not this call's to end.
    for (auto* list : {&active_, &pending_}) {
        std::size_t n = list->size();
        for (std::size_t i = 0; i < n; ++i) {
            TweenPtr t = (*list)[i];
            if (Owns(*t))
                killed += t->KillOf(target, complete);
        }
    }
    // During an Update the lists are in use; that Update tidies them.
    if (!updating_) {
        Compact(active_);
        Compact(pending_);
    }
    return killed;
}

void TweenManager::KillAll() {
    for (auto* list : {&active_, &pending_}) {
        std::size_t n = list->size();
        for (std::size_t i = 0; i < n; ++i) {
            TweenPtr t = (*list)[i];
            if (Owns(*t))
                t->Kill(false);
        }
    }
    // During an Update the lists are in use; that Update tidies them.
    if (!updating_) {
        Compact(active_);
        Compact(pending_);
    }
}

std::size_t TweenManager::ActiveCount() const {
    std::size_t n = 0;
    for (auto* list : {&active_, &pending_})
        for (const TweenPtr& t : *list)
            if (Owns(*t))
                ++n;
    return n;
}

} // namespace engine
