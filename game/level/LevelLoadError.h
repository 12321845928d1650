#pragma once

#include <stdexcept>

namespace game {

// A level that cannot be loaded: its file is missing or its text is not a level. The message
// names the level and says what is wrong and where, for the person who wrote the file.
class LevelLoadError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace game
