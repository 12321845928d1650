#pragma once

#include "engine/log/Log.h"

#include <exception>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

// Listeners of an interface event (a click, a value change), called in the order added.
// Invoke runs the listeners registered when it starts; one added meanwhile waits for the next
// call, one removed meanwhile is not called any more. A listener that throws is logged with
// severity Exception and the others still run: nothing escapes Invoke.
template <class... Args> class ListenerList {
public:
    using ListenerId = int;

    ListenerId AddListener(std::function<void(Args...)> listener) {
        const ListenerId id = ++lastId_;
        entries_.push_back({id, std::make_shared<Slot>(Slot{std::move(listener), false})});
        return id;
    }
    // Unknown ids are ignored.
    void RemoveListener(ListenerId id) {
        std::erase_if(entries_, [id](const Entry& e) {
            if (e.id != id)
                return false;
            e.slot->removed = true;
            return true;
        });
    }
    void RemoveAllListeners() {
        for (const Entry& e : entries_)
            e.slot->removed = true;
        entries_.clear();
    }
    std::size_t ListenerCount() const { return entries_.size(); }

    void Invoke(Args... args) const noexcept {
        try {
            // Shared slots keep a listener alive while it runs, even if it removes itself.
            std::vector<std::shared_ptr<Slot>> snapshot;
            snapshot.reserve(entries_.size());
            for (const Entry& e : entries_)
                snapshot.push_back(e.slot);
            for (const auto& slot : snapshot) {
                if (slot->removed || !slot->fn)
                    continue;
                try {
                    slot->fn(args...);
                } catch (...) {
                    Log::Exception(std::current_exception());
                }
            }
        } catch (...) {
            // Out of memory for the snapshot, or a log listener failing: still nothing escapes.
        }
    }

private:
    struct Slot {
        std::function<void(Args...)> fn;
        bool removed;
    };
    struct Entry {
        ListenerId id;
        std::shared_ptr<Slot> slot;
    };

    std::vector<Entry> entries_;
    ListenerId lastId_ = 0;
};

} // namespace engine
