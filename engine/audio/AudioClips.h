#pragma once

#include "engine/audio/AudioClip.h"

#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <string_view>

namespace engine {

class Clock;

// A clip being read in the background of the frame loop: it is done at the audio step of a
// later frame (the next one at the earliest), with the clip or with none.
class AudioLoadRequest {
public:
    bool IsDone() const { return done_; }
    // The clip once done; none when the path is not safe or the file is missing or unreadable.
    const std::shared_ptr<AudioClip>& Clip() const { return clip_; }

private:
    friend class AudioClips;
    friend class AudioSystem;
    std::string path_;
    std::shared_ptr<AudioClip> clip_;
    bool done_ = false;
};

// Clips from the content folder by resource path: "Sounds/Sounds/Tap" reads
// content/Sounds/Sounds/Tap.wav or .ogg (PCM WAV of 8 or 16 bits, Ogg Vorbis). A path that is
// not a safe resource path, a missing file and a file that does not decode give none; a file
// that exists but cannot be decoded is logged as a warning naming it. The clip is named after
// the last segment of its path.
class AudioClips {
public:
    static std::shared_ptr<AudioClip> Load(std::string_view path);
    // The same, streamed when the file is Ogg Vorbis: only its headers are read now, and each
    // source decodes it as it plays (long clips, music). A WAV file is read whole as by Load.
    static std::shared_ptr<AudioClip> LoadStreamed(std::string_view path);
    static std::shared_ptr<AudioLoadRequest> LoadAsync(std::string_view path);
    // Decodes a whole file in memory (used by Load; exposed for tests).
    static std::shared_ptr<AudioClip> Decode(std::string name, std::span<const unsigned char> bytes,
                                             std::string& error);

private:
    friend class AudioClip;
    friend class AudioSystem;

    // The file `path` names under the content root, read as Load or LoadStreamed says.
    static std::shared_ptr<AudioClip> LoadPath(std::string_view path, bool streamed);
    // Reads and decodes one file; a file that cannot be read or decoded is logged and gives none.
    static std::shared_ptr<AudioClip> ReadFile(std::string name, const std::filesystem::path& file,
                                               bool streamed = false);
    // The audio step's part: completes the requests made before this frame.
    static void FinishDueLoads(const Clock& clock);
};

// A named group of clips in a folder of the content: "Bundles/Extra" holds Extra's clips, found
// by their plain names.
class AudioBundle {
public:
    explicit AudioBundle(std::string folder) : folder_(std::move(folder)) {}
    const std::string& Folder() const { return folder_; }
    std::shared_ptr<AudioLoadRequest> LoadAsync(std::string_view name) const;

private:
    std::string folder_;
};

} // namespace engine
