#pragma once

#include "engine/math/Vec3.h"
#include "engine/tween/Ease.h"

// The designer values of the game scene, in one place. Distances are world units, times
// seconds. The builders next to this file read them; nothing else does.
namespace game::scene::tuning {

// Levels: the entry pin stands this far ahead of the pin the hero waits on, and the bridge
// to it grows for this long (also the first camera move).
inline constexpr engine::Vec3 kLevelShift{0, 0, 4.0f};
inline constexpr float kLevelBridgeTime = 0.8f;

// The bridge's rope: rope length per unit of distance between its ends (above 1 it sags), and
// the share of its motion it loses per second. Strong enough that a bridge swings once or twice
// and is still within about a second, weak enough that it still sways and falls like a rope.
inline constexpr float kBridgeLengthFactor = 1.02f;
inline constexpr float kBridgeDamping = 0.99f;

// The menu view: the camera stands this far up and back from the menu pin, looking down at it.
inline constexpr engine::Vec3 kMenuCameraOffset{0, 6.5f, -7.5f};
inline constexpr float kMenuCameraPitch = 38.0f;

// The kingdom: its pin stands this far ahead of the menu pin, the walk back puts the menu pin
// this far ahead of the kingdom pin; both bridges grow for this long.
inline constexpr engine::Vec3 kKingdomShift{0, 0, 5.0f};
inline constexpr engine::Vec3 kMenuReturnShift{0, 0, 5.0f};
inline constexpr float kKingdomBridgeTime = 0.8f;
// Where the kingdom waits before its first visit: far off to the side, out of every view.
inline constexpr engine::Vec3 kKingdomHome{-60.0f, 0, 0};
// The scenery slides along its local x by this much, in with kKingdomEaseIn, out with
// kKingdomEaseOut.
inline constexpr float kKingdomSlideDistance = 30.0f;
inline constexpr engine::Ease kKingdomEaseIn = engine::Ease::OutQuad;
inline constexpr engine::Ease kKingdomEaseOut = engine::Ease::InQuad;
// The scenery's centre, from the kingdom pin: the pin stands in the gate of the front wall.
// The scenery is built at kKingdomScale.
inline constexpr engine::Vec3 kKingdomCentre{0, 0, 4.3f};
inline constexpr float kKingdomScale = 0.75f;
// The camera stands at this offset from the kingdom pin, looking at kKingdomCameraTarget (from
// the pin too): the hero stands where the menu view shows him, under him Play, and the kingdom
// rises behind him below the progress bar.
inline constexpr engine::Vec3 kKingdomCameraOffset{0, 10.5f, -8.5f};
inline constexpr engine::Vec3 kKingdomCameraTarget{0, 0, 1.4f};

// The landscape's props keep this far from a level's pins (centre to a prop's edge) and
// everything between them, and out of the kingdom's grounds (a disc around its centre); their
// places come from this seed.
inline constexpr float kPropPinMargin = 1.8f;
inline constexpr float kKingdomGroundsRadius = 8.5f;
inline constexpr unsigned kPropSeed = 7;

} // namespace game::scene::tuning
