#pragma once

namespace engine::testing {

// How many plain news the test binary has made so far, on any thread. It lives with the
// replaced operators in tests/support/CountingNew.cpp, which the binary must list among its
// sources; without it the binary does not link.
long AllocationsSoFar();

// The plain news made from its opening until Close(): open it after the warm-up, close it
// before the checks, whose own news are then left out.
class AllocationWindow {
public:
    AllocationWindow() : start_(AllocationsSoFar()) {}
    AllocationWindow(const AllocationWindow&) = delete;
    AllocationWindow& operator=(const AllocationWindow&) = delete;

    long Count() const { return (closed_ ? end_ : AllocationsSoFar()) - start_; }
    // Stops the count and gives it; closing again keeps the first figure.
    long Close() {
        if (!closed_) {
            end_ = AllocationsSoFar();
            closed_ = true;
        }
        return Count();
    }

private:
    long start_;
    long end_ = 0;
    bool closed_ = false;
};

} // namespace engine::testing
