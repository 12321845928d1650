#include "engine/audio/AudioClips.h"

#include "engine/audio/AudioStream.h"
#include "engine/audio/VorbisDecoder.h"
#include "engine/audio/WavDecoder.h"
#include "engine/file/FileLimits.h"
#include "engine/file/WholeFile.h"
#include "engine/log/Log.h"
#include "engine/resources/Resources.h"
#include "engine/time/Clock.h"
#include "engine/time/Scheduler.h"

#include <vector>

namespace engine {

namespace {

constexpr std::string_view kExtensions[] = {".wav", ".ogg"};

struct PendingLoad {
    std::weak_ptr<AudioLoadRequest> request;
    // The frame the request was made in, by `clock`; none when it was made with no frame
    // loop running, and then the frame of the first audio step that sees it.
    const Clock* clock = nullptr;
    std::uint64_t frame = 0;
};

// Never destroyed: requests may be made while statics are torn down at exit.
std::vector<PendingLoad>& Pending() {
    static auto* pending = new std::vector<PendingLoad>();
    return *pending;
}

std::string LastSegment(std::string_view path) {
    const std::size_t slash = path.rfind('/');
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

} // namespace

std::shared_ptr<AudioClip>
AudioClips::Decode(std::string name, std::span<const unsigned char> bytes, std::string& error) {
    error.clear();
    if (WavDecoder::Recognises(bytes))
        return WavDecoder::Decode(std::move(name), bytes, error);
    if (VorbisDecoder::Recognises(bytes))
        return VorbisDecoder::Decode(std::move(name), bytes, error);
    error = "not a WAVE or Ogg Vorbis file";
    return nullptr;
}

std::shared_ptr<AudioClip> AudioClips::ReadFile(std::string name, const std::filesystem::path& file,
                                                bool streamed) {
    std::string error;
    std::shared_ptr<AudioClip> clip;
    if (WholeFile read = WholeFile::Read(file, FileLimits::kSoundBytes); !read.Ok()) {
        error = std::move(read.error);
    } else {
        std::vector<unsigned char> bytes(read.bytes.begin(), read.bytes.end());
        if (streamed && VorbisDecoder::Recognises(bytes))
            clip = AudioStream::OpenClip(std::move(name), std::move(bytes), error);
        else
            clip = Decode(std::move(name), bytes, error);
    }
    if (!clip) {
        Log::Warning("Cannot load audio file " + file.string() + ": " + error);
        return nullptr;
    }
    clip->SetSourceFile(file);
    return clip;
}

std::shared_ptr<AudioClip> AudioClips::LoadPath(std::string_view path, bool streamed) {
    if (!Resources::IsSafePath(path))
        return nullptr;
    std::optional<std::filesystem::path> file = Resources::Locate(path, kExtensions);
    if (!file)
        return nullptr;
    return ReadFile(LastSegment(path), *file, streamed);
}

std::shared_ptr<AudioClip> AudioClips::Load(std::string_view path) {
    return LoadPath(path, false);
}

std::shared_ptr<AudioClip> AudioClips::LoadStreamed(std::string_view path) {
    return LoadPath(path, true);
}

std::shared_ptr<AudioLoadRequest> AudioClips::LoadAsync(std::string_view path) {
    auto request = std::make_shared<AudioLoadRequest>();
    request->path_ = std::string(path);
    PendingLoad pending{request, nullptr, 0};
    if (const Scheduler* scheduler = Scheduler::Current()) {
        pending.clock = &scheduler->GetClock();
        pending.frame = pending.clock->FrameCount();
    }
    Pending().push_back(std::move(pending));
    return request;
}

void AudioClips::FinishDueLoads(const Clock& clock) {
    std::vector<PendingLoad>& pending = Pending();
    // Loading logs on failure, and a log listener may ask for more clips: those wait for the
    // next step, so walk by index over what was there at the start.
    const std::size_t count = pending.size();
    std::size_t kept = 0;
    for (std::size_t i = 0; i < count; ++i) {
        PendingLoad load = std::move(pending[i]);
        std::shared_ptr<AudioLoadRequest> request = load.request.lock();
        if (!request)
            continue; // nobody waits for it: not worth reading
        if (load.clock != &clock) {
            // Made outside this clock's frames: it counts from the first step that sees it.
            load.clock = &clock;
            load.frame = clock.FrameCount();
        }
        if (clock.FrameCount() > load.frame) {
            request->clip_ = Load(request->path_);
            request->done_ = true;
        } else {
            pending[kept++] = std::move(load);
        }
    }
    // Keep what came in during the walk, after the ones still waiting.
    pending.erase(pending.begin() + static_cast<std::ptrdiff_t>(kept),
                  pending.begin() + static_cast<std::ptrdiff_t>(count));
}

std::shared_ptr<AudioLoadRequest> AudioBundle::LoadAsync(std::string_view name) const {
    if (folder_.empty())
        return AudioClips::LoadAsync(name);
    return AudioClips::LoadAsync(folder_ + "/" + std::string(name));
}

} // namespace engine
