#pragma once

#include <string>

namespace game {

// The names of the effects the presentation plays (content/Sounds/Sounds/<name>.ogg, made by
// scripts/make-sounds). The rules' own "Tap" and the level's end sounds are named where used.
namespace cues {
// The bridge stretching under the finger: clips pitched in advance, 1 (short) to kStretchSteps.
inline constexpr const char* kBridgeStretch = "BridgeStretch";
inline constexpr int kStretchSteps = 6;
inline constexpr const char* kBridgeConnect = "BridgeConnect";
inline constexpr const char* kBridgeDrop = "BridgeDrop";
inline constexpr const char* kStep = "Step";
inline constexpr const char* kCaptureNeutral = "CaptureNeutral";
inline constexpr const char* kCaptureMult = "CaptureMult";
inline constexpr const char* kCaptureCastle = "CaptureCastle";
inline constexpr const char* kHit = "Hit";
inline constexpr const char* kKick = "Kick";
inline constexpr const char* kCrownPickup = "CrownPickup";
inline constexpr const char* kCrownConvert = "CrownConvert";
inline constexpr const char* kKingdomPart = "KingdomPart";
inline constexpr const char* kButton = "Button";
} // namespace cues

// Asks the sound service for a named effect at most once a frame: captures, hits or kingdom
// parts that land in the same frame make one sound, not a stack of the same one. The service
// itself still plays whatever it is asked.
class SoundCue {
public:
    // Plays `name` (pausable, or not pausable with `ui`) unless this frame already asked for
    // it; says whether it asked.
    static bool Play(const std::string& name, bool ui = false);
    // Forgets this frame's requests (tests that step no clock).
    static void ResetForTests();
};

} // namespace game
