/*
 * Maps layer names to bit positions through one process-wide table, in which an empty string marks
 * an unnamed layer. SetName refuses a name held by another layer, so the first match NameToLayer
 * finds is the only one, and GetMask builds on that lookup.
 */
#include "engine/physics/Layers.h"

#include "engine/log/Log.h"

#include <array>
#include <utility>

namespace engine {

namespace {

std::array<std::string, Layers::kCount> Defaults() {
    std::array<std::string, Layers::kCount> names;
    names[0] = "Default";
    return names;
}

std::array<std::string, Layers::kCount>& Names() {
    // Built on first use, so it is ready even when called from another static's initialiser.
    static std::array<std::string, Layers::kCount> names = Defaults();
    return names;
}

bool InRange(int index) {
    return index >= 0 && index < Layers::kCount;
}

} // namespace

void Layers::SetName(int index, std::string name) {
    if (!InRange(index)) {
        Log::Error("Layers: there is no layer " + std::to_string(index) + " to name \"" + name +
                   "\" (0 to 31)");
        return;
    }
    if (name.empty()) {
        Log::Error("Layers: layer " + std::to_string(index) + " cannot have an empty name");
        return;
    }
    // Giving a layer the name it already has passes, since `existing` then equals `index`.
    int existing = NameToLayer(name);
    if (existing >= 0 && existing != index) {
        // Two layers of one name would make masks by that name silently miss one of them.
        Log::Error("Layers: \"" + name + "\" already names layer " + std::to_string(existing));
        return;
    }
    Names()[static_cast<std::size_t>(index)] = std::move(name);
}

int Layers::NameToLayer(std::string_view name) {
    // Unnamed layers hold empty strings, so an empty name would otherwise match the first of them.
    if (name.empty())
        return -1;
    const auto& names = Names();
    for (int i = 0; i < kCount; ++i)
        if (names[static_cast<std::size_t>(i)] == name)
            return i;
    return -1;
}

std::string Layers::LayerToName(int index) {
    return InRange(index) ? Names()[static_cast<std::size_t>(index)] : std::string{};
}

std::uint32_t Layers::GetMask(std::initializer_list<std::string_view> names) {
    std::uint32_t mask = 0;
    // Unknown names give -1 and are filtered before the shift. Names on layers 0 and 3 give 1 | 8
    // = 9.
    for (std::string_view name : names)
        if (int layer = NameToLayer(name); layer >= 0)
            mask |= 1u << layer;
    return mask;
}

void Layers::Reset() {
    Names() = Defaults();
}

} // namespace engine
