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
inline constexpr float kBridgeLengthFactor = 1.08f;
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
// The scenery's centre, from the kingdom pin; the camera looks at it from this offset.
inline constexpr engine::Vec3 kKingdomCentre{0, 0, 7.0f};
inline constexpr engine::Vec3 kKingdomCameraOffset{0, 9.0f, -6.0f};

// The landscape's props keep this far from a level's pins (centre to a prop's edge) and
// everything between them, and out of the kingdom's grounds (a disc around its centre); their
// places come from this seed.
inline constexpr float kPropPinMargin = 1.8f;
inline constexpr float kKingdomGroundsRadius = 8.5f;
inline constexpr unsigned kPropSeed = 7;

} // namespace game::scene::tuning
