#include "engine/rope/RopeSystem.h"

#include "engine/core/SceneObject.h"
#include "engine/rope/Rope.h"
#include "engine/rope/RopeChain.h"
#include "engine/time/Clock.h"

#include <algorithm>
#include <vector>

namespace engine {

namespace {

// Members in the order they were added. A member removed while the list is being walked
// leaves an empty slot, dropped once the walk is over, so the walk never loses its place.
template <class T> class Roster {
public:
    void Add(T& item) {
        if (std::find(items_.begin(), items_.end(), &item) == items_.end())
            items_.push_back(&item);
    }

    void Remove(T& item) {
        auto it = std::find(items_.begin(), items_.end(), &item);
        if (it == items_.end())
            return;
        if (walking_ > 0) {
            *it = nullptr;
            holes_ = true;
        } else {
            items_.erase(it);
        }
    }

    // Calls visit(member) for the members there when the walk starts and still there.
    template <class F> void Walk(F&& visit) {
        struct Depth {
            Roster& roster;
            explicit Depth(Roster& r) : roster(r) { ++roster.walking_; }
            ~Depth() {
                if (--roster.walking_ == 0 && roster.holes_) {
                    std::erase(roster.items_, nullptr);
                    roster.holes_ = false;
                }
            }
            Depth(const Depth&) = delete;
            Depth& operator=(const Depth&) = delete;
        } depth(*this);
        const std::size_t count = items_.size();
        for (std::size_t i = 0; i < count; ++i)
            if (T* item = items_[i])
                visit(*item);
    }

private:
    std::vector<T*> items_;
    int walking_ = 0;
    bool holes_ = false;
};

// Never destroyed: components may still unregister while statics are torn down at exit.
Roster<Rope>& Ropes() {
    static auto* ropes = new Roster<Rope>();
    return *ropes;
}
Roster<RopeChain>& Chains() {
    static auto* chains = new Roster<RopeChain>();
    return *chains;
}

} // namespace

void RopeSystem::Register(Rope& rope) {
    Ropes().Add(rope);
}
void RopeSystem::Unregister(Rope& rope) {
    Ropes().Remove(rope);
}
void RopeSystem::Register(RopeChain& chain) {
    Chains().Add(chain);
}
void RopeSystem::Unregister(RopeChain& chain) {
    Chains().Remove(chain);
}

void RopeSystem::Step(Scene& scene, const Clock& clock) {
    const float deltaTime = clock.DeltaTime();
    Ropes().Walk([&](Rope& rope) {
        if (&rope.GetScene() == &scene)
            rope.Simulate(deltaTime);
    });
    // Link hooks run from here may disable or destroy ropes and chains, this one included.
    Chains().Walk([&](RopeChain& chain) {
        if (&chain.GetScene() == &scene)
            chain.Place();
    });
}

} // namespace engine
