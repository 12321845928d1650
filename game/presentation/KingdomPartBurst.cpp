/*
 * Answers each part shown in view with a sound cue and, within a per-frame limit, a burst from one
 * shared emitter that is moved to the part first. The limit rests on a counter that restarts when
 * the clock's frame number changes.
 */
#include "game/presentation/KingdomPartBurst.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/particles/ParticleEmitter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/time/Scheduler.h"
#include "game/meta/KingdomVisualGroup.h"
#include "game/presentation/SoundCue.h"

namespace game {

void KingdomPartBurst::OnCreated() {
    KingdomVisualGroup::OnPartShown.Subscribe(this, &KingdomPartBurst::OnPartShown);
}

void KingdomPartBurst::OnDestroyed() {
    KingdomVisualGroup::OnPartShown.Unsubscribe(this, &KingdomPartBurst::OnPartShown);
}

engine::Vec3 KingdomPartBurst::BurstPoint(const engine::SceneObject& part) {
    engine::Vec3 sum{};
    int meshes = 0;
    // Averages the mesh objects' positions, not their bounds: meshes at x 2 and 6 give 4. Counting
    // them also avoids dividing by zero for a part with none.
    for (const engine::MeshRenderer* mesh : part.GetComponentsInChildren<engine::MeshRenderer>()) {
        sum = sum + mesh->GetTransform().Position();
        ++meshes;
    }
    return meshes > 0 ? sum / static_cast<float>(meshes) : part.GetTransform().Position();
}

void KingdomPartBurst::OnPartShown(KingdomVisualGroup&, engine::SceneObject& part) {
    if (!part.ActiveInHierarchy())
        return; // the scenery is away: nobody sees it
    SoundCue::Play(cues::kKingdomPart);

    const engine::Scheduler* scheduler = engine::Scheduler::Current();
    const std::uint64_t frame = scheduler ? scheduler->GetClock().FrameCount() : 0;
    // The stored frame starts at the largest value, so the first part shown counts as a new frame.
    if (frame != frame_) {
        frame_ = frame;
        burstsThisFrame_ = 0;
    }
    engine::ParticleEmitter* particles = _particles.Get();
    // With the default limit of 6, ten parts in one frame give bursts for the first six.
    if (!particles || burstsThisFrame_ >= _maxBurstsPerFrame)
        return;
    ++burstsThisFrame_;
    // Particles live in world space, so one emitter serves every part, each where it stands.
    particles->GetTransform().SetPosition(BurstPoint(part));
    particles->Emit(_particlesPerPart);
}

} // namespace game
