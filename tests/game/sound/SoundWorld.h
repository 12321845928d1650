/*
 * Makes silent audio, either in memory or as wave files on disk, and sets up a test world around
 * it. Building the world resets state shared by the whole process: the sound manager, the
 * listener's pause flag and the loaded resources. It then points the content root at a temporary
 * folder, which the file helpers fill, and the destructor puts the earlier root back. Settings and
 * files go in before a test first reaches the service through manager().
 */
#pragma once

// A game world with the audio step, a content folder of its own for sound files, and a sound
// service that starts from scratch.

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSystem.h"
#include "engine/resources/Resources.h"
#include "game/sound/SoundManager.h"
#include "game/sound/SoundManagerSettings.h"
#include "tests/support/GameWorld.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace game::testing {

// A silent mono clip of `seconds`, made in memory.
inline std::shared_ptr<engine::AudioClip> MakeClip(std::string name, float seconds) {
    constexpr int kRate = 8000;
    // The cast drops a partial frame. At 8000 frames a second, 0.5 seconds gives 4000 frames, and
    // the vector starts them all at zero, which is silence.
    const auto frames = static_cast<std::size_t>(seconds * kRate);
    return std::make_shared<engine::AudioClip>(std::move(name), 1, kRate,
                                               std::vector<std::int16_t>(frames));
}

// A 16-bit mono PCM wave file of `seconds`.
inline void WriteWav(const std::filesystem::path& file, float seconds) {
    constexpr std::uint32_t kRate = 8000;
    const auto frames = static_cast<std::uint32_t>(seconds * kRate);
    std::vector<char> bytes;
    // Copies exactly four characters, so a tag must be four long; "fmt " carries a trailing space
    // for that reason.
    auto text = [&](const char* s) { bytes.insert(bytes.end(), s, s + 4); };
    // The low byte goes first whatever the host's byte order, as RIFF requires.
    auto u32 = [&](std::uint32_t v) {
        for (int i = 0; i < 4; ++i)
            bytes.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
    };
    auto u16 = [&](std::uint16_t v) {
        bytes.push_back(static_cast<char>(v & 0xFF));
        bytes.push_back(static_cast<char>(v >> 8));
    };
    text("RIFF");
    // The RIFF size leaves out its own first 8 bytes: 36 bytes of header follow, then two bytes a
    // sample. Half a second gives 36 + 8000 = 8036.
    u32(36 + frames * 2);
    text("WAVE");
    text("fmt ");
    u32(16);
    u16(1); // PCM
    u16(1); // mono
    u32(kRate);
    u32(kRate * 2);
    u16(2);
    u16(16);
    text("data");
    u32(frames * 2);
    bytes.resize(bytes.size() + frames * 2, 0);
    // An output stream does not create folders, so they must exist before the file is opened.
    std::filesystem::create_directories(file.parent_path());
    // The unnamed stream closes at the end of this statement, so the file is complete when the
    // function returns.
    std::ofstream(file, std::ios::binary)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

class SoundWorld : public engine::testing::GameWorld {
public:
    SoundWorld() {
        SoundManager::ResetForTests();
        engine::AudioListener::SetPaused(false);
        engine::Resources::Clear();
        // Read before the next line replaces it, or the destructor would have nothing to restore.
        previousRoot_ = engine::Resources::ContentRoot();
        engine::Resources::SetContentRoot(content_.path());
    }
    ~SoundWorld() {
        // The destructor body runs before content_ is destroyed, so the root leaves the temporary
        // folder first.
        engine::Resources::SetContentRoot(previousRoot_);
        engine::Resources::Clear();
    }

    // Settings registered as the designer asset, before the service first runs.
    std::shared_ptr<SoundManagerSettings> RegisterSettings() {
        auto settings = std::make_shared<SoundManagerSettings>();
        engine::Resources::RegisterSettings<SoundManagerSettings>("SoundManagerSettings", settings);
        return settings;
    }
    // Settings with these effects preloaded.
    std::shared_ptr<SoundManagerSettings>
    RegisterPreloaded(const std::vector<std::shared_ptr<engine::AudioClip>>& clips) {
        auto settings = RegisterSettings();
        settings->PreloadedLoadedClips = clips;
        return settings;
    }

    void AddEffectFile(const std::string& name, float seconds) {
        WriteWav(content_.path() / "Sounds" / "Sounds" / (name + ".wav"), seconds);
    }
    void AddMusicFile(const std::string& name, float seconds) {
        WriteWav(content_.path() / "Sounds" / "Music" / (name + ".wav"), seconds);
    }
    const std::filesystem::path& contentRoot() const { return content_.path(); }

    SoundManager& manager() { return *SoundManager::Instance(); }
    void SetTimeScale(float scale) { runtime().GetClock().SetTimeScale(scale); }

private:
    engine::testing::TempFolder content_;
    std::filesystem::path previousRoot_;
};

} // namespace game::testing
