#pragma once

#include <array>
#include <cstddef>
#include <cstring>
#include <functional>
#include <memory>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

namespace engine {

// A list of handlers called in the order they subscribed. A handler is an object's method or
// a free function; the same pair may be subscribed more than once and is then called as often.
//   Subscribe    appends.
//   Unsubscribe  removes the most recent registration of that same object and method;
//                unknown pairs are ignored.
//   Raise        calls the handlers registered when the raise begins. Changes made by the
//                handlers apply from the next raise on, so a handler that unsubscribes another
//                one during a raise must keep that object alive until the raise returns
//                (components do: their memory is released at the end of the frame).
//                A failure thrown by a handler leaves the raise and goes to the raiser.
// The handler list is shared copy-on-write, so a raise allocates nothing. Main thread only.
template <class... Args> class Event {
public:
    using Function = void (*)(Args...);

    // `object` may be of a class derived from the method's.
    template <class T, class C>
    requires std::is_base_of_v<C, T>
    void Subscribe(T* object, void (C::*method)(Args...)) {
        C* target = object;
        Add(MakeKey<C>(target, method),
            [target, method](Args... args) { (target->*method)(std::forward<Args>(args)...); });
    }
    template <class T, class C>
    requires std::is_base_of_v<C, T>
    void Subscribe(const T* object, void (C::*method)(Args...) const) {
        const C* target = object;
        Add(MakeKey<C>(target, method),
            [target, method](Args... args) { (target->*method)(std::forward<Args>(args)...); });
    }
    void Subscribe(Function function) {
        Add(MakeKey<Event>(nullptr, function),
            [function](Args... args) { function(std::forward<Args>(args)...); });
    }

    template <class T, class C>
    requires std::is_base_of_v<C, T>
    void Unsubscribe(T* object, void (C::*method)(Args...)) { Remove(MakeKey<C>(object, method)); }
    template <class T, class C>
    requires std::is_base_of_v<C, T>
    void Unsubscribe(const T* object, void (C::*method)(Args...) const) {
        Remove(MakeKey<C>(object, method));
    }
    void Unsubscribe(Function function) { Remove(MakeKey<Event>(nullptr, function)); }

    // Does nothing when no handler is registered.
    void Raise(Args... args) const {
        if (!handlers_ || handlers_->empty())
            return;
        std::shared_ptr<const List> snapshot = handlers_;
        for (const Handler& handler : *snapshot)
            handler.call(args...);
    }

    bool HasHandlers() const { return handlers_ && !handlers_->empty(); }
    std::size_t HandlerCount() const { return handlers_ ? handlers_->size() : 0; }
    void Clear() { handlers_.reset(); }

private:
    static constexpr std::size_t kMaxPointer = 2 * sizeof(void*);

    // Who is called: the object, the type it was given as, and the method's bytes.
    struct Key {
        const void* object = nullptr;
        const std::type_info* type = nullptr;
        std::array<unsigned char, kMaxPointer> method{};

        bool operator==(const Key& other) const {
            return object == other.object && *type == *other.type && method == other.method;
        }
    };
    struct Handler {
        Key key;
        std::function<void(Args...)> call;
    };
    using List = std::vector<Handler>;

    template <class T, class M> static Key MakeKey(const T* object, M method) {
        static_assert(sizeof(M) <= kMaxPointer, "member pointer larger than expected");
        Key key;
        key.object = object;
        key.type = &typeid(T);
        std::memcpy(key.method.data(), &method, sizeof(M));
        return key;
    }

    void Add(Key key, std::function<void(Args...)> call) {
        auto next = handlers_ ? std::make_shared<List>(*handlers_) : std::make_shared<List>();
        next->push_back(Handler{key, std::move(call)});
        handlers_ = std::move(next);
    }

    void Remove(const Key& key) {
        if (!handlers_)
            return;
        for (std::size_t i = handlers_->size(); i-- > 0;) {
            if ((*handlers_)[i].key == key) {
                auto next = std::make_shared<List>(*handlers_);
                next->erase(next->begin() + static_cast<std::ptrdiff_t>(i));
                handlers_ = std::move(next);
                return;
            }
        }
    }

    std::shared_ptr<const List> handlers_;
};

} // namespace engine
