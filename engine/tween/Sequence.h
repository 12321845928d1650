#pragma once

#include "engine/tween/Tween.h"

#include <cstddef>
#include <vector>

namespace engine {

// Tweens and callbacks laid out on one timeline and played as a single tween. A tween added
// here leaves the manager and is driven by the sequence: its own delay shifts it along the
// timeline, and it reads its start value only when the sequence reaches it. A child's delay
// and duration are read when it is added.
//
// Whatever starts or ends within one update happens in timeline order (ties in the order
// added), so a tween that follows another on the same value starts from where the first
// landed. The default ease is Linear; another ease bends the whole timeline, but never backs
// it up: where a curve turns back (Back, Elastic, Bounce) the children hold instead.
//
// The layout is fixed once the sequence starts; adding after that is refused with a log line,
// as is adding a tween that has started, has ended, already belongs to a sequence, or holds
// this sequence.
class Sequence : public Tween {
public:
    Sequence();
    ~Sequence() override;

    // At the current end of the timeline.
    Sequence& Append(TweenPtr tween);
    // At the start time of the last item appended or joined (0 if there is none).
    Sequence& Join(TweenPtr tween);
    // At `time` seconds from the start of the sequence.
    Sequence& Insert(float time, TweenPtr tween);
    // Empty time at the end.
    Sequence& AppendInterval(float seconds);
    // Empty time at the start: everything already added moves later.
    Sequence& PrependInterval(float seconds);
    Sequence& AppendCallback(Callback fn);
    Sequence& InsertCallback(float time, Callback fn);

    std::size_t ItemCount() const { return items_.size(); }

protected:
    void Apply(float linear, float eased) override;
    void ApplyEnd() override;
    void OnEnded(bool quiet) override;
    int KillInside(const Object& node, bool complete) override;

private:
    struct Item {
        double at = 0;    // where it was placed on the timeline
        double begin = 0; // where it starts: `at` plus the tween's own delay
        double end = 0;
        TweenPtr tween; // or, without one, a callback
        Callback callback;
        bool done = false;
    };

    bool CanChange(const char* what) const;
    bool CanAdd(const TweenPtr& tween, const char* what) const;
    void Place(double at, TweenPtr tween);
    void PlaceCallback(double at, Callback fn);
    void AddItem(Item item);
    // Plays the timeline forward to `position`, stopping at every start and end on the way.
    void Drive(double position);
    void RunItem(Item& item);

    std::vector<Item> items_; // by begin time, ties in the order added
    double end_ = 0;
    double lastStart_ = 0;
    double position_ = 0;
};

} // namespace engine
