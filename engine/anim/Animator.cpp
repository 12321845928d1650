/*
 * Plays keyframed clips on a tree of transforms. AddState resolves the track paths to nodes up
 * front, Play picks a state by name and sets the clock, and OnFrame advances that clock and passes
 * it to Apply, which samples the tracks and writes the nodes. The clock itself stays unwrapped;
 * ClipTime folds or clamps it where a position inside the clip is needed.
 */
#include "engine/anim/Animator.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/math/MathUtil.h"
#include "engine/math/Quat.h"
#include "engine/time/Scheduler.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace engine {

namespace {

// The node at `path` below `from`: names between slashes, each a direct child by exact name.
Transform* FindPath(Transform& from, std::string_view path) {
    Transform* node = &from;
    if (path.empty())
        return node;
    while (node) {
        const std::size_t slash = path.find('/');
        const std::string_view name = path.substr(0, slash);
        // An empty name, as in "a//b" or after a trailing slash, ends the walk with no node.
        node = name.empty() ? nullptr : node->Find(name);
        if (slash == std::string_view::npos)
            break;
        path.remove_prefix(slash + 1);
    }
    return node;
}

// Seconds into the clip that a state played for `time` seconds shows.
double ClipTime(const AnimationClip& clip, double time) {
    if (clip.length <= 0)
        return 0;
    const double length = clip.length;
    if (clip.loop) {
        // With a length of 2, time 5 gives 5 - 2 * 2 = 1.
        const double wrapped = time - std::floor(time / length) * length;
        // Should rounding leave the full length here, it counts as the start of the next round.
        return wrapped >= length ? 0 : wrapped;
    }
    return std::clamp(time, 0.0, length);
}

} // namespace

void Animator::AddState(std::string name, std::shared_ptr<const AnimationClip> clip) {
    if (!clip || name.empty()) {
        Log::Warning("Animator on \"" + Owner().Name() + "\": state \"" + name +
                     "\" needs a name and a clip; not added");
        return;
    }
    State* state = Find(name);
    if (!state) {
        states_.push_back({});
        state = &states_.back();
        state->name = std::move(name);
    }
    state->clip = std::move(clip);
    // Bound tracks point into the clip's own track list, so they must be rebuilt whenever the clip
    // is replaced. Replacing the state that is playing leaves its time as it was.
    Bind(*state);
}

void Animator::Bind(State& state) {
    state.bound.clear();
    std::vector<std::string_view> missing;
    for (const AnimationTrack& track : state.clip->tracks) {
        if (Transform* node = FindPath(GetTransform(), track.path)) {
            // A track without keys samples to a default value, which would overwrite the node's
            // own, so it is not bound.
            if (!track.keys.empty())
                state.bound.push_back({&track, Handle<Transform>(node)});
            continue;
        }
        // One line per missing path, however many of the state's tracks use it.
        if (std::find(missing.begin(), missing.end(), track.path) != missing.end())
            continue;
        missing.push_back(track.path);
        Log::Warning("Animator on \"" + Owner().Name() + "\": state \"" + state.name +
                     "\" finds no node at \"" + track.path + "\"; its track is skipped");
    }
}

bool Animator::HasState(std::string_view name) const {
    return Find(name) != nullptr;
}

void Animator::Play(std::string_view state, int layer, float normalizedTime) {
    if (layer != 0) {
        Log::Warning("Animator on \"" + Owner().Name() + "\": no layer " + std::to_string(layer) +
                     " to play \"" + std::string(state) + "\" on (only layer 0)");
        return;
    }
    const State* found = Find(state);
    if (!found) {
        Log::Warning("Animator on \"" + Owner().Name() + "\": no state \"" + std::string(state) +
                     "\" to play");
        return;
    }
    // Kept by name, not by pointer, because adding a state can move the elements of states_.
    current_ = found->name;
    const float length = found->clip->length;
    // NaN, infinite and negative starts all fall back to 0. A start of 0.5 in a 4-second clip
    // gives 2 seconds.
    const bool usable = std::isfinite(normalizedTime) && normalizedTime > 0 && length > 0;
    time_ = usable ? static_cast<double>(normalizedTime) * length : 0.0;
    // While disabled only the state and its time are recorded; the pose waits for the next
    // OnFrame.
    if (Enabled())
        Apply(*found, time_);
}

float Animator::NormalizedTime() const {
    const State* state = Current();
    if (!state)
        return 0;
    const AnimationClip& clip = *state->clip;
    // Answers before the division below, which a length of 0 would break.
    if (clip.length <= 0)
        return 1;
    return static_cast<float>(ClipTime(clip, time_) / clip.length);
}

bool Animator::IsFinished() const {
    const State* state = Current();
    if (!state)
        return false;
    const AnimationClip& clip = *state->clip;
    // Compares the unwrapped time, so a looping clip with a real length never finishes.
    return clip.length <= 0 || (!clip.loop && time_ >= clip.length);
}

void Animator::OnFrame() {
    const State* state = Current();
    if (!state)
        return;
    const Scheduler* scheduler = Scheduler::Current();
    const float delta = scheduler ? scheduler->GetClock().DeltaTime() : 0.0f;
    const double step = static_cast<double>(delta) * speed;
    // A step that is not finite would spoil the clock for good, so it is dropped. A negative speed
    // plays backwards and stops at 0, for looping clips too.
    if (std::isfinite(step))
        time_ = std::max(0.0, time_ + step);
    Apply(*state, time_);
}

void Animator::Apply(const State& state, double time) {
    // Narrowed to float only after wrapping, so a long-running loop keeps its precision.
    const float t = static_cast<float>(ClipTime(*state.clip, time));
    for (const BoundTrack& bound : state.bound) {
        Transform* node = bound.node.Get();
        // A node that is gone costs only its own track; the others still play.
        if (!node)
            continue;
        const Vec3 value = bound.track->Sample(t);
        switch (bound.track->property) {
        case AnimatedProperty::LocalPosition:
            node->SetLocalPosition(value);
            break;
        case AnimatedProperty::LocalEuler:
            node->SetLocalRotation(Quat::Euler(value));
            break;
        case AnimatedProperty::LocalScale:
            node->SetLocalScale(value);
            break;
        }
    }
}

Animator::State* Animator::Find(std::string_view name) {
    for (State& state : states_)
        if (state.name == name)
            return &state;
    return nullptr;
}

const Animator::State* Animator::Find(std::string_view name) const {
    for (const State& state : states_)
        if (state.name == name)
            return &state;
    return nullptr;
}

const Animator::State* Animator::Current() const {
    return current_.empty() ? nullptr : Find(current_);
}

} // namespace engine
