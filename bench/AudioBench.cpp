// Cost of the audio step with a busy soundscape (17 effects and the music), of decoding the
// shipped theme, and of starting it (load and the first audio step) whole or streamed.
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioClips.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/resources/Resources.h"
#include "engine/runtime/Runtime.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <vector>

namespace {

struct Soundscape {
    static constexpr int kEffects = 17;
    engine::Runtime runtime;
    engine::AudioSystem& audio = runtime.GetAudio();
    std::vector<engine::AudioSource*> sources;

    Soundscape() {
        auto effect =
            std::make_shared<engine::AudioClip>("Tap", 1, 22050, std::vector<std::int16_t>(1323));
        auto music = std::make_shared<engine::AudioClip>("Theme", 1, 22050,
                                                         std::vector<std::int16_t>(22050 * 10));
        engine::Scene& scene = runtime.GetScene();
        for (int i = 0; i <= kEffects; ++i) {
            auto* source = scene.CreateObject("Sound")->AddComponent<engine::AudioSource>();
            source->clip = i == kEffects ? music : effect;
            source->loop = i == kEffects;
            source->Play();
            sources.push_back(source);
        }
        runtime.Step(); // the clock now holds a 1/60 s frame
    }
};

void BM_AudioStep(benchmark::State& state) {
    Soundscape bench;
    for (auto _ : state) {
        bench.audio.Step(bench.runtime.GetScene(), bench.runtime.GetClock());
        // Effects end every few frames; start them again as a game would.
        for (engine::AudioSource* source : bench.sources)
            if (!source->IsPlaying())
                source->Play();
    }
    benchmark::DoNotOptimize(bench.sources.back()->Time());
}
BENCHMARK(BM_AudioStep);

void BM_DecodeTheme(benchmark::State& state) {
    std::ifstream in(std::filesystem::path(PB_SOURCE_CONTENT_DIR) / "Sounds/Music/Theme.ogg",
                     std::ios::binary);
    const std::vector<unsigned char> bytes(std::istreambuf_iterator<char>(in), {});
    std::string error;
    for (auto _ : state) {
        auto clip = engine::AudioClips::Decode("Theme", bytes, error);
        if (!clip) {
            state.SkipWithError(error.c_str());
            break;
        }
        benchmark::DoNotOptimize(clip->Samples().data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(bytes.size()));
}
BENCHMARK(BM_DecodeTheme)->Unit(benchmark::kMillisecond);

// What the first frame pays for the music: reading the track and the audio step that starts it.
// Arg 0 decodes it whole, arg 1 streams it.
void BM_StartTheme(benchmark::State& state) {
    const bool streamed = state.range(0) != 0;
    engine::Resources::SetContentRoot(PB_SOURCE_CONTENT_DIR);
    engine::Runtime runtime;
    engine::AudioSystem& audio = runtime.GetAudio();
    auto* source = runtime.GetScene().CreateObject("Music")->AddComponent<engine::AudioSource>();
    source->loop = true;
    runtime.Step();
    std::size_t held = 0;
    for (auto _ : state) {
        source->clip = streamed ? engine::AudioClips::LoadStreamed("Sounds/Music/Theme")
                                : engine::AudioClips::Load("Sounds/Music/Theme");
        if (!source->clip) {
            state.SkipWithError("no theme");
            break;
        }
        source->Play();
        audio.Step(runtime.GetScene(), runtime.GetClock());
        held = streamed ? (source->Stream() ? source->Stream()->SampleBytes() : 0)
                        : source->clip->Samples().size_bytes();
        source->Stop();
    }
    state.counters["pcm_bytes"] = static_cast<double>(held);
    state.SetLabel(streamed ? "streamed" : "whole");
}
BENCHMARK(BM_StartTheme)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The steady cost of a streamed track: a block decoded every quarter second.
void BM_StreamedThemeStep(benchmark::State& state) {
    engine::Resources::SetContentRoot(PB_SOURCE_CONTENT_DIR);
    engine::Runtime runtime;
    engine::AudioSystem& audio = runtime.GetAudio();
    auto* source = runtime.GetScene().CreateObject("Music")->AddComponent<engine::AudioSource>();
    source->clip = engine::AudioClips::LoadStreamed("Sounds/Music/Theme");
    source->loop = true;
    source->Play();
    runtime.Step();
    for (auto _ : state)
        audio.Step(runtime.GetScene(), runtime.GetClock());
    benchmark::DoNotOptimize(source->Time());
}
BENCHMARK(BM_StreamedThemeStep);

} // namespace
