#include "engine/rope/Rope.h"

#include "engine/core/SceneObject.h"
#include "engine/rope/RopeSystem.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

float SanitisedSegmentLength(float length) {
    // `!(a >= b)` also catches NaN.
    return !(length >= Rope::kMinSegmentLength) ? Rope::kMinSegmentLength : length;
}

// Pulls a and b (each by its own share, 0 for a pinned end; not both 0) to at most `rest`
// apart. A rope pulls but never pushes: a shorter segment is slack, so particles added on a
// short last segment spread out under gravity instead of being flung apart.
inline void Satisfy(Vec3& a, float wa, Vec3& b, float wb, float rest) {
    const Vec3 d = b - a;
    const float distance = d.Length();
    // No branch on slackness: near rest it is a coin toss the processor cannot predict. Two
    // particles on one point are slack (stretch 0), so the guard on the division never shows.
    const float stretch = std::max(distance - rest, 0.0f);
    const Vec3 correction = d * (stretch / (std::max(distance, 1e-12f) * (wa + wb)));
    a += correction * wa;
    b -= correction * wb;
}

// Pulls p to within `reach` of `anchor`.
void Tether(Vec3& p, Vec3 anchor, float reach) {
    const Vec3 d = p - anchor;
    const float distance = d.Length();
    if (distance > reach)
        p = anchor + d * (reach / distance);
}

} // namespace

void Rope::OnCreated() {
    segmentLength_ = SanitisedSegmentLength(segmentLength);
    maxSegments_ = std::max(1, maxSegments);
    const auto size = static_cast<std::size_t>(maxSegments_) + 1;
    positions_.assign(size, Vec3{});
    previous_.assign(size, Vec3{});
    activeSegments_ = SegmentsFor(restLength_);
}

void Rope::OnEnabled() {
    if (!laidOut_)
        LayOut();
    RopeSystem::Register(*this);
}

void Rope::OnDisabled() {
    RopeSystem::Unregister(*this);
}

void Rope::OnDestroyed() {
    RopeSystem::Unregister(*this);
}

int Rope::SegmentsFor(float length) const {
    const bool created = !positions_.empty();
    const float segment = created ? segmentLength_ : SanitisedSegmentLength(segmentLength);
    const int most = created ? maxSegments_ : std::max(1, maxSegments);
    // A length a rounding error above a whole number of segments needs no extra segment.
    const float needed = std::ceil(length / segment - 1e-4f);
    return needed >= static_cast<float>(most) ? most : std::max(1, static_cast<int>(needed));
}

void Rope::SetRestLength(float length) {
    restLength_ = !(length > 0.0f) ? 0.0f : std::min(length, kMaxRestLength);
    Resample(SegmentsFor(restLength_));
}

void Rope::Resample(int segments) {
    const int old = activeSegments_;
    activeSegments_ = segments;
    if (positions_.empty() || !laidOut_ || segments == old)
        return;
    const auto n = static_cast<std::size_t>(old);
    const auto m = static_cast<std::size_t>(segments);
    const Vec3 tail = positions_[n], tailPrevious = previous_[n];
    if (m < n) {
        // The first particles stay; the end keeps its place (and its motion).
        positions_[m] = tail;
        previous_[m] = tailPrevious;
        return;
    }
    // New particles spread over the old last segment, positions and previous positions alike,
    // so each moves as the segment did and no energy comes in.
    const Vec3 base = positions_[n - 1], basePrevious = previous_[n - 1];
    const auto span = static_cast<float>(m - n + 1);
    for (std::size_t j = n; j <= m; ++j) {
        const float t = static_cast<float>(j - n + 1) / span;
        positions_[j] = Vec3::Lerp(base, tail, t);
        previous_[j] = Vec3::Lerp(basePrevious, tailPrevious, t);
    }
}

void Rope::LayOut() {
    if (positions_.empty())
        return;
    const Transform* start = startAnchor.Get();
    const Transform* end = endAnchor.Get();
    Vec3 down = gravity.Normalized();
    if (down == Vec3::Zero() || !std::isfinite(down.x + down.y + down.z))
        down = Vec3::Down();
    Vec3 a, b;
    if (start && end) {
        a = start->Position();
        b = end->Position();
    } else if (start) {
        a = start->Position();
        b = a + down * restLength_;
    } else if (end) {
        b = end->Position();
        a = b + down * restLength_;
    } else {
        a = GetTransform().Position();
        b = a + down * restLength_;
    }
    const auto n = static_cast<std::size_t>(activeSegments_);
    for (std::size_t i = 0; i <= n; ++i) {
        positions_[i] = Vec3::Lerp(a, b, static_cast<float>(i) / static_cast<float>(n));
        previous_[i] = positions_[i];
    }
    accumulator_ = 0;
    shownLag_ = 0;
    laidOut_ = true;
    laidOutPinned_ = start && end;
}

