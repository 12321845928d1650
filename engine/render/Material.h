#pragma once

#include "engine/math/Color.h"

#include <memory>
#include <string>
#include <utility>

namespace engine {

// How a surface looks: a name for the log and the tools, and its colour. Shared between the
// renderers that use it, so one change recolours them all.
class Material {
public:
    Material(std::string name, Color color) : name_(std::move(name)), color_(color) {}

    static std::shared_ptr<Material> Make(std::string name, Color color) {
        return std::make_shared<Material>(std::move(name), color);
    }

    const std::string& Name() const { return name_; }
    Color GetColor() const { return color_; }
    void SetColor(Color color) { color_ = color; }

private:
    std::string name_;
    Color color_;
};

} // namespace engine
