/*
 * Supplies the pop and spark values for each kind of pin and reads an owner's colour from the
 * palette's pin material.
 */
#include "game/presentation/CaptureLook.h"

#include "game/level/Colors.h"

namespace game {

CaptureLook CaptureLook::For(PinType type) {
    switch (type) {
    case PinType::Neutral:
        return {0.14f, 0.32f, 16, 4.2f, 0.4f};
    case PinType::Enemy:
        return {0.18f, 0.34f, 22, 4.6f, 0.4f};
    case PinType::MultX2:
        return {0.24f, 0.4f, 32, 5.0f, 0.6f};
    case PinType::MultX3:
        return {0.3f, 0.44f, 44, 5.6f, 0.7f};
    case PinType::EnemyAdd:
        return {0.2f, 0.36f, 0, 0, 0};
    }
    // A kind with no case gets all zeroes, which means no pop and no sparks.
    return {};
}

// On false, `colour` is left untouched, so a value the caller put there beforehand stands.
bool CaptureLook::OwnerColour(PinOwnerType owner, engine::Color& colour) {
    const Colors* colors = Colors::Instance.Get();
    const Colors::ColorState* state = colors ? colors->Get(owner) : nullptr;
    if (!state || !state->PinMaterial)
        return false;
    colour = state->PinMaterial->GetColor();
    return true;
}

} // namespace game
