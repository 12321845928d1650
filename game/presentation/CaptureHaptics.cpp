#include "game/presentation/CaptureHaptics.h"

#include "engine/device/Haptics.h"
#include "game/core/EventsManager.h"
#include "game/sound/SoundManager.h"

namespace game {

void CaptureHaptics::OnCreated() {
    EventsManager::OnPointCaptured.Subscribe(this, &CaptureHaptics::OnPointCaptured);
}

void CaptureHaptics::OnDestroyed() {
    EventsManager::OnPointCaptured.Unsubscribe(this, &CaptureHaptics::OnPointCaptured);
}

bool CaptureHaptics::IfFeltNow() {
    return SoundManager::GetSoundVolume() > 0 && !SoundManager::GetSoundMuted();
}

void CaptureHaptics::OnPointCaptured(PinPoint*, bool ifCaptured) {
    if (IfFeltNow())
        engine::Haptics::Current().Vibrate(ifCaptured ? _captureMs : _lossMs);
}

} // namespace game
