// Cost of the audio step with a busy soundscape (17 effects and the music), and of decoding
// the shipped theme.
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioClips.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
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

} // namespace
