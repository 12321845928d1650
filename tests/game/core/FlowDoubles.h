#pragma once

// Small stand-ins for the parts the game flow calls into, recording what they were asked.

#include "engine/async/TaskCompletionSource.h"
#include "engine/core/SceneObject.h"
#include "game/bridge/BridgeConnector.h"
#include "game/hero/HeroController.h"
#include "game/level/LoadProcess.h"
#include "game/level/PinPoint.h"
#include "game/meta/KingdomController.h"
#include "game/meta/MenuPinController.h"

#include <stdexcept>
#include <string>
#include <vector>

namespace game::testing {

// What the doubles were asked, in order, across all of them.
inline std::vector<std::string>& Journal() {
    static std::vector<std::string> journal;
    return journal;
}

class FakeMenuPin : public MenuPinController {
public:
    engine::Handle<PinPoint> pin;
    engine::Handle<PinPoint> previous; // the pin RestorePin goes back to

    PinPoint* Pin() const override { return pin.Get(); }
    void RestorePin() override {
        Journal().push_back("RestorePin");
        if (previous) {
            pin = previous;
            previous = nullptr;
        }
    }
};

class FakeConnector : public BridgeConnector {
public:
    void RemoveAllBridges() override { Journal().push_back("RemoveAllBridges"); }
};

class FakeHeroController : public HeroController {
public:
    std::vector<engine::Vec3> resurrections;
    void ResurrectHero(engine::Vec3 position) override {
        Journal().push_back("ResurrectHero");
        resurrections.push_back(position);
    }
};

class FakeKingdom : public KingdomController {
public:
    engine::Handle<PinPoint> pin;
    std::vector<PinPoint*> kingdomLoads, menuLoads;

    PinPoint* Pin() const override { return pin.Get(); }
    void LoadKingdom(PinPoint* from) override {
        Journal().push_back("LoadKingdom");
        kingdomLoads.push_back(from);
    }
    void LoadMenu(PinPoint* from) override {
        Journal().push_back("LoadMenu");
        menuLoads.push_back(from);
    }
};

// Completes a transition only when the test says so; can fail like a bad level file.
class FakeLoadProcess : public LoadProcess {
public:
    struct Call {
        PinPoint* from;
        std::string levelName;
        engine::Vec3 cameraShift;
        engine::Quat cameraRotation;
    };
    std::vector<Call> calls;
    std::string failWith; // when set, StartProcess fails with this message
    int unloads = 0;

    engine::Task<bool> StartProcess(PinPoint* from, std::string levelName, engine::Vec3 shift,
                                    engine::Quat rotation) override {
        Journal().push_back("StartProcess " + levelName);
        calls.push_back({from, levelName, shift, rotation});
        done_ = engine::TaskCompletionSource<bool>();
        if (!failWith.empty())
            done_.SetException(std::make_exception_ptr(std::runtime_error(failWith)));
        return done_.Task();
    }
    void UnloadLevel() override {
        Journal().push_back("UnloadLevel");
        ++unloads;
    }
    void Complete() { done_.SetResult(true); }

private:
    engine::TaskCompletionSource<bool> done_;
};

} // namespace game::testing
