#pragma once

#include "engine/anim/AnimationClip.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Transform;

// Plays named states, each one clip, on the nodes below its object. One state plays at a time
// (layer 0 is the only layer); playing a state cuts the one before, and playing the state that
// already plays restarts it. A state advances by the game's delta time (times `speed`) in the
// per-frame updates and writes its tracks' values onto their nodes. Switched off (SetEnabled
// false), it writes nothing: the pose stays where it was, so a ragdoll can take over; switched
// on again, the current state goes on from where it stopped.
class Animator : public Component {
public:
    float speed = 1;

    // Adds or replaces a state; its tracks find their nodes at once (a path that finds no node
    // is skipped and logged once as a warning naming the state and the path).
    void AddState(std::string name, std::shared_ptr<const AnimationClip> clip);
    bool HasState(std::string_view name) const;

    // Plays `state` from `normalizedTime` (0 = its start, 1 = its end), writing its first pose at
    // once. An unknown state logs a warning naming the state and the object and changes nothing.
    // `layer` other than 0 is refused the same way.
    void Play(std::string_view state, int layer = 0, float normalizedTime = 0);

    // The state playing, "" before any.
    const std::string& CurrentState() const { return current_; }
    // Seconds played in the current state (not wrapped).
    float StateTime() const { return static_cast<float>(time_); }
    // Time in the current state over its length, wrapped for a looping clip, held at 1 after a
    // one-shot clip has ended.
    float NormalizedTime() const;
    // A one-shot state that has played to its end (a clip of no length, looping or not, ends at
    // once).
    bool IsFinished() const;

protected:
    void OnFrame() override;

private:
    struct BoundTrack {
        const AnimationTrack* track = nullptr;
        Handle<Transform> node;
    };
    struct State {
        std::string name;
        std::shared_ptr<const AnimationClip> clip;
        std::vector<BoundTrack> bound;
    };
    void Bind(State& state);
    // Writes the pose of `state` at `time` seconds (wrapped or held as its clip says).
    void Apply(const State& state, double time);
    State* Find(std::string_view name);
    const State* Find(std::string_view name) const;
    const State* Current() const;

    std::vector<State> states_;
    std::string current_;
    // Double, so a state looping for hours still advances by whole frames.
    double time_ = 0;
};

} // namespace engine
