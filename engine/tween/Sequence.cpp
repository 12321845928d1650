/*
 * Builds a timeline of tweens and callbacks, then plays it as one tween. The adding methods pass a
 * check, compute a position and end in AddItem, which keeps the items sorted and the duration
 * equal to the timeline's end. During play the base class calls Apply or ApplyEnd, both of which
 * hand a position to Drive; Drive steps from boundary to boundary and RunItem advances each child.
 * Children point back to the sequence through parent_, and their liveness checks and layout lock
 * depend on that pointer.
 */
#include "engine/tween/Sequence.h"

#include "engine/log/Log.h"

#include <algorithm>
#include <string>
#include <utility>

namespace engine {

namespace {

// NaN fails the comparison too, so it counts as zero just as negatives do.
double Seconds(float s) {
    return s > 0.0f ? static_cast<double>(s) : 0.0;
}

} // namespace

Sequence::Sequence() : Tween(0.0f, Ease::Linear) {}

// Others may still hold a child through its shared pointer, and TargetsAlive walks parent_, so the
// back pointer must not outlive the sequence.
Sequence::~Sequence() {
    for (Item& item : items_)
        if (item.tween)
            item.tween->parent_ = nullptr;
}

Sequence& Sequence::Append(TweenPtr tween) {
    if (CanAdd(tween, "Append")) {
        // Taken before Place moves end_. After appending 2 s and then 1 s, lastStart_ is 2, so a
        // Join starts alongside the second tween.
        lastStart_ = end_;
        Place(end_, std::move(tween));
    }
    return *this;
}

Sequence& Sequence::Join(TweenPtr tween) {
    if (CanAdd(tween, "Join"))
        Place(lastStart_, std::move(tween));
    return *this;
}

Sequence& Sequence::Insert(float time, TweenPtr tween) {
    if (CanAdd(tween, "Insert"))
        Place(Seconds(time), std::move(tween));
    return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
    if (CanChange("AppendInterval")) {
        end_ += Seconds(seconds);
        SetDuration(end_);
    }
    return *this;
}

Sequence& Sequence::PrependInterval(float seconds) {
    if (!CanChange("PrependInterval"))
        return *this;
    double shift = Seconds(seconds);
    // Everything moves by the same amount, so the sort order holds and no item needs to be
    // reinserted.
    for (Item& item : items_) {
        item.at += shift;
        item.begin += shift;
        item.end += shift;
    }
    end_ += shift;
    lastStart_ += shift;
    SetDuration(end_);
    return *this;
}

Sequence& Sequence::AppendCallback(Callback fn) {
    if (CanChange("AppendCallback")) {
        lastStart_ = end_;
        PlaceCallback(end_, std::move(fn));
    }
    return *this;
}

Sequence& Sequence::InsertCallback(float time, Callback fn) {
    if (CanChange("InsertCallback"))
        PlaceCallback(Seconds(time), std::move(fn));
    return *this;
}

bool Sequence::CanChange(const char* what) const {
    if (!IsActive()) {
        Log::Error(std::string("Sequence::") + what + " refused: the sequence has ended");
        return false;
    }
    if (!MayChangeLayout()) {
        Log::Error(std::string("Sequence::") + what +
                   " refused: the sequence has started or sits inside another sequence");
        return false;
    }
    return true;
}

bool Sequence::CanAdd(const TweenPtr& tween, const char* what) const {
    if (!CanChange(what))
        return false;
    auto refuse = [&](const char* why) {
        Log::Error(std::string("Sequence::") + what + " refused: " + why);
        return false;
    };
    if (!tween)
        return refuse("no tween given");
    for (const Tween* t = this; t; t = t->parent_)
        if (t == tween.get())
            return refuse("a sequence cannot hold itself");
    if (!tween->IsActive())
        return refuse("the tween has ended");
    if (tween->IsStarted())
        return refuse("the tween has already started");
    if (tween->parent_)
        return refuse("the tween already belongs to a sequence");
    return true;
}

// A tween with delay 0.5 and duration 1 placed at 2 begins at 2.5 and ends at 3.5. Setting parent_
// also freezes the child's delay, and its layout if it is a sequence, so these stored times stay
// correct.
void Sequence::Place(double at, TweenPtr tween) {
    // From now on the sequence drives it; the manager lets go of it on its next update.
    tween->parent_ = this;
    tween->manager_ = nullptr;
    Item item;
    item.at = at;
    item.begin = at + tween->delay_;
    item.end = item.begin + tween->duration_;
    item.tween = std::move(tween);
    AddItem(std::move(item));
}

void Sequence::PlaceCallback(double at, Callback fn) {
    Item item;
    item.at = at;
    item.begin = at;
    item.end = at;
    item.callback = std::move(fn);
    AddItem(std::move(item));
}

void Sequence::AddItem(Item item) {
    end_ = std::max(end_, item.end);
    SetDuration(end_);
    // upper_bound lands after items with an equal begin, which keeps ties in the order added.
    auto pos = std::upper_bound(items_.begin(), items_.end(), item.begin,
                                [](double begin, const Item& i) { return begin < i.begin; });
    items_.insert(pos, std::move(item));
}

void Sequence::Apply(float linear, float eased) {
    (void)linear;
    // With Linear the double clock is used directly, avoiding a trip through float. Other curves
    // may leave 0 to 1, hence the clamp.
    double position = GetEase() == Ease::Linear
                          ? elapsed_
                          : std::clamp(duration_ * static_cast<double>(eased), 0.0, duration_);
    Drive(position);
}

void Sequence::ApplyEnd() {
    Drive(end_);
}

void Sequence::Drive(double position) {
    // Never goes back, so a curve that dips makes the children wait.
    position = std::max(position, position_);
    // An item may end the sequence or destroy its target; then the rest is skipped.
    auto playing = [this] { return IsActive() && TargetsAlive(); };
    // Say A spans 0 to 1, B spans 1 to 2, and an update goes from 0.9 to 1.5. The first pass stops
    // at 1, where A lands and B captures its start; the second takes B to 1.5. Only boundaries
    // strictly after position_ count as stops, so each pass moves on or ends the loop.
    while (playing()) {
        // Step to the nearest start or end before `position`, so everything in between happens
        // in timeline order.
        double next = position;
        for (const Item& item : items_) {
            if (item.done)
                continue;
            if (item.begin > position_ && item.begin < next)
                next = item.begin;
            if (item.tween && item.end > position_ && item.end < next)
                next = item.end;
        }
        position_ = next;
        for (std::size_t i = 0; i < items_.size() && playing(); ++i)
            if (!items_[i].done && items_[i].begin <= position_)
                RunItem(items_[i]);
        if (position_ >= position)
            break;
    }
    if (IsActive() && !TargetsAlive())
        StopQuietly();
}

void Sequence::RunItem(Item& item) {
    if (!item.tween) {
        // Marked done and moved out before the call: the callback may kill the sequence, and
        // OnEnded then clears item.callback while the function is still running.
        item.done = true;
        Callback fn = std::move(item.callback);
        item.callback = nullptr;
        Call(fn);
        return;
    }
    TweenPtr tween = item.tween; // keeps it alive should a callback drop the sequence
    // Rounding may put `position_ - at` a hair off the tween's own delay or end; the timeline
    // position decides.
    double local = std::max(position_ - item.at, tween->delay_);
    // False means the child has ended, whether it landed or was killed by someone else.
    if (!tween->AdvanceTo(local, position_ >= item.end))
        item.done = true;
}

// Passes the ending on to children that are still active, including ones not yet reached.
// Kill(false) lets their OnKill fire; a quiet stop does not. The local pointer keeps each child
// alive through its own callbacks.
void Sequence::OnEnded(bool quiet) {
    for (std::size_t i = 0; i < items_.size(); ++i) {
        items_[i].callback = nullptr;
        TweenPtr tween = items_[i].tween;
        if (!tween || !tween->IsActive())
            continue;
        if (quiet)
            tween->StopQuietly();
        else
            tween->Kill(false);
    }
}

int Sequence::KillInside(const Object& node, bool complete) {
    int killed = 0;
    // A killed child's callback may end this sequence, so IsActive is checked before each item.
    // Killed children keep their place, and the timeline does not get shorter.
    for (std::size_t i = 0; i < items_.size() && IsActive(); ++i)
        if (TweenPtr tween = items_[i].tween)
            killed += tween->KillOf(node, complete);
    return killed;
}

} // namespace engine
