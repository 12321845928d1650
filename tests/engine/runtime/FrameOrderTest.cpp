/*
 * Drives a whole Runtime one step at a time and checks the order in which it reaches its parts. In
 * the first two tests, components, systems and callbacks append a word to one shared journal
 * through Note, and the test compares that list with the expected sequence. Each of them points
 * the journal at its own vector before building a Runtime and resets it once the Runtime is gone.
 * The last test uses no journal: it loads scenes by name and looks at which scene is left.
 */
#include "engine/async/Delay.h"
#include "engine/async/Task.h"
#include "engine/input/ScriptedInput.h"
#include "engine/rope/Rope.h"
#include "engine/rope/RopeChain.h"
#include "engine/rope/RopeCursor.h"
#include "engine/runtime/Runtime.h"
#include "engine/runtime/SceneRegistry.h"
#include "engine/time/Routine.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiRect.h"
#include "tests/support/LogCapture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using engine::testing::LogCapture;
using ::testing::ElementsAre;

namespace engine {
namespace {

// Borrowed from the running test. Note uses it unchecked, so it must be set for as long as a
// component, routine or system can still call Note.
std::vector<std::string>* g_journal = nullptr;
void Note(std::string s) {
    g_journal->push_back(std::move(s));
}

class Phases : public Component {
protected:
    void OnFirstActive() override { Note("first"); }
    // Reads the pointer during the update, so the entry also shows what input state a component
    // sees in that frame.
    void OnFrame() override { Note(Input::Current()->PointerDown() ? "frame(down)" : "frame"); }
    void OnAfterFrame() override { Note("after"); }
    void OnDraw() override { Note("draw"); }
    void OnDestroyed() override { Note("destroyed"); }
};

class Stepper : public FrameSystem {
public:
    explicit Stepper(const char* name) : name_(name) {}
    void Step(Scene&, const Clock&) override { Note(name_); }

private:
    const char* name_;
};

// Shown by its chain when the rope grows.
class Link : public Component {
protected:
    void OnEnabled() override { Note("link"); }
};

// Grows its rope after the frame's updates, so the rope step has a link to show.
class Grower : public Component {
protected:
    // Growing here puts "link" between "after" and "physics". The next frame sets the same length
    // again, which shows no further link.
    void OnAfterFrame() override { Owner().GetComponent<RopeCursor>()->SetLength(0.5f); }
};

// Waits before its first note, so starting it writes nothing and the entry marks where the frame
// resumes routines.
Routine EveryFrame() {
    for (;;) {
        co_await NextFrame{};
        Note("routine");
    }
}

Task<void> AfterDelay() {
    co_await Delay(10);
    Note("delay");
}

TEST(FrameOrderTest, OneFrameRunsItsStepsInOrder) {
    std::vector<std::string> journal;
    g_journal = &journal;
    {
        // One step is 10 ms, which matches the wait in AfterDelay, so the delay comes due within
        // the first step.
        Runtime runtime(10 * Clock::kNsPerMs);
        ScriptedInput script;
        runtime.GetInput().SetSource(&script);
        Stepper physics("physics"), render("render");
        runtime.AddSystem(Runtime::Phase::Physics, &physics);
        runtime.AddSystem(Runtime::Phase::Render, &render);

        // A button over the whole screen, and a rope of one segment that can grow to two.
        SceneObject* ui = runtime.GetScene().CreateObject("canvas");
        ui->AddComponent<Canvas>();
        SceneObject* buttonObject = runtime.GetScene().CreateObject("button", &ui->GetTransform());
        buttonObject->AddComponent<UiRect>()->Stretch();
        buttonObject->AddComponent<Button>()->onClick.AddListener([] { Note("click"); });
        SceneObject* bridge = runtime.GetScene().CreateObject("bridge");
        // Kept inactive while it is put together, so the segment limit and link template are set
        // before its components become enabled.
        bridge->SetActive(false);
        bridge->AddComponent<Rope>()->maxSegments = 2;
        bridge->AddComponent<RopeCursor>();
        auto* chain = bridge->AddComponent<RopeChain>();
        chain->linkTemplate = std::make_shared<Template>(
            "Link", [](SceneObject& root) { root.AddComponent<Link>(); });
        bridge->AddComponent<Grower>();
        bridge->SetActive(true);
        // Drops whatever the setup noted, so that a "link" entry can only come from the growth
        // during the step.
        journal.clear();

        SceneObject* obj = runtime.GetScene().CreateObject("a");
        auto* phases = obj->AddComponent<Phases>();
        phases->StartRoutine(EveryFrame());
        AfterDelay();
        tweens::Move(obj->GetTransform(), {1, 0, 0}, 1.0f)->OnUpdate([] { Note("tween"); });
        // Press and release are both queued before the step: the click is delivered first, and the
        // update of that same frame still sees the pointer down.
        script.Press({5, 5});
        script.Release({5, 5});
        // Destroy only takes effect at the end of the frame: the object still gets its first,
        // frame, after and draw calls, and "destroyed" is the last entry.
        runtime.GetScene().Destroy(obj);

        runtime.Step();
        EXPECT_THAT(journal,
                    ElementsAre("click", "first", "frame(down)", "tween", "routine", "delay",
                                "after", "link", "physics", "draw", "render", "destroyed"));
        journal.clear();
        runtime.Step();
        // The routine and tween went with their object, the delay has run and no input is left, so
        // only the two systems note anything.
        EXPECT_THAT(journal, ElementsAre("physics", "render"));
    }
    g_journal = nullptr;
}

TEST(FrameOrderTest, SystemsRemovedDuringAPhaseAreSkipped) {
    std::vector<std::string> journal;
    g_journal = &journal;
    {
        Runtime runtime;
        Stepper b("b");
        struct Remover : FrameSystem {
            Runtime* runtime = nullptr;
            FrameSystem* victim = nullptr;
            void Step(Scene&, const Clock&) override {
                Note("a");
                // Removes a system of the phase that is being stepped at this moment.
                runtime->RemoveSystem(victim);
            }
        } a;
        a.runtime = &runtime;
        a.victim = &b;
        // Added before b, so a steps first and b is removed while its turn is still to come.
        runtime.AddSystem(Runtime::Phase::Physics, &a);
        runtime.AddSystem(Runtime::Phase::Physics, &b);
        runtime.Step();
        EXPECT_THAT(journal, ElementsAre("a"));
    }
    g_journal = nullptr;
}

TEST(FrameOrderTest, LoadsAskedForDuringALoadFollowIt) {
    const LogCapture quiet;
    struct Redirect : Component {
        // Runs while the scene's builder is still adding objects, so this request arrives in the
        // middle of a load.
        void OnCreated() override { Runtime::Current()->LoadScene("Game"); }
    };
    int games = 0;
    SceneRegistry::Register("Boot",
                            [](Scene& s) { s.CreateObject("boot")->AddComponent<Redirect>(); });
    SceneRegistry::Register("Game", [&](Scene& s) {
        ++games;
        s.CreateObject("game");
    });
    {
        Runtime runtime;
        runtime.LoadScene("Boot");
        // No Step is needed: the load of Game has followed by the time the outer LoadScene
        // returns, and Boot's objects are gone.
        EXPECT_EQ(runtime.ActiveSceneName(), "Game");
        EXPECT_EQ(games, 1);
        EXPECT_EQ(runtime.GetScene().Find("boot"), nullptr);
        EXPECT_NE(runtime.GetScene().Find("game"), nullptr);

        // A scene that keeps asking for itself is stopped rather than looping.
        SceneRegistry::Register("Loop",
                                [](Scene& s) { s.CreateObject("l")->AddComponent<Redirect>(); });
        // Game now asks for itself as well, so the chain runs Loop, Game, Game and so on until the
        // runtime cuts it off.
        SceneRegistry::Register("Game",
                                [](Scene& s) { s.CreateObject("g")->AddComponent<Redirect>(); });
        runtime.LoadScene("Loop");
        EXPECT_EQ(runtime.ActiveSceneName(), "Game");
    }
    // The registry is shared beyond this test, and one builder registered here captured the local
    // counter by reference.
    SceneRegistry::Clear();
}

} // namespace
} // namespace engine
