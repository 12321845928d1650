#pragma once

#include <stdexcept>

namespace game {

// Text that is not a number of the expected form.
class FormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A well-formed number that does not fit the target type.
class OverflowError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace game
