#pragma once

#include <stdexcept>
#include <string>

namespace engine {

// Use of an object that is not there: a reference that was never set, or whose target is gone.
class MissingObjectError : public std::logic_error {
public:
    explicit MissingObjectError(
        const std::string& what = "missing object: the reference is not set")
        : std::logic_error(what) {}
};

} // namespace engine
