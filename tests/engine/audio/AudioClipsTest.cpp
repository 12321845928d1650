#include "AudioFixture.h"

#include "engine/audio/AudioClips.h"

#include <gtest/gtest.h>

#include <functional>
#include <sys/stat.h>
#include <unistd.h>

namespace engine::testing {
namespace {

using AudioClipsTest = AudioWorld;

// Runs `fn` in every frame's update while it is set.
class EveryFrame : public Component {
public:
    std::function<void()> fn;

protected:
    void OnFrame() override {
        if (fn)
            fn();
    }
};

TEST_F(AudioClipsTest, LoadFindsWavAndOggByResourcePath) {
    WriteBytes(content / "Sounds/Sounds/Tap.wav", MonoWav(0.25f));
    std::filesystem::copy_file(std::filesystem::path(PB_SOURCE_CONTENT_DIR) /
                                   "Sounds/Music/Theme.ogg",
                               content.path() / "Theme.ogg");

    auto tap = AudioClips::Load("Sounds/Sounds/Tap");
    ASSERT_NE(tap, nullptr);
    EXPECT_EQ(tap->Name(), "Tap");
    EXPECT_EQ(tap->SourceFile(), content.path() / "Sounds/Sounds/Tap.wav");
    EXPECT_FLOAT_EQ(tap->Length(), 0.25f);
    EXPECT_EQ(tap->LoadState(), AudioClip::DataState::Loaded);

    auto theme = AudioClips::Load("Theme");
    ASSERT_NE(theme, nullptr);
    EXPECT_EQ(theme->Name(), "Theme");
    EXPECT_NEAR(theme->Length(), 9.6f, 0.02f);
    EXPECT_EQ(log.Lines().size(), 0u);
}

TEST_F(AudioClipsTest, MissingUnsafeAndBrokenFilesGiveNone) {
    // A file just outside the content folder, and one inside: unsafe paths reach neither.
    const std::string outside = content.path().filename().string() + "-x";
    WriteBytes(content.path().parent_path() / (outside + ".wav"), MonoWav(0.1f));
    WriteBytes(content / "Sounds/x.wav", MonoWav(0.1f));
    for (const std::string& path :
         {std::string("Sounds/Missing"), "../" + outside, std::string("Sounds/../Sounds/x"),
          std::string("/Sounds/x"), std::string("Sounds\\x"), std::string("")})
        EXPECT_EQ(AudioClips::Load(path), nullptr) << path;
    std::filesystem::remove(content.path().parent_path() / (outside + ".wav"));
    EXPECT_EQ(log.Lines().size(), 0u) << "missing and unsafe paths are quiet";

    WriteBytes(content / "Sounds/Broken.wav",
               {'R', 'I', 'F', 'F', 9, 0, 0, 0, 'W', 'A', 'V', 'E', 'f'});
    EXPECT_EQ(AudioClips::Load("Sounds/Broken"), nullptr);
    EXPECT_EQ(log.CountWith(LogType::Warning, {"Broken.wav"}), 1);
}

TEST_F(AudioClipsTest, FilesThatCannotBeSoundsAreRefusedUnreadWithTheReason) {
    const std::filesystem::path folder = content / "Sounds";
    std::filesystem::create_directories(folder / "Folder.wav");
    ASSERT_EQ(::mkfifo((folder / "Fifo.ogg").c_str(), 0644), 0);
    WriteBytes(folder / "Sparse.wav", MonoWav(0.1f));
    ASSERT_EQ(::truncate((folder / "Sparse.wav").c_str(), 8LL << 30), 0);
    struct Case {
        const char* path;
        const char* reason;
    };
    const Case cases[] = {
        {"Sounds/Folder", "Folder.wav: not a regular file (a folder)"},
        {"Sounds/Fifo", "Fifo.ogg: not a regular file (a FIFO)"},
        {"Sounds/Sparse", "Sparse.wav: too large (8589934592 bytes, at most 67108864)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        log.Clear();
        EXPECT_EQ(AudioClips::Load(c.path), nullptr);
        EXPECT_EQ(log.CountWith(LogType::Warning, {"Cannot load audio file", c.reason}), 1);
    }
}

// Requests complete at the audio step of a later frame than the one they were made in.
TEST_F(AudioClipsTest, LoadAsyncCompletesAtALaterFramesStep) {
    WriteBytes(content / "Sounds/Sounds/Tap.wav", MonoWav(0.5f));
    runtime.Step();

    // Made during a frame's update: not done when that frame ends.
    std::shared_ptr<AudioLoadRequest> inFrame;
    auto* caller = runtime.GetScene().CreateObject("Caller")->AddComponent<EveryFrame>();
    caller->fn = [&] {
        inFrame = AudioClips::LoadAsync("Sounds/Sounds/Tap");
        caller->fn = nullptr;
    };
    runtime.Step();
    ASSERT_NE(inFrame, nullptr);
    EXPECT_FALSE(inFrame->IsDone());
    EXPECT_EQ(inFrame->Clip(), nullptr);
    runtime.Step();
    ASSERT_TRUE(inFrame->IsDone());
    ASSERT_NE(inFrame->Clip(), nullptr);
    EXPECT_EQ(inFrame->Clip()->Name(), "Tap");

    // Made between frames: not done in the call, done after the next step.
    auto between = AudioClips::LoadAsync("Sounds/Sounds/Tap");
    auto missing = AudioClips::LoadAsync("Sounds/Sounds/Missing");
    auto unsafe = AudioClips::LoadAsync("../Tap");
    for (auto* r : {&between, &missing, &unsafe})
        EXPECT_FALSE((*r)->IsDone());
    runtime.Step();
    for (auto* r : {&between, &missing, &unsafe})
        EXPECT_TRUE((*r)->IsDone());
    EXPECT_NE(between->Clip(), nullptr);
    EXPECT_EQ(missing->Clip(), nullptr);
    EXPECT_EQ(unsafe->Clip(), nullptr);
}

TEST_F(AudioClipsTest, ABundleLoadsItsClipsByPlainName) {
    WriteBytes(content / "Bundles/Extra/Boom.wav", MonoWav(0.2f));
    auto request = AudioBundle("Bundles/Extra").LoadAsync("Boom");
    runtime.Step();
    ASSERT_TRUE(request->IsDone());
    ASSERT_NE(request->Clip(), nullptr);
    EXPECT_EQ(request->Clip()->Name(), "Boom");
    EXPECT_FLOAT_EQ(request->Clip()->Length(), 0.2f);
}

// Only a clip read from a file, not marked to keep its data, lets its data go; reading it
// back brings the same sound.
TEST_F(AudioClipsTest, UnloadAndLoadAudioData) {
    WriteBytes(content / "Tap.wav", MonoWav(0.5f));
    auto clip = AudioClips::Load("Tap");
    ASSERT_NE(clip, nullptr);
    const std::vector<std::int16_t> samples(clip->Samples().begin(), clip->Samples().end());

    clip->UnloadAudioData(); // preloads its data by default
    EXPECT_EQ(clip->LoadState(), AudioClip::DataState::Loaded);
    auto memory = MakeClip(0.5f);
    memory->preloadAudioData = false;
    memory->UnloadAudioData(); // nothing to read it back from
    EXPECT_EQ(memory->LoadState(), AudioClip::DataState::Loaded);
    EXPECT_EQ(memory->Samples().size(), 500u);

    clip->preloadAudioData = false;
    clip->UnloadAudioData();
    EXPECT_EQ(clip->LoadState(), AudioClip::DataState::Unloaded);
    EXPECT_TRUE(clip->Samples().empty());
    EXPECT_EQ(clip->SharedSamples(), nullptr);
    EXPECT_FLOAT_EQ(clip->Length(), 0.5f);

    // Without data a source plays nothing.
    AudioSource* source = MakeSource(clip);
    source->Play();
    EXPECT_FALSE(source->IsPlaying());

    EXPECT_TRUE(clip->LoadAudioData());
    EXPECT_EQ(clip->LoadState(), AudioClip::DataState::Loaded);
    EXPECT_EQ(std::vector<std::int16_t>(clip->Samples().begin(), clip->Samples().end()), samples);

    // Dropped while playing, the playback ends at the next step.
    source->Play();
    runtime.Step();
    EXPECT_TRUE(source->IsPlaying());
    clip->UnloadAudioData();
    runtime.Step();
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_EQ(device->Find(clip.get()), nullptr);

    // A file gone by the time it is read back leaves the clip failed, with a warning.
    std::filesystem::remove(content / "Tap.wav");
    EXPECT_FALSE(clip->LoadAudioData());
    EXPECT_EQ(clip->LoadState(), AudioClip::DataState::Failed);
    EXPECT_EQ(log.CountWith(LogType::Warning, {"Tap.wav"}), 1);
}

} // namespace
} // namespace engine::testing
