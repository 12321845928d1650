/*
 * Keeps tweens in two lists: Add puts one in pending_, and Update moves it to active_ before
 * stepping it. An entry counts only while Owns holds, that is, while the tween's manager_ points
 * here and the tween is active. Update, KillOf and KillAll can run callbacks that call back into
 * the manager, so each holds a BusyScope, and ended entries are erased only when the outermost
 * scope closes.
 */
#include "engine/tween/TweenManager.h"

#include "engine/log/Log.h"

#include <algorithm>
#include <exception>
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
    // Callers may still hold these tweens, so their back pointers are cleared before the manager's
    // memory goes.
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

// Marks the manager busy for one call; the outermost call, on its way out (even by an
// exception), drops the ended tweens.
class TweenManager::BusyScope {
public:
    explicit BusyScope(TweenManager& manager) : manager_(manager) { ++manager_.busy_; }
    ~BusyScope() {
        // A KillAll made from a callback during Update takes busy_ from 1 to 2 and back to 1, so
        // nothing is erased under Update's loop.
        if (--manager_.busy_ == 0) {
            manager_.Compact(manager_.active_);
            manager_.Compact(manager_.pending_);
        }
    }
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;

private:
    TweenManager& manager_;
};

void TweenManager::Update(float deltaTime, float unscaledDeltaTime) {
    if (busy_ > 0) {
        Log::Error("TweenManager::Update called while the manager is busy (from a tween "
                   "callback); ignored");
        return;
    }
    BusyScope busy(*this);
    // A tween that ended while waiting is not moved over. Moved entries leave empty pointers
    // behind, which the clear below discards.
    for (TweenPtr& t : pending_) {
        if (Owns(*t))
            active_.push_back(std::move(t));
        else if (t->manager_ == this)
            t->manager_ = nullptr;
    }
    pending_.clear();
    // By index: callbacks add to pending_, never to active_, so the list holds still.
    for (std::size_t i = 0; i < active_.size(); ++i) {
        // The reference stays valid through the step, because active_ neither grows nor shrinks
        // while the manager is busy.
        Tween& t = *active_[i];
        if (!Owns(t))
            continue;
        try {
            t.Step(t.IsUnscaled() ? unscaledDeltaTime : deltaTime);
        } catch (...) {
            // Tweens catch their own callbacks and accessors; this is a tween type that failed.
            Log::Exception(std::current_exception());
            // Stopping can throw as well; the inner try keeps the remaining tweens stepping this
            // frame.
            try {
                if (t.IsActive())
                    t.StopQuietly();
            } catch (...) {
                Log::Exception(std::current_exception());
            }
        }
    }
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
    BusyScope busy(*this);
    // Both sizes taken first: tweens made by the callbacks this fires are not this call's to end.
    const std::size_t counts[] = {active_.size(), pending_.size()};
    std::vector<TweenPtr>* lists[] = {&active_, &pending_};
    int killed = 0;
    for (int l = 0; l < 2; ++l)
        for (std::size_t i = 0; i < counts[l]; ++i) {
            // A copy, not a reference: a callback may Add a tween, and the growth of pending_ can
            // move its elements in memory.
            TweenPtr t = (*lists[l])[i];
            if (Owns(*t))
                killed += t->KillOf(target, complete);
        }
    return killed;
}

void TweenManager::KillAll() {
    BusyScope busy(*this);
    const std::size_t counts[] = {active_.size(), pending_.size()};
    std::vector<TweenPtr>* lists[] = {&active_, &pending_};
    for (int l = 0; l < 2; ++l)
        for (std::size_t i = 0; i < counts[l]; ++i) {
            TweenPtr t = (*lists[l])[i];
            if (Owns(*t))
                t->Kill(false);
        }
}

std::size_t TweenManager::ActiveCount() const {
    // The list sizes would count too much during a busy call, when ended tweens are still in
    // place.
    std::size_t n = 0;
    for (auto* list : {&active_, &pending_})
        for (const TweenPtr& t : *list)
            if (Owns(*t))
                ++n;
    return n;
}

} // namespace engine
