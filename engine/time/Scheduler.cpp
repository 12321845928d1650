/*
 * Runs coroutines and delayed callbacks against a Clock. Start runs a routine to its first
 * co_await, whose awaiter calls Suspend to queue a wait; Update later takes out the due entries,
 * and Resume runs the routine on to its next wait. A routine's queue entry counts only while
 * waitSeq still equals its seq, and a delayed call's only while its id is in calls_. Stopping and
 * cancelling therefore leave the queues alone and count the leftovers in stale_, which
 * MaybeCompact sweeps out in bulk.
 */
#include "engine/time/Scheduler.h"

#include "engine/log/Log.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <utility>

namespace engine {

namespace {

Scheduler* g_current = nullptr;

// An empty token means "no owner to watch"; an expired one means "the owner is gone".
bool HasToken(const std::weak_ptr<void>& token) {
    // expired() is true for both kinds, so ownership is compared instead: neither side orders
    // before the other only when the token is empty as well.
    const std::weak_ptr<void> none;
    return token.owner_before(none) || none.owner_before(token);
}

std::int64_t SecondsToNs(double seconds) {
    // Written as a negation so that NaN also gives 0.
    if (!(seconds > 0))
        return 0;
    // Far enough to never come, near enough to add to any clock reading without overflow.
    constexpr double kFar = 4e18;
    const double ns = seconds * static_cast<double>(Clock::kNsPerSecond);
    return ns >= kFar ? static_cast<std::int64_t>(kFar) : std::llround(ns);
}

template <class Map, class Key, class Value> void EraseIndex(Map& index, Key key, Value value) {
    auto [it, end] = index.equal_range(key);
    for (; it != end; ++it) {
        if (it->second == value) {
            index.erase(it);
            return;
        }
    }
}

} // namespace

Scheduler::Scheduler(const Clock& clock) : clock_(clock) {}

Scheduler::~Scheduler() {
    closing_ = true;
    // closing_ makes Start, CallLater and AtRealTime refuse, so frame destructors cannot add work
    // here. They may still stop other routines, so each round asks for begin() again.
    while (!routines_.empty())
        Destroy(routines_.begin());
    // Callbacks may hold things whose destructors call back in: move them out first.
    auto calls = std::move(calls_);
    auto real = std::move(realHeap_);
    auto realPending = std::move(realPending_);
    calls_.clear();
    callsByOwner_.clear();
    if (g_current == this)
        g_current = nullptr;
}

Scheduler* Scheduler::Current() {
    return g_current;
}

void Scheduler::SetCurrent(Scheduler* scheduler) {
    g_current = scheduler;
}

RoutineId Scheduler::Start(Routine routine, const void* owner, std::weak_ptr<void> ownerAlive) {
    if (!routine.Valid() || closing_)
        return 0;
    const bool tracks = HasToken(ownerAlive);
    if (tracks && ownerAlive.expired())
        return 0;
    const RoutineId id = nextId_++;
    RoutineEntry entry;
    entry.owner = owner;
    entry.ownerAlive = std::move(ownerAlive);
    entry.tracksOwner = tracks;
    auto [it, inserted] = routines_.emplace(id, std::move(entry));
    routinesByOwner_.emplace(owner, id);
    Routine::Handle h = routine.Release();
    // Set before Run, because the first co_await copies both into its awaiter. The routine may
    // also finish inside Run, so the id returned can already be unknown.
    h.promise().scheduler_ = this;
    h.promise().id_ = id;
    it->second.handle = h;
    Run(it->second, id);
    return id;
}

void Scheduler::Run(RoutineEntry& entry, RoutineId id) {
    // Entries are nodes: the reference stays valid while others come and go, and a running
    // entry is never erased (Stop only marks it).
    entry.running = true;
    Routine::Handle h = entry.handle;
    h.resume();
    entry.running = false;
    if (!h.done() && !entry.stopRequested)
        return;
    // The exception is held by the promise, inside the frame, so it is copied before Destroy frees
    // that. The entry is looked up afresh because a Start made by the routine may rehash the map,
    // which invalidates iterators but not references.
    std::exception_ptr error = h.done() ? h.promise().error_ : nullptr;
    Destroy(routines_.find(id));
    if (error)
        Log::Exception(error);
}

void Scheduler::Suspend(RoutineId id, detail::RoutineWaitKind kind, double seconds) {
    auto it = routines_.find(id);
    if (it == routines_.end() || it->second.stopRequested)
        return; // stopped from inside: it ends at this wait
    const std::uint64_t seq = nextSeq_++;
    // Ties the routine to this one queue entry. At game time 10 a wait of 2.5 is due at 12.5;
    // negative and NaN waits count as 0.
    it->second.waitSeq = seq;
    switch (kind) {
    case detail::RoutineWaitKind::NextFrame:
        frameWaits_.push_back({clock_.FrameCount(), seq, id});
        break;
    case detail::RoutineWaitKind::GameTime:
        PushGame({clock_.GameTime() + (seconds > 0 ? seconds : 0), seq, id, 0});
        break;
    case detail::RoutineWaitKind::RealTime:
        PushReal({clock_.RealTimeNs() + SecondsToNs(seconds), seq, id, {}});
        break;
    }
}

void Scheduler::Resume(RoutineId id, std::uint64_t seq) {
    auto it = routines_.find(id);
    if (it == routines_.end() || it->second.waitSeq != seq) {
        if (stale_ > 0)
            --stale_;
        return;
    }
    RoutineEntry& entry = it->second;
    // This entry has left its queue, so Destroy must not count it as stale.
    entry.waitSeq = 0;
    if (entry.tracksOwner && entry.ownerAlive.expired()) {
        Destroy(it);
        return;
    }
    Run(entry, id);
}

void Scheduler::Destroy(RoutineMap::iterator it) {
    const RoutineId id = it->first;
    // Taken out of both maps before the frame goes, so code run by its destructors no longer finds
    // the id. A nonzero waitSeq means one queue entry stays behind.
    RoutineEntry entry = std::move(it->second);
    routines_.erase(it);
    EraseIndex(routinesByOwner_, entry.owner, id);
    if (entry.waitSeq != 0)
        ++stale_;
    // Last: the frame's destructors may start or stop routines.
    entry.handle.destroy();
}

void Scheduler::Stop(RoutineId id) {
    auto it = routines_.find(id);
    if (it == routines_.end())
        return;
    // A frame that is executing cannot be destroyed; Run does it once control comes back.
    if (it->second.running) {
        it->second.stopRequested = true;
        return;
    }
    Destroy(it);
    MaybeCompact();
}

void Scheduler::StopAllOf(const void* owner) {
    auto [it, end] = routinesByOwner_.equal_range(owner);
    if (it == end)
        return;
    // Copied because Stop erases from the index being walked, and a frame's destructors may stop
    // others; Stop ignores ids that have gone meanwhile. Routines started without an owner share
    // the null key.
    std::vector<RoutineId> ids;
    for (; it != end; ++it)
        ids.push_back(it->second);
    std::sort(ids.begin(), ids.end()); // in start order
    for (RoutineId id : ids)
        Stop(id);
}

bool Scheduler::IsRunning(RoutineId id) const {
    auto it = routines_.find(id);
    return it != routines_.end() && !it->second.stopRequested;
}

void Scheduler::CallLater(const void* owner, std::weak_ptr<void> ownerAlive, std::string name,
                          double seconds, std::function<void()> fn) {
    if (!fn || closing_)
        return;
    const bool tracks = HasToken(ownerAlive);
    if (tracks && ownerAlive.expired())
        return;
    const std::uint64_t id = nextId_++;
    calls_.emplace(id, Call{owner, std::move(ownerAlive), tracks, std::move(name), std::move(fn)});
    callsByOwner_.emplace(owner, id);
    PushGame({clock_.GameTime() + (seconds > 0 ? seconds : 0), nextSeq_++, 0, id});
}

void Scheduler::CancelCalls(const void* owner, std::string_view name) {
    std::vector<Call> dropped; // destroyed last: their captures may call back in
    auto [it, end] = callsByOwner_.equal_range(owner);
    while (it != end) {
        auto call = calls_.find(it->second);
        if (call != calls_.end() && (name.empty() || call->second.name == name)) {
            dropped.push_back(std::move(call->second));
            calls_.erase(call);
            it = callsByOwner_.erase(it);
            // The heap entry stays until FireCall finds no call under its id, or until a sweep.
            ++stale_;
        } else {
            ++it;
        }
    }
    if (!dropped.empty())
        MaybeCompact();
}

bool Scheduler::IsCallPending(const void* owner, std::string_view name) const {
    auto [it, end] = callsByOwner_.equal_range(owner);
    for (; it != end; ++it) {
        auto call = calls_.find(it->second);
        if (call == calls_.end())
            continue;
        const Call& c = call->second;
        // A dead owner's address may belong to a new object by now.
        if (c.tracksOwner && c.ownerAlive.expired())
            continue;
        if (name.empty() || c.name == name)
            return true;
    }
    return false;
}

void Scheduler::AtRealTime(std::int64_t dueNs, std::function<void()> fn) {
    if (!fn || closing_)
        return;
    // dueNs is a clock reading, not a delay; one already past runs in the next Update. No id or
    // owner is kept, so it cannot be cancelled.
    PushReal({dueNs, nextSeq_++, 0, std::move(fn)});
}

void Scheduler::FireCall(std::uint64_t callId) {
    auto it = calls_.find(callId);
    if (it == calls_.end()) {
        if (stale_ > 0)
            --stale_;
        return;
    }
    // Moved out and unlinked first, so fn may queue or cancel calls, even under its own name,
    // without touching the function that is running.
    Call call = std::move(it->second);
    calls_.erase(it);
    EraseIndex(callsByOwner_, call.owner, callId);
    if (call.tracksOwner && call.ownerAlive.expired())
        return;
    Invoke(call.fn);
}

void Scheduler::Invoke(const std::function<void()>& fn) {
    try {
        fn();
    } catch (...) {
        Log::Exception(std::current_exception());
    }
}

void Scheduler::PushGame(GameWait wait) {
    // Pushed straight into the heap, a zero wait made by a resumed routine would be due at once,
    // and the loop in Update might never end.
    if (inUpdate_) {
        gamePending_.push_back(wait);
        return;
    }
    gameHeap_.push_back(wait);
    std::push_heap(gameHeap_.begin(), gameHeap_.end(), LaterGame{});
}

void Scheduler::PushReal(RealWait wait) {
    if (inUpdate_) {
        realPending_.push_back(std::move(wait));
        return;
    }
    realHeap_.push_back(std::move(wait));
    std::push_heap(realHeap_.begin(), realHeap_.end(), LaterReal{});
}

void Scheduler::MergePending() {
    for (const GameWait& w : gamePending_) {
        gameHeap_.push_back(w);
        std::push_heap(gameHeap_.begin(), gameHeap_.end(), LaterGame{});
    }
    gamePending_.clear();
    for (RealWait& w : realPending_) {
        realHeap_.push_back(std::move(w));
        std::push_heap(realHeap_.begin(), realHeap_.end(), LaterReal{});
    }
    realPending_.clear();
}

void Scheduler::Update() {
    if (inUpdate_ || closing_)
        return;
    inUpdate_ = true;
    struct EndUpdate {
        Scheduler& s;
        ~EndUpdate() {
            // Runs however Update ends. inUpdate_ must be false before MaybeCompact, which
            // otherwise returns at once.
            s.frameScratch_.clear();
            s.inUpdate_ = false;
            s.MergePending();
            s.MaybeCompact();
        }
    } end{*this};

    // 1 next-frame waits. Those that began this frame (before this Update) keep their place.
    const std::uint64_t frame = clock_.FrameCount();
    // The scratch list was left empty, so frameWaits_ can collect new waits while the old ones are
    // walked. A wait begun in frame 7 is put back by the Update of frame 7 and resumed by that of
    // frame 8. Putting back comes first, so new waits line up behind.
    frameScratch_.swap(frameWaits_);
    for (const FrameWait& w : frameScratch_)
        if (w.frame >= frame)
            frameWaits_.push_back(w);
    for (const FrameWait& w : frameScratch_)
        if (w.frame < frame)
            Resume(w.routine, w.seq);

    // 2 game time. New entries go to the pending list until the end of this Update.
    const double now = clock_.GameTime() + kGameTimeTolerance;
    while (!gameHeap_.empty() && gameHeap_.front().due <= now) {
        std::pop_heap(gameHeap_.begin(), gameHeap_.end(), LaterGame{});
        const GameWait w = gameHeap_.back();
        gameHeap_.pop_back();
        if (w.routine != 0)
            Resume(w.routine, w.seq);
        else
            FireCall(w.call);
    }

    // 3 real time.
    const std::int64_t nowNs = clock_.RealTimeNs();
    while (!realHeap_.empty() && realHeap_.front().due <= nowNs) {
        std::pop_heap(realHeap_.begin(), realHeap_.end(), LaterReal{});
        RealWait w = std::move(realHeap_.back());
        realHeap_.pop_back();
        if (w.routine != 0)
            Resume(w.routine, w.seq);
        else
            Invoke(w.fn);
    }
}

void Scheduler::MaybeCompact() {
    // Stopped routines and cancelled calls leave their queue entries behind; sweep them out
    // once they are the larger part, so stopping long waits over and over cannot pile up.
    constexpr std::size_t kMinStale = 64;
    const std::size_t queued = frameWaits_.size() + gameHeap_.size() + realHeap_.size();
    // 64 stale entries out of 128 queued start a sweep; out of 129 they do not.
    if (inUpdate_ || stale_ < kMinStale || stale_ * 2 < queued)
        return;
    auto waiting = [this](RoutineId id, std::uint64_t seq) {
        auto it = routines_.find(id);
        return it != routines_.end() && it->second.waitSeq == seq;
    };
    std::erase_if(frameWaits_, [&](const FrameWait& w) { return !waiting(w.routine, w.seq); });
    std::erase_if(gameHeap_, [&](const GameWait& w) {
        return w.routine != 0 ? !waiting(w.routine, w.seq) : !calls_.contains(w.call);
    });
    // Callbacks from AtRealTime have routine 0 and stay. Routine entries hold an empty fn, so
    // erasing them destroys no captures.
    std::erase_if(realHeap_,
                  [&](const RealWait& w) { return w.routine != 0 && !waiting(w.routine, w.seq); });
    // Erasing from the middle breaks the heap order that push_heap and pop_heap rely on.
    std::make_heap(gameHeap_.begin(), gameHeap_.end(), LaterGame{});
    std::make_heap(realHeap_.begin(), realHeap_.end(), LaterReal{});
    stale_ = 0;
}

} // namespace engine
