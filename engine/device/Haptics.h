#pragma once

#include <memory>

namespace engine {

// The device's vibration. Desktops, headless runs and tests have none: until a platform layer
// sets its own, every request is quietly dropped.
class Haptics {
public:
    virtual ~Haptics() = default;
    // A buzz of about `milliseconds`; a device that cannot vibrate ignores it.
    virtual void Vibrate(int milliseconds) = 0;

    // The vibration every request goes to; none puts back the one that does nothing.
    static void Set(std::unique_ptr<Haptics> haptics);
    static Haptics& Current();
};

// No vibration at all.
class NoHaptics : public Haptics {
public:
    void Vibrate(int) override {}
};

} // namespace engine
