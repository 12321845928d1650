#pragma once

#include "engine/core/MissingObjectError.h"

#include <cassert>
#include <cstddef>
#include <memory>
#include <type_traits>

namespace engine {

// A weak reference to a scene object, component or transform. It reads as none once its
// target is destroyed; keep one wherever code can outlive what it points at (tasks,
// tween callbacks, event handlers).
template <class T> class Handle {
public:
    Handle() = default;
    Handle(std::nullptr_t) {}
    Handle(T* target) : ptr_(target) {
        if (target)
            token_ = target->Token();
    }
    template <class U>
    requires std::is_convertible_v<U*, T*> Handle(const Handle<U>& other) : ptr_(other.Get()) {
        if (ptr_)
            token_ = other.token_;
    }

    T* Get() const { return token_.expired() ? nullptr : ptr_; }
    explicit operator bool() const { return Get() != nullptr; }
    T* operator->() const {
        T* p = Get();
        assert(p && "dereferencing a handle whose target is gone");
        return p;
    }
    T& operator*() const { return *operator->(); }
    // The target, or MissingObjectError when there is none: for code that treats a missing
    // object as a failure to report rather than a case to handle.
    T& Required() const {
        T* p = Get();
        if (!p)
            throw MissingObjectError();
        return *p;
    }
    void Reset() {
        ptr_ = nullptr;
        token_.reset();
    }

    // Two handles whose targets are both gone compare equal, like two nones.
    template <class U> bool operator==(const Handle<U>& other) const {
        return Get() == other.Get();
    }
    bool operator==(std::nullptr_t) const { return Get() == nullptr; }
    bool operator==(const T* other) const { return Get() == other; }

private:
    template <class U> friend class Handle;
    T* ptr_ = nullptr;
    std::weak_ptr<void> token_;
};

} // namespace engine
