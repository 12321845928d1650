#include "AudioFixture.h"
#include "tests/support/AllocationCount.h"

#include <gtest/gtest.h>

namespace engine::testing {
namespace {

using AudioAllocationTest = AudioWorld;

// Effects that end and start again, the music looping, the pause coming and going.
TEST_F(AudioAllocationTest, TheAudioStepAllocatesNothingOnceWarm) {
    std::vector<AudioSource*> sources;
    for (int i = 0; i < 18; ++i) {
        AudioSource* source =
            MakeSource(MakeClip(i == 17 ? 2.0f : 0.05f * static_cast<float>(1 + i % 4)));
        source->loop = i == 17;
        source->ignoreListenerPause = i % 3 == 0;
        source->Play();
        sources.push_back(source);
    }
    runtime.Step(); // warm: the voice list has grown to all of them

    Scene& scene = runtime.GetScene();
    AllocationWindow window;
    for (int frame = 0; frame < 300; ++frame) {
        AudioListener::SetPaused(frame % 50 >= 40);
        for (AudioSource* source : sources)
            if (!source->IsPlaying() && !source->IsHeld())
                source->Play();
        audio.Step(scene, runtime.GetClock());
    }
    EXPECT_EQ(window.Close(), 0);
    EXPECT_EQ(device->updates, 301);
    // It did work: every source still going was handed to the device.
    std::size_t going = 0;
    for (AudioSource* source : sources)
        going += source->IsPlaying() || source->IsHeld();
    EXPECT_GT(going, 10u);
    EXPECT_EQ(device->last.size(), going);
}

} // namespace
} // namespace engine::testing
