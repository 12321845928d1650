/*
 * Holds a sound as 16-bit samples or, when streamed, as encoded bytes. LoadAudioData reads the
 * file into a temporary clip and takes over its contents; UnloadAudioData drops the buffers but
 * keeps the format and frame count, so Length still answers.
 */
#include "engine/audio/AudioClip.h"

#include "engine/audio/AudioClips.h"

#include <algorithm>

namespace engine {

AudioClip::AudioClip(std::string name, int channels, int sampleRate,
                     std::vector<std::int16_t> samples)
    : name_(std::move(name)), channels_(std::max(1, channels)),
      sampleRate_(std::max(1, sampleRate)) {
    // An incomplete last frame is cut off: 7 samples in 2 channels give 3 frames, and 6 samples
    // stay.
    frames_ = samples.size() / static_cast<std::size_t>(channels_);
    samples.resize(frames_ * static_cast<std::size_t>(channels_));
    samples_ = std::make_shared<const std::vector<std::int16_t>>(std::move(samples));
}

AudioClip::AudioClip(std::string name, int channels, int sampleRate, std::size_t frames,
                     std::vector<unsigned char> encoded, std::size_t decoderBytes)
    : name_(std::move(name)), channels_(std::max(1, channels)),
      sampleRate_(std::max(1, sampleRate)), frames_(frames),
      encoded_(std::make_shared<const std::vector<unsigned char>>(std::move(encoded))),
      decoderBytes_(decoderBytes), streamed_(true) {}

AudioClip::~AudioClip() = default;

float AudioClip::Length() const {
    return static_cast<float>(static_cast<double>(frames_) / sampleRate_);
}

std::span<const std::int16_t> AudioClip::Samples() const {
    // Streamed and unloaded clips have no samples and give an empty span.
    if (!samples_)
        return {};
    return *samples_;
}

bool AudioClip::LoadAudioData() {
    if (state_ == DataState::Loaded)
        return true;
    if (file_.empty())
        return false;
    state_ = DataState::Loading;
    std::shared_ptr<AudioClip> read = AudioClips::ReadFile(name_, file_, streamed_);
    if (!read) {
        // The old format fields stay untouched, and a later call tries the file again.
        state_ = DataState::Failed;
        return false;
    }
    // The file may have changed since: take what it holds now.
    channels_ = read->channels_;
    sampleRate_ = read->sampleRate_;
    frames_ = read->frames_;
    samples_ = std::move(read->samples_);
    encoded_ = std::move(read->encoded_);
    decoderBytes_ = read->decoderBytes_;
    streamed_ = read->streamed_;
    state_ = DataState::Loaded;
    return true;
}

void AudioClip::UnloadAudioData() {
    // Without a file the data could not be read back, so it is kept.
    if (preloadAudioData || file_.empty())
        return;
    samples_.reset();
    encoded_.reset();
    state_ = DataState::Unloaded;
}

} // namespace engine
