#pragma once

#include "engine/store/KeyValueStore.h"

namespace game {

// The saved counters. Nothing is cached: every read goes to the key-value store.
class GameSave {
public:
    GameSave() = delete;

    // Crowns collected and not yet turned into score ("Crowns", default 0).
    static int Crowns();
    static void SetCrowns(int crowns);

    // Total converted score ("Score", default 0).
    static int Score();
    static void SetScore(int score);
    // Saves score + `score`, then announces `score`, the amount added.
    static void AddScore(int score);

    // The kingdom's building percent ("Percent", default 0); every write is announced.
    static float BuildingPercent();
    static void SetBuildingPercent(float percent);

    // The counters changed while one lives (and whatever else is saved meanwhile) reach the
    // disk in one write when the outermost ends, so a crash keeps all of them or none.
    // Announcements still come as each change is made.
    class Together {
    public:
        Together();

    private:
        engine::KeyValueStore::Batch batch_;
    };
};

} // namespace game
