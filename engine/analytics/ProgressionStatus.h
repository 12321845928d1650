#pragma once

namespace engine {

// How far a player got with one piece of progression (a level, say).
enum class ProgressionStatus { Start, Complete, Fail };

// "start", "complete" or "fail": the word written to the event file.
const char* ProgressionStatusName(ProgressionStatus status);

} // namespace engine
