/*
 * Vibrates the device when a fight's outcome is announced, for a time that depends on whether the
 * pin was captured. Attacks are passed to fresh_, whose answer filters the captures.
 */
#include "game/presentation/CaptureHaptics.h"

#include "engine/device/Haptics.h"
#include "game/core/EventsManager.h"
#include "game/sound/SoundManager.h"

namespace game {

void CaptureHaptics::OnCreated() {
    EventsManager::OnAttackPoint.Subscribe(this, &CaptureHaptics::OnAttackPoint);
    EventsManager::OnPointCaptured.Subscribe(this, &CaptureHaptics::OnPointCaptured);
}

void CaptureHaptics::OnDestroyed() {
    EventsManager::OnAttackPoint.Unsubscribe(this, &CaptureHaptics::OnAttackPoint);
    EventsManager::OnPointCaptured.Unsubscribe(this, &CaptureHaptics::OnPointCaptured);
}

void CaptureHaptics::OnAttackPoint(PinPoint*, PinPoint* pin) {
    fresh_.Attacked(pin);
}

bool CaptureHaptics::IfFeltNow() {
    return SoundManager::GetSoundVolume() > 0 && !SoundManager::GetSoundMuted();
}

void CaptureHaptics::OnPointCaptured(PinPoint* point, bool ifCaptured) {
    // Asked ahead of the early return, so fresh_ hears of every outcome even while the sound is
    // off.
    const bool taken = fresh_.Captured(point, ifCaptured);
    if (!IfFeltNow() || (ifCaptured && !taken))
        return;
    engine::Haptics::Current().Vibrate(ifCaptured ? _captureMs : _lossMs);
}

} // namespace game
