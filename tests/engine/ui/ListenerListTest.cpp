/*
 * Exercises the listener lists behind clicks and slider changes: order of calls, removal by id,
 * exceptions, and changes made while the list is being run. Listeners append to a local vector, so
 * the vector's content shows who ran and when. Exceptions are observed through a LogCapture, which
 * is created before the event is invoked.
 */
#include "engine/ui/ClickEvent.h"
#include "engine/ui/Slider.h"
#include "tests/support/LogCapture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace engine {
namespace {

using ::testing::ElementsAre;
using testing::LogCapture;

TEST(ClickEventTest, ListenersRunInOrderUntilRemoved) {
    ClickEvent event;
    std::vector<std::string> calls;
    const auto a = event.AddListener([&] { calls.push_back("a"); });
    const auto b = event.AddListener([&] { calls.push_back("b"); });
    event.AddListener([&] { calls.push_back("c"); });
    EXPECT_NE(a, b);
    EXPECT_EQ(event.ListenerCount(), 3u);

    event.Invoke();
    event.RemoveListener(b);
    // The count of calls after the next Invoke shows that this removal took nothing else with it.
    event.RemoveListener(b + 1000); // unknown: ignored
    event.Invoke();
    EXPECT_THAT(calls, ElementsAre("a", "b", "c", "a", "c"));

    event.RemoveAllListeners();
    EXPECT_EQ(event.ListenerCount(), 0u);
    event.Invoke();
    EXPECT_EQ(calls.size(), 5u);
}

TEST(ClickEventTest, AThrowingListenerIsLoggedAndTheRestStillRun) {
    LogCapture log;
    ClickEvent event;
    std::vector<std::string> calls;
    event.AddListener([] { throw std::runtime_error("listener broke"); });
    event.AddListener([&] { calls.push_back("second"); });
    // An int carries no message, so it must be caught apart from std::exception and is logged with
    // a fixed text.
    event.AddListener([] { throw 42; });
    event.AddListener([&] { calls.push_back("fourth"); });

    EXPECT_NO_THROW(event.Invoke());
    EXPECT_THAT(calls, ElementsAre("second", "fourth"));
    EXPECT_THAT(log.Of(LogType::Exception), ElementsAre("listener broke", "unknown exception"));
}

TEST(ClickEventTest, ChangesDuringInvokeTakeEffectAtOnceForRemovalsAndNextTimeForAdditions) {
    ClickEvent event;
    std::vector<std::string> calls;
    // Captured by reference because the ids are assigned only after the first lambda has been
    // created.
    ClickEvent::ListenerId self = 0, next = 0;
    // The listener's own state must outlive its removal while it still runs.
    auto name = std::make_shared<std::string>("self");
    self = event.AddListener([&, name] {
        event.RemoveListener(self);
        event.RemoveListener(next);
        event.AddListener([&] { calls.push_back("added"); });
        calls.push_back(*name);
    });
    // Leaves the copy inside the listener as the sole owner of the string, so reading it after the
    // self-removal would fail if the closure were destroyed at once.
    name.reset();
    next = event.AddListener([&] { calls.push_back("next"); });

    event.Invoke();
    // "next" was registered when Invoke began, so its absence proves that the removal took effect
    // in the middle of the run.
    EXPECT_THAT(calls, ElementsAre("self"));
    event.Invoke();
    EXPECT_THAT(calls, ElementsAre("self", "added"));
}

TEST(SliderEventTest, ListenersGetTheValue) {
    LogCapture log;
    SliderEvent event;
    std::vector<float> seen;
    event.AddListener([](float) { throw std::runtime_error("bad value"); });
    event.AddListener([&](float v) { seen.push_back(v); });
    // 0.25 is exact in binary, so the value can be compared without tolerance.
    event.Invoke(0.25f);
    EXPECT_THAT(seen, ElementsAre(0.25f));
    EXPECT_EQ(log.Count(LogType::Exception), 1);
}

} // namespace
} // namespace engine
