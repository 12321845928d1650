/*
 * Builds a small world in which the game flow runs against recording doubles instead of real
 * loading, bridges, hero and kingdom. The constructor places the pins and doubles first, then the
 * stage and the controller, and one step brings the game into the menu. A test then raises hub
 * events, which pass through the controller to the stage and on to the doubles. Doubles and
 * recorder write to one static journal, so its order shows how the calls interleave. A load stays
 * pending until the test completes it.
 */
#pragma once

// A game world wired for the flow: the controller, the stage and doubles of the parts it
// calls into, with a recorder of the hub's events in the shared journal.

#include "engine/analytics/AnalyticsService.h"
#include "engine/core/Transform.h"
#include "game/core/EventsManager.h"
#include "game/core/GameController.h"
#include "game/core/Stage.h"
#include "tests/game/core/FlowDoubles.h"
#include "tests/support/GameWorld.h"

#include <fstream>
#include <string>
#include <vector>

namespace game::testing {

inline std::string Name(GameState s) {
    return std::string(GameStateName(s));
}

inline std::string Name(StageState s) {
    return std::string(StageStateName(s));
}

// Writes every hub event it hears into the journal.
class EventRecorder {
public:
    // Where the recorder is created decides what it hears: made before the world it catches the
    // first menu state, made after it only what the test triggers.
    EventRecorder() {
        EventsManager::OnGameStateChanged.Subscribe(this, &EventRecorder::GameStateChanged);
        EventsManager::OnStageStateChanged.Subscribe(this, &EventRecorder::StageStateChanged);
        EventsManager::OnLevelNumChanged.Subscribe(this, &EventRecorder::LevelNumChanged);
        EventsManager::OnStartGameClicked.Subscribe(this, &EventRecorder::StartGameClicked);
    }
    // The hub's events are static and outlive the recorder, so a subscription left behind would
    // call a destroyed object.
    ~EventRecorder() {
        EventsManager::OnGameStateChanged.Unsubscribe(this, &EventRecorder::GameStateChanged);
        EventsManager::OnStageStateChanged.Unsubscribe(this, &EventRecorder::StageStateChanged);
        EventsManager::OnLevelNumChanged.Unsubscribe(this, &EventRecorder::LevelNumChanged);
        EventsManager::OnStartGameClicked.Unsubscribe(this, &EventRecorder::StartGameClicked);
    }
    // A copy would hold no subscriptions of its own.
    EventRecorder(const EventRecorder&) = delete;
    EventRecorder& operator=(const EventRecorder&) = delete;

private:
    void GameStateChanged(GameState s) { Journal().push_back("GameState " + Name(s)); }
    void StageStateChanged(StageState s) { Journal().push_back("StageState " + Name(s)); }
    void LevelNumChanged(int n) { Journal().push_back("LevelNum " + std::to_string(n)); }
    void StartGameClicked() { Journal().push_back("StartGameClicked"); }
};

class FlowWorld : public engine::testing::GameWorld {
public:
    FakeLoadProcess* load = nullptr;
    FakeMenuPin* menu = nullptr;
    FakeConnector* connector = nullptr;
    FakeHeroController* hero = nullptr;
    FakeKingdom* kingdom = nullptr;
    GameController* controller = nullptr;
    Stage* stage = nullptr;
    PinPoint* menuPin = nullptr;
    PinPoint* kingdomPin = nullptr;

    FlowWorld() {
        // The journal is shared by all tests in the process, so entries of an earlier test would
        // otherwise show up here.
        Journal().clear();
        engine::AnalyticsService::Reset();
        engine::AnalyticsService::Initialize(folder().path());

        menuPin = MakePin("MenuPin", PinType::Neutral, {0, 0, 0});
        kingdomPin = MakePin("KingdomPin", PinType::Neutral, {0, 0, -20});
        menu = Make<FakeMenuPin>("Menu", [&](FakeMenuPin& m) { m.pin = menuPin; });
        connector = Make<FakeConnector>("Bridges");
        hero = Make<FakeHeroController>("Hero");
        kingdom = Make<FakeKingdom>("Kingdom", [&](FakeKingdom& k) { k.pin = kingdomPin; });
        load = Make<FakeLoadProcess>("LoadProcess");

        // The camera stands at (0, 12, -8) and its target at (0, 0, 1), which gives the shift (0,
        // 12, -9) that a run hands to the loader. Both must exist before the stage, which takes
        // the addresses of their transforms.
        camera_ = scene().CreateObject("StageCamera");
        camera_->GetTransform().SetPosition({0, 12, -8});
        camera_->GetTransform().SetRotation(engine::Quat::Euler(55, 0, 0));
        target_ = scene().CreateObject("StageCameraTarget");
        target_->GetTransform().SetPosition({0, 0, 1});

        stage = Make<Stage>("Stage", [&](Stage& s) {
            s._stageCamera = &camera_->GetTransform();
            s._stageCameraTarget = &target_->GetTransform();
            s._loadProcess = load;
        });
        controller = Make<GameController>("GameController");
        Step(); // first-active hooks: the game starts in the menu
    }
    // Runs before the base world is torn down, so the service lets go while the world's folder is
    // still there.
    ~FlowWorld() { engine::AnalyticsService::Reset(); }

    PinPoint* MakePin(std::string name, PinType type, engine::Vec3 position, int points = 0) {
        PinPoint* pin = Make<PinPoint>(std::move(name), [&](PinPoint& p) {
            p._type = type;
            p._startPoints = points;
        });
        pin->GetTransform().SetPosition(position);
        return pin;
    }

    // A level of `count` foreign pins, announced as the loader would.
    SharedPinList LoadLevel(int count) {
        auto pins = std::make_shared<PinList>();
        for (int i = 0; i < count; ++i)
            pins->push_back(MakePin("Pin" + std::to_string(i), PinType::Enemy,
                                    {static_cast<float>(i), 0, 10}, 5));
        // The stage gets its pins from this event and shares the list, so later changes through
        // the returned pointer reach it too.
        EventsManager::OnLevelLoaded.Raise(pins);
        return pins;
    }

    // Starts a run and lets the transition finish with the first pin captured.
    SharedPinList StartLevel(int count) {
        // The request must come first, because StartProcess creates the completion source that
        // Complete() resolves. It needs fewer than ten saved crowns, or the controller heads for
        // the kingdom, and `count` must be at least 1 for the first pin to exist.
        EventsManager::OnStartGameClicked.Raise();
        SharedPinList pins = LoadLevel(count);
        (*pins)[0]->SetOwnerType(PinOwnerType::HeroCurrent);
        load->Complete();
        return pins;
    }

    // Reads the file afresh on each call; a file that does not exist yet gives an empty list.
    std::vector<std::string> AnalyticsLines() const {
        std::ifstream in(folder().path() / "analytics.ndjson");
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        return lines;
    }

private:
    engine::SceneObject* camera_ = nullptr;
    engine::SceneObject* target_ = nullptr;
};

} // namespace game::testing
