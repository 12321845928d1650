#pragma once

#include <memory>
#include <string>

namespace engine {

// An output that sources play through: a named volume shared by all of them.
struct MixerGroup {
    std::string name;
    float volume = 1;

    static std::shared_ptr<MixerGroup> Make(std::string name, float volume = 1) {
        return std::make_shared<MixerGroup>(MixerGroup{std::move(name), volume});
    }
};

} // namespace engine
