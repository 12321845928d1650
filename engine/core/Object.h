#pragma once

#include <memory>

namespace engine {

// Base of everything a handle can point at. The liveness token expires the moment the
// object is destroyed, so handles read as none from then on, even while the memory
// itself is still held until the end of the frame.
class Object {
public:
    Object() : alive_(std::make_shared<char>(0)) {}
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object() = default;

    std::weak_ptr<void> Token() const { return alive_; }
    bool IsAlive() const { return alive_ != nullptr; }

protected:
    void EndLife() { alive_.reset(); }

private:
    std::shared_ptr<char> alive_;
};

} // namespace engine
