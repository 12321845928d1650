#pragma once

namespace game::scene {

// Registers the editing scene, "Editor": the playable world with a small hand-placed level, the
// level tool (RedactorManager), its play-in-place start (StageRedactor) and its keys.
void RegisterEditorScene();

} // namespace game::scene
