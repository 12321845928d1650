#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace engine {

class Scene;

// Scenes are built by code registered under a name.
class SceneRegistry {
public:
    using Builder = std::function<void(Scene&)>;

    static void Register(std::string name, Builder build);
    static const Builder* Find(std::string_view name);
    static void Clear();
};

} // namespace engine
