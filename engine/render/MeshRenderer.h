#pragma once

#include "engine/core/Component.h"
#include "engine/render/Material.h"
#include "engine/render/PrimitiveShape.h"

#include <memory>
#include <utility>

namespace engine {

// Draws one primitive solid at its object's transform with a material. Drawn while its object
// is active and the component enabled; without a material it draws in plain white.
class MeshRenderer : public Component {
public:
    PrimitiveShape shape = PrimitiveShape::Cube;

    const std::shared_ptr<Material>& GetMaterial() const { return material_; }
    void SetMaterial(std::shared_ptr<Material> material) { material_ = std::move(material); }
    Color GetColor() const { return material_ ? material_->GetColor() : Color::White(); }

private:
    std::shared_ptr<Material> material_;
};

} // namespace engine
