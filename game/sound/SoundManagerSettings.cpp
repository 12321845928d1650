#include "game/sound/SoundManagerSettings.h"

#include "engine/store/KeyValueStore.h"

#include <algorithm>
#include <cmath>

namespace game {

namespace {

// A hand-edited store can hold anything; a volume outside 0..1 or not a number would make
// every source louder than full or silent for good.
float SavedVolume(const engine::KeyValueStore& store, const char* key) {
    const float v = store.GetFloat(key, 1.0f);
    return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 1.0f;
}

} // namespace

void SoundManagerSettings::LoadSaved() {
    const engine::KeyValueStore& store = engine::KeyValueStore::Global();
    _volumeMusic = SavedVolume(store, kMusicVolumeKey);
    _volumeSound = SavedVolume(store, kSoundVolumeKey);
    _mutedMusic = store.GetInt(kMusicMuteKey, 0) == 1;
    _mutedSound = store.GetInt(kSoundMuteKey, 0) == 1;
}

void SoundManagerSettings::Save() const {
    engine::KeyValueStore& store = engine::KeyValueStore::Global();
    store.SetFloat(kMusicVolumeKey, _volumeMusic);
    store.SetFloat(kSoundVolumeKey, _volumeSound);
    store.SetInt(kMusicMuteKey, _mutedMusic ? 1 : 0);
    store.SetInt(kSoundMuteKey, _mutedSound ? 1 : 0);
}

} // namespace game
