#pragma once

#include "engine/audio/AudioDevice.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

// The sound card, through OpenAL. It follows the voices the audio step hands it: one AL
// source per voice, each clip's samples copied once into an AL buffer (kept while the clip
// holds that data), restarted at the engine's time when a voice is played again, paused while
// held. A streamed clip's voice instead queues the blocks the engine decodes, each copied once
// into a recycled AL buffer, and starts again at the engine's time when the card ran dry or
// ran behind. Sources placed in the world pan around the listener; loudness is the engine's
// volume.
class OpenAlDevice final : public AudioDevice {
public:
    // Opens the default output; none (and one info line) when there is no device to open.
    static std::unique_ptr<AudioDevice> TryOpen();
    ~OpenAlDevice() override;
    OpenAlDevice(const OpenAlDevice&) = delete;
    OpenAlDevice& operator=(const OpenAlDevice&) = delete;

    const std::string& Name() const override;
    void Update(std::span<const VoiceState> voices, Vec3 listenerPosition) override;
    // Through ALC_SOFT_pause_device where the library has it; elsewhere output goes on (and
    // that is said once).
    void SetPaused(bool paused) override;
    bool Paused() const { return paused_; }
    bool CanPause() const { return pauseDevice_ && resumeDevice_; }

    // What it holds now: AL sources (one per voice) and AL buffers (one per clip's data).
    std::size_t VoiceCount() const { return voices_.size(); }
    std::size_t BufferCount() const { return buffers_.size(); }
    // AL buffers held by streamed voices, queued or ready for reuse.
    std::size_t StreamBufferCount() const;

private:
    using SampleBlock = std::vector<std::int16_t>;
    struct Voice {
        unsigned source = 0;
        unsigned buffer = 0;
        std::uint64_t playId = 0;
        bool playing = false;
        std::uint64_t seen = 0;
        // Streamed voices only.
        std::vector<unsigned> queued; // in play order
        std::vector<unsigned> spare;
        std::uint64_t epoch = 0;
        std::uint64_t lastSerial = 0;
    };

    OpenAlDevice(void* device, void* context, std::string name);
    void MakeCurrent() const;
    // The buffer holding the clip's current data, made on first use; 0 when it has none or it
    // cannot be made.
    unsigned BufferFor(const AudioClip& clip);
    void UpdateVoice(Voice& voice, const VoiceState& state, bool isNew, Vec3 listenerPosition);
    void UpdateStreamedVoice(Voice& voice, const VoiceState& state, bool restart);
    // Copies one block into a spare or new buffer and queues it; false when AL refuses.
    bool QueueBlock(Voice& voice, const AudioStream& stream, std::size_t index);
    void ReleaseVoice(Voice& voice);
    void DropExpiredBuffers();

    // An ALC entry point kept without the AL headers; cast back to its own type to be called.
    using AnyCall = void (*)();

    void* device_;  // ALCdevice
    void* context_; // ALCcontext
    std::string name_;
    std::unordered_map<std::uint64_t, Voice> voices_;
    // Keyed by the clip's sample block: the weak key keeps that block's address from being
    // reused for another clip while the entry lives, and expires when the data is dropped.
    std::map<std::weak_ptr<const SampleBlock>, unsigned, std::owner_less<>> buffers_;
    std::vector<std::int16_t> mixdown_; // scratch for clips of more than two channels
    std::vector<std::uint64_t> gone_;   // scratch: voices that did not come this update
    std::uint64_t update_ = 0;
    bool warnedNoSource_ = false;
    // ALC_SOFT_pause_device, looked up at run time: not every OpenAL has it.
    AnyCall pauseDevice_ = nullptr;
    AnyCall resumeDevice_ = nullptr;
    bool paused_ = false;
    bool saidCannotPause_ = false;
};

} // namespace engine
