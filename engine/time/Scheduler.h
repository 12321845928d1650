#pragma once

#include "engine/time/Clock.h"
#include "engine/time/Routine.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine {

// Timed routines, delayed calls and real-time waits, all on the main thread.
//
// What one Update() resumes, in this order:
//   1 routines waiting on NextFrame, in the order they began waiting;
//   2 game-time entries (WaitSeconds, CallLater) that are due, by due time, ties in the order
//     they were made;
//   3 real-time entries (WaitRealSeconds, AtRealTime and so Delay) that are due, by due time,
//     ties in the order they were made.
// Anything that begins waiting during an Update waits at least until the next Update, so a
// wait of 0 cannot spin. NextFrame resumes in the Update of the frame after the one it began
// in (by Clock::FrameCount), even when it began before this frame's Update.
// Game-time waits use a tolerance of kGameTimeTolerance, so float steps that add up to a hair
// under the target still count.
class Scheduler {
public:
    static constexpr double kGameTimeTolerance = 1e-6;

    explicit Scheduler(const Clock& clock);
    ~Scheduler(); // destroys routine frames still running; clears itself as current
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    static Scheduler* Current();
    static void SetCurrent(Scheduler* scheduler);
    const Clock& GetClock() const { return clock_; }

    // Runs the routine synchronously up to its first wait; it resumes in Update() from then
    // on. The owner is only a key for StopAllOf; when `ownerAlive` is given and expires, the
    // routine is stopped instead of resumed (and an already dead owner starts nothing: 0).
    // A failure thrown from the routine is logged as an exception and ends it.
    RoutineId Start(Routine routine, const void* owner = nullptr,
                    std::weak_ptr<void> ownerAlive = {});
    // Safe for unknown and finished ids. Stopped from inside itself (or from something it
    // called), a routine runs on to its next wait and ends there.
    void Stop(RoutineId id);
    void StopAllOf(const void* owner);
    bool IsRunning(RoutineId id) const;

    // Calls fn once `seconds` of game time have passed; dropped if the owner is gone by then.
    void CallLater(const void* owner, std::weak_ptr<void> ownerAlive, std::string name,
                   double seconds, std::function<void()> fn);
    // An empty name cancels all of the owner's calls.
    void CancelCalls(const void* owner, std::string_view name);
    // An empty name asks about any of the owner's calls.
    bool IsCallPending(const void* owner, std::string_view name) const;

    // Runs fn in Update() once the clock's real time reaches dueNs.
    void AtRealTime(std::int64_t dueNs, std::function<void()> fn);

    // Frame step 5. Called again from inside itself, it does nothing.
    void Update();

    std::size_t RoutineCount() const { return routines_.size(); }

private:
    friend struct detail::RoutineWaitAwaiter;

    struct RoutineEntry {
        Routine::Handle handle;
        const void* owner = nullptr;
        std::weak_ptr<void> ownerAlive;
        bool tracksOwner = false;
        bool running = false;
        bool stopRequested = false;
        std::uint64_t waitSeq = 0; // the queued wait; 0 when none
    };
    struct Call {
        const void* owner = nullptr;
        std::weak_ptr<void> ownerAlive;
        bool tracksOwner = false;
        std::string name;
        std::function<void()> fn;
    };
    struct FrameWait {
        std::uint64_t frame;
        std::uint64_t seq;
        RoutineId routine;
    };
    struct GameWait {
        double due;
        std::uint64_t seq;
        RoutineId routine; // or a call when 0
        std::uint64_t call;
    };
    struct RealWait {
        std::int64_t due;
        std::uint64_t seq;
        RoutineId routine; // or fn when 0
        std::function<void()> fn;
    };
    struct LaterGame {
        bool operator()(const GameWait& a, const GameWait& b) const {
            return a.due > b.due || (a.due == b.due && a.seq > b.seq);
        }
    };
    struct LaterReal {
        bool operator()(const RealWait& a, const RealWait& b) const {
            return a.due > b.due || (a.due == b.due && a.seq > b.seq);
        }
    };
    using RoutineMap = std::unordered_map<RoutineId, RoutineEntry>;

    void Suspend(RoutineId id, detail::RoutineWaitKind kind, double seconds);
    void Run(RoutineEntry& entry, RoutineId id);
    void Resume(RoutineId id, std::uint64_t seq);
    void Destroy(RoutineMap::iterator it);
    void FireCall(std::uint64_t callId);
    void PushGame(GameWait wait);
    void PushReal(RealWait wait);
    void MergePending();
    void MaybeCompact();
    static void Invoke(const std::function<void()>& fn);

    const Clock& clock_;
    RoutineMap routines_;
    std::unordered_multimap<const void*, RoutineId> routinesByOwner_;
    std::unordered_map<std::uint64_t, Call> calls_;
    std::unordered_multimap<const void*, std::uint64_t> callsByOwner_;
    std::vector<FrameWait> frameWaits_, frameScratch_;
    std::vector<GameWait> gameHeap_, gamePending_;
    std::vector<RealWait> realHeap_, realPending_;
    std::uint64_t nextId_ = 1;
    std::uint64_t nextSeq_ = 1;
    std::size_t stale_ = 0; // queued entries whose routine or call is gone
    bool inUpdate_ = false;
    bool closing_ = false;
};

} // namespace engine
