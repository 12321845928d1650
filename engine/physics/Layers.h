#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace engine {

// The 32 object layers, by index, with names that scene data refers to them by. Layer 0 is
// "Default"; the others are unnamed until the game names them. A layer mask has bit i set
// for layer i.
class Layers {
public:
    static constexpr int kCount = 32;
    static constexpr std::uint32_t kAll = 0xFFFFFFFFu;

    // Names layer `index` (0..31); an index outside that range, an empty name or a name that
    // another layer already has is refused with a log line.
    static void SetName(int index, std::string name);
    // The layer of that name, or -1.
    static int NameToLayer(std::string_view name);
    // The name of layer `index`, empty when unnamed or out of range.
    static std::string LayerToName(int index);
    // The mask of the named layers; unknown names add nothing.
    static std::uint32_t GetMask(std::initializer_list<std::string_view> names);
    // Back to only "Default" named.
    static void Reset();
};

} // namespace engine
