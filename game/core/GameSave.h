#pragma once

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
};

} // namespace game
