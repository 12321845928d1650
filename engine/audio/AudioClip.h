#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace engine {

class AudioStream;

// Decoded sound: 16-bit samples, interleaved by channel. A clip read from a file remembers the
// file, so its data can be dropped and read again. A streamed clip (music) holds its file's
// encoded bytes instead and no samples: each source playing it decodes the part about to be
// heard (AudioStream).
class AudioClip {
public:
    enum class DataState { Unloaded, Loading, Loaded, Failed };

    // Channels and rate below 1 are taken as 1; samples past the last whole frame are dropped.
    AudioClip(std::string name, int channels, int sampleRate, std::vector<std::int16_t> samples);
    // A streamed clip of `frames` over Ogg Vorbis bytes already checked; its decoder needs
    // `decoderBytes` of memory (0: not known until one is opened).
    AudioClip(std::string name, int channels, int sampleRate, std::size_t frames,
              std::vector<unsigned char> encoded, std::size_t decoderBytes);
    ~AudioClip();
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    const std::string& Name() const { return name_; }
    int Channels() const { return channels_; }
    int SampleRate() const { return sampleRate_; }
    // Sample frames (one sample per channel each).
    std::size_t Frames() const { return frames_; }
    // Seconds; kept when the data is dropped.
    float Length() const;
    // Empty while the data is dropped, and always for a streamed clip.
    std::span<const std::int16_t> Samples() const;
    // The same samples as one shared block, none while dropped. A device that copies them
    // keeps only a weak reference: once it expires, the clip's data is gone (dropped, read
    // again or the clip destroyed) and the copy can go too.
    std::shared_ptr<const std::vector<std::int16_t>> SharedSamples() const { return samples_; }

    // A clip that keeps its data loaded by itself: UnloadAudioData leaves it alone.
    bool IsStreamed() const { return streamed_; }
    // A streamed clip's file bytes, none while dropped.
    std::shared_ptr<const std::vector<unsigned char>> Encoded() const { return encoded_; }
    // What its decoder needs, once a stream has opened one; 0 before.
    std::size_t StreamDecoderBytes() const { return decoderBytes_; }

    bool preloadAudioData = true;
    DataState LoadState() const { return state_; }
    // Reads the data again from the clip's file when it was dropped; true when loaded. A file
    // that is gone or no longer decodes leaves the clip Failed, with a warning.
    bool LoadAudioData();
    // Drops the samples of a clip read from a file (others keep theirs: nothing to read back).
    void UnloadAudioData();

    void SetSourceFile(std::filesystem::path file) { file_ = std::move(file); }
    const std::filesystem::path& SourceFile() const { return file_; }

private:
    friend class AudioStream;
    std::string name_;
    int channels_ = 1;
    int sampleRate_ = 44100;
    std::size_t frames_ = 0;
    std::shared_ptr<const std::vector<std::int16_t>> samples_;
    std::shared_ptr<const std::vector<unsigned char>> encoded_;
    std::size_t decoderBytes_ = 0;
    bool streamed_ = false;
    std::filesystem::path file_;
    DataState state_ = DataState::Loaded;
};

} // namespace engine
