/*
 * Mirrors a per-step list of voice states onto OpenAL sources. TryOpen loads the library and opens
 * the device and its context, and the result owns both until destruction. Each Update makes that
 * context current, finds or creates the source for every voice id, then sends the state down one
 * of two paths: a whole-clip buffer from the shared buffers_ map, or a queue of small buffers
 * owned by the voice. Voices absent from the list are released afterwards, and buffers of dropped
 * clip data go last, once sources have moved off them.
 */
#include "engine/audio/OpenAlDevice.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioStream.h"
#include "engine/log/Log.h"

#include "engine/audio/OpenAlLibrary.h"

#include <algorithm>
#include <climits>
#include <cstring>

namespace engine {

namespace {

// The header holds both handles as plain pointers, so ALC calls cast through these two helpers.
ALCdevice* AsDevice(void* p) {
    return static_cast<ALCdevice*>(p);
}
ALCcontext* AsContext(void* p) {
    return static_cast<ALCcontext*>(p);
}

// ALC_SOFT_pause_device's two calls.
using DeviceCall = void (*)(ALCdevice*);

// An ALC entry point by name, or none when the library lacks it. alcGetProcAddress hands out
// an object pointer; copying its bits is the portable way to a function pointer.
template <class Fn> Fn LookUp(ALCdevice* device, const char* name) {
    void* address = alcGetProcAddress(device, name);
    Fn fn = nullptr;
    // Stops the build where function and object pointers differ in size, since the bit copy below
    // would then be wrong.
    static_assert(sizeof(fn) == sizeof(address));
    if (address)
        std::memcpy(&fn, &address, sizeof(fn));
    return fn;
}

// Clamps to 0..1, so 1.5 gives 1 and -0.2 gives 0. The negated test also sends NaN to 0, which a
// plain v <= 0 would let through.
float Unit(float v) {
    return !(v > 0) ? 0.0f : std::min(v, 1.0f);
}

} // namespace

std::unique_ptr<AudioDevice> OpenAlDevice::TryOpen() {
    // Must come before any AL or ALC call: on the desktop those names are function pointers that
    // stay null until the library has loaded.
    if (std::string error; !LoadOpenAl(error)) {
        Log::Info("Audio: " + error + ", playing silent");
        return nullptr;
    }
    ALCdevice* device = alcOpenDevice(nullptr);
    ALCcontext* context = device ? alcCreateContext(device, nullptr) : nullptr;
    // One branch covers three failures: no device, no context, or a context that cannot be made
    // current. Whatever was created is undone in reverse, the context before its device.
    if (!context || alcMakeContextCurrent(context) != ALC_TRUE) {
        if (context)
            alcDestroyContext(context);
        if (device)
            alcCloseDevice(device);
        Log::Info("Audio: no sound device, playing silent");
        return nullptr;
    }
    std::string name = "OpenAL";
    if (const ALCchar* specifier = alcGetString(device, ALC_DEVICE_SPECIFIER);
        specifier && *specifier)
        name += std::string(": ") + specifier;
    // The constructor is private, so std::make_unique cannot reach it. From here the object owns
    // the device and the context.
    return std::unique_ptr<AudioDevice>(new OpenAlDevice(device, context, std::move(name)));
}

OpenAlDevice::OpenAlDevice(void* device, void* context, std::string name)
    : device_(device), context_(context), name_(std::move(name)) {
    MakeCurrent();
    // Sources are placed relative to the listener, who stays at the origin; the engine's
    // volume is the loudness, so distance only pans.
    alDistanceModel(AL_NONE);
    alListener3f(AL_POSITION, 0, 0, 0);
    // Without the extension both pointers stay null, which is how CanPause knows to refuse.
    if (alcIsExtensionPresent(AsDevice(device_), "ALC_SOFT_pause_device") == ALC_TRUE) {
        pauseDevice_ = LookUp<AnyCall>(AsDevice(device_), "alcDevicePauseSOFT");
        resumeDevice_ = LookUp<AnyCall>(AsDevice(device_), "alcDeviceResumeSOFT");
    }
}

OpenAlDevice::~OpenAlDevice() {
    if (paused_)
        SetPaused(false); // a device closed while paused would stay so for the next opener
    // Deleting sources and buffers acts on the current context, so ours has to be current first.
    // Sources go before buffers because AL refuses to delete a buffer still attached to one; then
    // the context is detached and destroyed, and only after that can the device close.
    MakeCurrent();
    for (auto& [id, voice] : voices_)
        ReleaseVoice(voice);
    for (auto& [data, buffer] : buffers_)
        alDeleteBuffers(1, &buffer);
    if (alcGetCurrentContext() == AsContext(context_))
        alcMakeContextCurrent(nullptr);
    alcDestroyContext(AsContext(context_));
    alcCloseDevice(AsDevice(device_));
}

const std::string& OpenAlDevice::Name() const {
    return name_;
}

void OpenAlDevice::SetPaused(bool paused) {
    if (paused == paused_)
        return;
    if (!CanPause()) {
        if (!saidCannotPause_)
            Log::Info("Audio: this OpenAL cannot pause its output; sound goes on while paused");
        saidCannotPause_ = true;
        return;
    }
    // The pointers were stored under a generic type and must be cast back to their real signature
    // before the call. paused_ changes only here, so a refused request leaves it as it was.
    reinterpret_cast<DeviceCall>(paused ? pauseDevice_ : resumeDevice_)(AsDevice(device_));
    paused_ = paused;
}

// AL calls carry no context argument and go to whichever is current, so this is repeated on entry
// in case other code has switched it.
void OpenAlDevice::MakeCurrent() const {
    if (alcGetCurrentContext() != AsContext(context_))
        alcMakeContextCurrent(AsContext(context_));
}

void OpenAlDevice::Update(std::span<const VoiceState> voices, Vec3 listenerPosition) {
    MakeCurrent();
    // Serves as a stamp: each voice in the list gets this number, and one still carrying an older
    // number was left out and is released below.
    ++update_;
    for (const VoiceState& state : voices) {
        auto [it, isNew] = voices_.try_emplace(state.id);
        Voice& voice = it->second;
        if (isNew) {
            // Reading the error clears it, so the check after alGenSources cannot pick up a
            // failure from an earlier call.
            alGetError();
            alGenSources(1, &voice.source);
            if (alGetError() != AL_NO_ERROR) {
                // Out of hardware voices: this one stays unheard and is tried again next time.
                voices_.erase(it);
                if (!warnedNoSource_)
                    Log::Warning("Audio: out of sound voices, some sounds are not heard");
                warnedNoSource_ = true;
                continue;
            }
            alSourcei(voice.source, AL_SOURCE_RELATIVE, AL_TRUE);
        }
        voice.seen = update_;
        UpdateVoice(voice, state, isNew, listenerPosition);
    }

    // Ids are collected first because erasing from the map inside its own range loop would
    // invalidate the iterator.
    gone_.clear();
    for (const auto& [id, voice] : voices_)
        if (voice.seen != update_)
            gone_.push_back(id);
    for (std::uint64_t id : gone_) {
        ReleaseVoice(voices_.at(id));
        voices_.erase(id);
    }
    DropExpiredBuffers();
}

// Stopping and detaching come first, as attached buffers cannot be deleted. Only the voice's own
// streaming buffers are freed; voice.buffer belongs to buffers_ and may be shared with other
// voices.
void OpenAlDevice::ReleaseVoice(Voice& voice) {
    alSourceStop(voice.source);
    alSourcei(voice.source, AL_BUFFER, 0);
    alDeleteSources(1, &voice.source);
    for (unsigned b : voice.queued)
        alDeleteBuffers(1, &b);
    for (unsigned b : voice.spare)
        alDeleteBuffers(1, &b);
    voice.queued.clear();
    voice.spare.clear();
}

std::size_t OpenAlDevice::StreamBufferCount() const {
    std::size_t count = 0;
    for (const auto& [id, voice] : voices_)
        count += voice.queued.size() + voice.spare.size();
    return count;
}

void OpenAlDevice::UpdateVoice(Voice& voice, const VoiceState& state, bool isNew,
                               Vec3 listenerPosition) {
    // A new playId means the clip was played again, so the source must go back to the engine's
    // time even if it is still sounding.
    bool restart = isNew || state.playId != voice.playId;
    if (state.stream) {
        if (voice.buffer != 0) { // it played a whole clip before
            alSourceStop(voice.source);
            alSourcei(voice.source, AL_BUFFER, 0);
            voice.buffer = 0;
            voice.playing = false;
            restart = true;
        }
        voice.playId = state.playId;
        alSourcef(voice.source, AL_GAIN, Unit(state.volume));
        alSourcei(voice.source, AL_LOOPING, AL_FALSE); // the engine loops the stream
        // The blend scales the offset from the listener: 0 puts the source at the origin, where it
        // does not pan. With the source at x = 10, the listener at x = 4 and a blend of 0.5, it
        // lands at x = 3.
        const Vec3 offset = (state.position - listenerPosition) * Unit(state.spatialBlend);
        alSource3f(voice.source, AL_POSITION, offset.x, offset.y, offset.z);
        UpdateStreamedVoice(voice, state, restart);
        return;
    }
    if (!voice.queued.empty() || !voice.spare.empty()) { // it streamed before
        alSourceStop(voice.source);
        alSourcei(voice.source, AL_BUFFER, 0);
        voice.spare.insert(voice.spare.end(), voice.queued.begin(), voice.queued.end());
        voice.queued.clear();
        for (unsigned b : voice.spare)
            alDeleteBuffers(1, &b);
        voice.spare.clear();
        voice.playing = false;
        restart = true;
    }
    const unsigned buffer = state.clip ? BufferFor(*state.clip) : 0;
    // Covers a change of clip as well as new data in the same clip. AL rejects a buffer change on
    // a playing or paused source, hence the stop first.
    if (buffer != voice.buffer) {
        alSourceStop(voice.source);
        alSourcei(voice.source, AL_BUFFER, static_cast<ALint>(buffer));
        voice.buffer = buffer;
        voice.playing = false;
        restart = true;
    }
    voice.playId = state.playId;

    alSourcef(voice.source, AL_GAIN, Unit(state.volume));
    alSourcei(voice.source, AL_LOOPING, state.loop ? AL_TRUE : AL_FALSE);
    const Vec3 offset = (state.position - listenerPosition) * Unit(state.spatialBlend);
    alSource3f(voice.source, AL_POSITION, offset.x, offset.y, offset.z);

    // A held voice keeps its source and position settings up to date but makes no sound. Clearing
    // playing makes the next unheld update fall through to the seek and play below.
    if (!state.playing || buffer == 0) {
        if (voice.playing)
            alSourcePause(voice.source);
        voice.playing = false;
        return;
    }
    // Same play, already sounding: the card runs on by itself. Otherwise start (or resume) at
    // the engine's time, so what is heard matches what the engine counts.
    if (!restart && voice.playing)
        return;
    if (restart)
        alSourceStop(voice.source);
    const AudioClip& clip = *state.clip;
    const double frame = static_cast<double>(state.time) * clip.SampleRate();
    const double last = static_cast<double>(clip.Frames() - 1);
    // AL rejects an offset past the end, so it is held to the last frame. At 1.5 s and 44100 Hz
    // the offset is 66150; in a clip of 60000 frames it would be 59999.
    const auto at = static_cast<ALint>(std::clamp(frame, 0.0, std::min(last, double{INT_MAX})));
    alSourcei(voice.source, AL_SAMPLE_OFFSET, at);
    alSourcePlay(voice.source);
    voice.playing = true;
}

// Appends the block to the source's queue and records its buffer in voice.queued, so both lists
// stay in the same order. Blocks of more than two channels are averaged into mono first.
bool OpenAlDevice::QueueBlock(Voice& voice, const AudioStream& stream, std::size_t index) {
    const AudioStream::Block& block = stream.BlockAt(index);
    const std::int16_t* pcm = block.samples.data();
    // Counted from frames rather than samples.size(), because the vector keeps room for a whole
    // block even when fewer frames are in use.
    std::size_t count = block.frames * static_cast<std::size_t>(stream.Channels());
    ALenum format = AL_FORMAT_MONO16;
    if (stream.Channels() == 2) {
        format = AL_FORMAT_STEREO16;
    } else if (stream.Channels() > 2) {
        const auto channels = static_cast<std::size_t>(stream.Channels());
        mixdown_.resize(block.frames);
        for (std::size_t f = 0; f < block.frames; ++f) {
            int sum = 0;
            for (std::size_t c = 0; c < channels; ++c)
                sum += block.samples[f * channels + c];
            mixdown_[f] = static_cast<std::int16_t>(sum / static_cast<int>(channels));
        }
        pcm = mixdown_.data();
        count = block.frames;
    }
    alGetError();
    ALuint buffer = 0;
    if (!voice.spare.empty()) {
        buffer = voice.spare.back();
        voice.spare.pop_back();
    } else {
        alGenBuffers(1, &buffer);
        if (alGetError() != AL_NO_ERROR)
            return false;
    }
    // AL copies the samples during this call, so the stream may reuse the block and mixdown_ may
    // be overwritten afterwards. An error here stays pending and is caught by the check after
    // queueing.
    alBufferData(buffer, format, pcm, static_cast<ALsizei>(count * sizeof(std::int16_t)),
                 stream.SampleRate());
    alSourceQueueBuffers(voice.source, 1, &buffer);
    if (alGetError() != AL_NO_ERROR) {
        // At this point the buffer is in neither queued nor spare, so it would leak if not deleted
        // here.
        alDeleteBuffers(1, &buffer);
        return false;
    }
    voice.queued.push_back(buffer);
    voice.lastSerial = block.serial;
    return true;
}

void OpenAlDevice::UpdateStreamedVoice(Voice& voice, const VoiceState& state, bool restart) {
    const AudioStream& stream = *state.stream;
    // Buffers the card has played through go back to the spares.
    ALint processed = 0;
    // Done before anything is queued, so finished buffers can be refilled instead of new ones
    // being made.
    alGetSourcei(voice.source, AL_BUFFERS_PROCESSED, &processed);
    while (processed-- > 0 && !voice.queued.empty()) {
        ALuint done = 0;
        alSourceUnqueueBuffers(voice.source, 1, &done);
        std::erase(voice.queued, done);
        voice.spare.push_back(done);
    }
    if (!state.playing) {
        if (voice.playing)
            alSourcePause(voice.source);
        voice.playing = false;
        return;
    }
    ALint alState = AL_STOPPED;
    // The state tells a source that ran out of blocks from one that was paused: voice.playing
    // still set on a stopped source means the queue ran dry.
    alGetSourcei(voice.source, AL_SOURCE_STATE, &alState);
    // Start again at the engine's time after a restart or a jump, when the card ran dry, and
    // when it fell so far behind that the blocks it still has queued are no longer held.
    restart = restart || voice.epoch != stream.Epoch() ||
              (voice.playing && alState == AL_STOPPED) ||
              voice.queued.size() > AudioStream::kBlocks + 1;
    voice.epoch = stream.Epoch();
    if (stream.BlockCount() == 0)
        return;
    if (restart) {
        alSourceStop(voice.source);
        // Setting buffer 0 on a stopped source empties its whole queue at once, which frees every
        // queued buffer for reuse.
        alSourcei(voice.source, AL_BUFFER, 0);
        voice.spare.insert(voice.spare.end(), voice.queued.begin(), voice.queued.end());
        voice.queued.clear();
        voice.playing = false;
        for (std::size_t i = 0; i < stream.BlockCount(); ++i)
            if (!QueueBlock(voice, stream, i))
                return;
        const double frame = static_cast<double>(state.time) * stream.SampleRate();
        // The offset counts from the start of the queue, not of the clip. At 0.625 s and 48000 Hz
        // the frame is 30000; if the first held block starts at 24000, playback begins 6000 frames
        // into it.
        const double into = frame - static_cast<double>(stream.BlockAt(0).firstFrame);
        const double last = static_cast<double>(stream.BlockAt(0).frames - 1);
        alSourcei(voice.source, AL_SAMPLE_OFFSET,
                  static_cast<ALint>(std::clamp(into, 0.0, std::max(last, 0.0))));
        alSourcePlay(voice.source);
        voice.playing = true;
        return;
    }
    // Serials grow with each decoded block, so with lastSerial at 7 and blocks 5 to 8 held, only
    // block 8 is queued.
    for (std::size_t i = 0; i < stream.BlockCount(); ++i)
        if (stream.BlockAt(i).serial > voice.lastSerial && !QueueBlock(voice, stream, i))
            return;
    if (!voice.playing || alState != AL_PLAYING) {
        alSourcePlay(voice.source); // resumes where the pause held it
        voice.playing = true;
    }
}

// Results are shared by sample block, so voices playing the same data use one buffer. Failures are
// not stored, so a later update tries again.
unsigned OpenAlDevice::BufferFor(const AudioClip& clip) {
    std::shared_ptr<const SampleBlock> data = clip.SharedSamples();
    if (!data || data->empty())
        return 0;
    if (auto it = buffers_.find(data); it != buffers_.end())
        return it->second;

    const std::int16_t* pcm = data->data();
    std::size_t count = data->size();
    ALenum format = AL_FORMAT_MONO16;
    if (clip.Channels() == 2) {
        format = AL_FORMAT_STEREO16;
    } else if (clip.Channels() > 2) {
        // AL plays one or two channels: fold the rest into one.
        const auto channels = static_cast<std::size_t>(clip.Channels());
        mixdown_.resize(clip.Frames());
        for (std::size_t f = 0; f < mixdown_.size(); ++f) {
            // The average of 16-bit samples fits 16 bits again: 300, -100 and 400 sum to 600 and
            // give 200.
            int sum = 0;
            for (std::size_t c = 0; c < channels; ++c)
                sum += (*data)[f * channels + c];
            mixdown_[f] = static_cast<std::int16_t>(sum / static_cast<int>(channels));
        }
        pcm = mixdown_.data();
        count = mixdown_.size();
    }
    // AL takes the byte size as an int, so a larger clip is left unheard instead of passing a size
    // that does not fit.
    if (count > static_cast<std::size_t>(INT_MAX) / sizeof(std::int16_t))
        return 0;

    alGetError();
    ALuint buffer = 0;
    alGenBuffers(1, &buffer);
    if (alGetError() != AL_NO_ERROR)
        return 0;
    alBufferData(buffer, format, pcm, static_cast<ALsizei>(count * sizeof(std::int16_t)),
                 clip.SampleRate());
    if (alGetError() != AL_NO_ERROR) {
        alDeleteBuffers(1, &buffer);
        return 0;
    }
    // The key becomes a weak pointer, so this entry does not keep the clip's samples in memory.
    buffers_.emplace(std::move(data), buffer);
    return buffer;
}

void OpenAlDevice::DropExpiredBuffers() {
    for (auto it = buffers_.begin(); it != buffers_.end();) {
        if (!it->first.expired()) {
            ++it;
            continue;
        }
        // Voices have moved off dropped data already; this only guards a buffer still bound.
        for (auto& [id, voice] : voices_) {
            if (voice.buffer == it->second) {
                alSourceStop(voice.source);
                alSourcei(voice.source, AL_BUFFER, 0);
                voice.buffer = 0;
                voice.playing = false;
            }
        }
        // AL refuses to delete a buffer that a source still uses, so it is detached above first.
        // Erasing returns the next entry, which keeps the loop valid.
        alDeleteBuffers(1, &it->second);
        it = buffers_.erase(it);
    }
}

} // namespace engine