void Rope::Simulate(float deltaTime) {
    if (positions_.empty())
        return;
    const Transform* startT = startAnchor.Get();
    const Transform* endT = endAnchor.Get();
    const bool pinStart = startT != nullptr;
    const bool pinEnd = endT != nullptr;
    // Anchors given after the rope was enabled: start from the line between them.
    if (!laidOut_ || (!laidOutPinned_ && pinStart && pinEnd))
        LayOut();

    const Vec3 start = pinStart ? startT->Position() : Vec3{};
    const Vec3 end = pinEnd ? endT->Position() : Vec3{};
    const auto last = static_cast<std::size_t>(activeSegments_);
    // Pinned ends sit on their anchors at rest, even in a step that simulates nothing.
    if (pinStart)
        positions_[0] = previous_[0] = start;
    if (pinEnd)
        positions_[last] = previous_[last] = end;

    if (!(deltaTime > 0.0f))
        return;
    accumulator_ = std::min(accumulator_ + static_cast<double>(deltaTime),
                            static_cast<double>(kSubstep) * kMaxSubsteps);
    const float retain = std::pow(1.0f - Clamp01(damping), kSubstep);
    const int passes = std::max(1, iterations);
    // Every substep the frame reaches into runs, so the shown rope is never extrapolated; a
    // hair of tolerance keeps a frame of exactly two substeps from running a third by rounding.
    const double hair = static_cast<double>(kSubstep) * 1e-4;
    while (accumulator_ > hair) {
        accumulator_ -= kSubstep;
        Substep(start, pinStart, end, pinEnd, retain, passes);
    }
    shownLag_ = static_cast<float>(std::clamp(-accumulator_ / kSubstep, 0.0, 1.0));
}

void Rope::Substep(Vec3 start, bool pinStart, Vec3 end, bool pinEnd, float retain, int passes) {
    const auto last = static_cast<std::size_t>(activeSegments_);
    const Vec3 pull = gravity * (kSubstep * kSubstep);
    for (std::size_t i = 0; i <= last; ++i) {
        const Vec3 p = positions_[i];
        positions_[i] = p + (p - previous_[i]) * retain + pull;
        previous_[i] = p;
    }
    if (pinStart)
        positions_[0] = previous_[0] = start;
    if (pinEnd)
        positions_[last] = previous_[last] = end;

    const float rest = restLength_ / static_cast<float>(activeSegments_);
    const float w0 = pinStart ? 0.0f : 1.0f;
    const float wn = pinEnd ? 0.0f : 1.0f;
    // A single segment pinned at both ends has nothing to move.
    const int sweeps = last == 1 && w0 + wn == 0.0f ? 0 : passes;
    auto weight = [&](std::size_t i) { return i == 0 ? w0 : i == last ? wn : 1.0f; };
    for (int pass = 0; pass < sweeps; ++pass) {
        // Even segments share no particle, nor do odd ones: each half is a run of independent
        // constraints the processor can overlap, where one sweep along the rope would wait on
        // every square root in turn. Swapping which half goes first keeps the rope from leaning
        // towards one end.
        for (std::size_t half = 0; half < 2; ++half) {
            for (std::size_t i = (half + static_cast<std::size_t>(pass)) % 2; i < last; i += 2)
                Satisfy(positions_[i], weight(i), positions_[i + 1], weight(i + 1), rest);
        }
    }
    // Particle i can be no farther from a pinned end than the rope between them. The passes
    // above leave the rope stretched under gravity by an amount that grows with the square of
    // its particle count; these tethers take that out at once. A rope already stretched
    // between its anchors has nothing to gain from them and would be bunched towards one end.
    const bool stretched = pinStart && pinEnd && restLength_ < Vec3::Distance(start, end);
    if (stretched)
        return;
    if (pinStart)
        for (std::size_t i = 1; i <= last; ++i)
            Tether(positions_[i], start, rest * static_cast<float>(i));
    if (pinEnd)
        for (std::size_t i = 0; i < last; ++i)
            Tether(positions_[i], end, rest * static_cast<float>(last - i));
}

} // namespace engine
