#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/event/Event.h"
#include "engine/math/Vec3.h"
#include "engine/tween/Ease.h"

#include <functional>
#include <memory>
#include <vector>

namespace engine {
class ParticleEmitter;
class SceneObject;
class Template;
class Transform;
} // namespace engine

namespace game {

class PinPoint;

// The stack of crowns the hero carries: built from the saved count, grown by won crowned pins,
// dropped on a loss, turned into score in the kingdom.
class CrownsController : public engine::Component {
public:
    // A crown taken onto the stack (as it starts its jump), with the stack's new size. For
    // what the player sees and hears; nothing in the game's flow listens.
    static inline engine::Event<CrownsController&, int> OnCrownAdded;

    engine::Handle<engine::Transform> _container;
    engine::Handle<engine::Transform> _startPoint;
    std::shared_ptr<engine::Template> _crownPrefab;
    float _shift = 0.25f;
    engine::Handle<engine::ParticleEmitter> _particles;
    float _jumpForce = 1.5f;
    float _jumpTime = 0.5f;
    engine::Ease _jumpEasing = engine::Ease::Linear;
    engine::Ease _rotateEasing = engine::Ease::OutQuad;
    float _convertionTime = 0.6f;
    float _convertionDelay = 0.2f;
    float _convertionHeight = 1.5f;
    float _convertionScale = 1.8f;
    engine::Ease _convertionEasing = engine::Ease::OutQuad;
    float _convertionRandom = 0.3f;

    engine::Vec3 TargetPos(int i) const;
    engine::Vec3 TargetPosApproximate(int i, engine::Vec3 pinPos) const;
    void Init();
    void Free();
    void AddCrown(engine::SceneObject* crown, PinPoint* pin);
    void ConvertCrowns(std::function<void()> callback);

    // The crowns on the stack, bottom first.
    const std::vector<engine::Handle<engine::SceneObject>>& Crowns() const { return _crowns; }

private:
    std::vector<engine::Handle<engine::SceneObject>> _crowns;
};

} // namespace game
