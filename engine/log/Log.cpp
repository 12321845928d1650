#include "engine/log/Log.h"

#include <cstdio>
#include <utility>
#include <vector>

namespace engine {

namespace {

struct Entry {
    Log::ListenerId id;
    Log::Listener fn;
};

struct State {
    std::vector<Entry> listeners;
    Log::ListenerId nextId = 1;
    bool echo = true;
    int depth = 0;
};

State& GetState() {
    // Never destroyed: objects torn down at exit (the saved store among them) may still log.
    static State* state = new State;
    return *state;
}

} // namespace

void Log::Write(LogType type, std::string_view message, std::string_view stackTrace) {
    State& s = GetState();
    if (s.echo)
        std::fprintf(stderr, "[%s] %.*s\n", TypeName(type), static_cast<int>(message.size()),
                     message.data());
    // A listener that logs would otherwise recurse without end.
    if (s.depth > 4)
        return;
    ++s.depth;
    std::string msg(message), trace(stackTrace);
    auto snapshot = s.listeners; // listeners may add or remove listeners
    for (auto& e : snapshot) {
        try {
            e.fn(msg, trace, type);
        } catch (...) {
            // A failing listener must not take the log down with it.
        }
    }
    --s.depth;
}

void Log::Exception(const std::exception_ptr& error) {
    if (!error) {
        Write(LogType::Exception, "unknown exception");
        return;
    }
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        Write(LogType::Exception, e.what());
    } catch (...) {
        Write(LogType::Exception, "unknown exception");
    }
}

Log::ListenerId Log::AddListener(Listener listener) {
    State& s = GetState();
    ListenerId id = s.nextId++;
    s.listeners.push_back({id, std::move(listener)});
    return id;
}

void Log::RemoveListener(ListenerId id) {
    auto& v = GetState().listeners;
    for (auto it = v.begin(); it != v.end(); ++it) {
        if (it->id == id) {
            v.erase(it);
            return;
        }
    }
}

void Log::SetEcho(bool echo) {
    GetState().echo = echo;
}
bool Log::Echo() {
    return GetState().echo;
}

const char* Log::TypeName(LogType type) {
    switch (type) {
    case LogType::Error:
        return "error";
    case LogType::Assert:
        return "assert";
    case LogType::Warning:
        return "warning";
    case LogType::Log:
        return "log";
    case LogType::Exception:
        return "exception";
    }
    return "log";
}

} // namespace engine
