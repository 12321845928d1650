#pragma once

// Hears what the game plays: an audio device that writes down every voice as it starts (a new
// play of a source), with the frame and the clip's name, and a vibration that writes down every
// buzz. Both are the engine's own for as long as the recorder lives.

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "engine/device/Haptics.h"
#include "engine/time/Scheduler.h"

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace game::testing {

struct Started {
    std::uint64_t frame;
    std::string clip;
};

class SoundRecorder {
public:
    SoundRecorder() {
        engine::AudioSystem::SetDevice(std::make_unique<Device>(*this));
        engine::Haptics::Set(std::make_unique<Buzzer>(*this));
    }
    ~SoundRecorder() {
        engine::AudioSystem::SetDevice(nullptr);
        engine::Haptics::Set(nullptr);
    }
    SoundRecorder(const SoundRecorder&) = delete;
    SoundRecorder& operator=(const SoundRecorder&) = delete;

    // Every start so far, oldest first.
    const std::vector<Started>& Starts() const { return starts_; }
    // The frames in which `clip` started, oldest first.
    std::vector<std::uint64_t> FramesOf(const std::string& clip) const {
        std::vector<std::uint64_t> frames;
        for (const Started& s : starts_)
            if (s.clip == clip)
                frames.push_back(s.frame);
        return frames;
    }
    bool StartedIn(const std::string& clip, std::uint64_t frame) const {
        for (const Started& s : starts_)
            if (s.clip == clip && s.frame == frame)
                return true;
        return false;
    }
    // The starts of clips whose name begins with `prefix`.
    std::vector<Started> StartsOf(const std::string& prefix) const {
        std::vector<Started> found;
        for (const Started& s : starts_)
            if (s.clip.starts_with(prefix))
                found.push_back(s);
        return found;
    }
    // A clip started twice in one frame, as "name in frame N"; empty when none was.
    std::string Doubled() const {
        std::set<std::pair<std::uint64_t, std::string>> seen;
        for (const Started& s : starts_)
            if (!seen.insert({s.frame, s.clip}).second)
                return s.clip + " in frame " + std::to_string(s.frame);
        return {};
    }
    // Every buzz asked for, in milliseconds.
    const std::vector<int>& Buzzes() const { return buzzes_; }

private:
    class Device : public engine::AudioDevice {
    public:
        explicit Device(SoundRecorder& recorder) : recorder_(recorder) {}
        const std::string& Name() const override { return name_; }
        bool WantsSamples() const override { return false; }
        void Update(std::span<const engine::VoiceState> voices, engine::Vec3) override {
            const engine::Scheduler* scheduler = engine::Scheduler::Current();
            const std::uint64_t frame = scheduler ? scheduler->GetClock().FrameCount() : 0;
            for (const engine::VoiceState& voice : voices)
                if (voice.playing && voice.clip && seen_.insert({voice.id, voice.playId}).second)
                    recorder_.starts_.push_back({frame, voice.clip->Name()});
        }

    private:
        SoundRecorder& recorder_;
        std::string name_ = "recorder";
        std::set<std::pair<std::uint64_t, std::uint64_t>> seen_;
    };
    class Buzzer : public engine::Haptics {
    public:
        explicit Buzzer(SoundRecorder& recorder) : recorder_(recorder) {}
        void Vibrate(int milliseconds) override { recorder_.buzzes_.push_back(milliseconds); }

    private:
        SoundRecorder& recorder_;
    };

    std::vector<Started> starts_;
    std::vector<int> buzzes_;
};

} // namespace game::testing
