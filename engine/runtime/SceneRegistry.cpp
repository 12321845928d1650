/*
 * Keeps scene builders in one process-wide map by name; registering a name again replaces its
 * builder.
 */
#include "engine/runtime/SceneRegistry.h"

#include <map>

namespace engine {

namespace {
std::map<std::string, SceneRegistry::Builder, std::less<>>& All() {
    static std::map<std::string, SceneRegistry::Builder, std::less<>> all;
    return all;
}
} // namespace

void SceneRegistry::Register(std::string name, Builder build) {
    All()[std::move(name)] = std::move(build);
}

const SceneRegistry::Builder* SceneRegistry::Find(std::string_view name) {
    auto it = All().find(name);
    // The pointer goes straight into the map, so Clear leaves it dangling.
    return it == All().end() ? nullptr : &it->second;
}

void SceneRegistry::Clear() {
    All().clear();
}

} // namespace engine
