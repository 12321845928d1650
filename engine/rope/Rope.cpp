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

// The loops over particles and segments run over whole blocks of this many, padded buffers
// and constant inner bounds: no branch for a remainder, and vector code needs none either.
constexpr std::size_t kBlock = 8;

std::size_t Blocks(std::size_t count) {
    return (count + kBlock - 1) / kBlock * kBlock;
}

// A segment shorter than its rest length by more than this share is slack.
constexpr float kSlack = 0.01f;

// Newton's step is linearised about the rope as it is: far from its length, or nearly straight
// between its anchors (less slack than kTautSlack of the gap), it would throw particles far
// sideways for a little length. There the rope is relaxed one segment at a time instead, by
// kRelaxPasses passes: slower to take out stretch, but it never overshoots. A rope is far from
// its length when a segment is stretched by more than kNewtonReach of its rest length, as after
// a sudden shrink or a yank of an anchor; at rest the stretch is a few millionths.
constexpr float kTautSlack = 0.01f;
constexpr float kNewtonReach = 0.05f;
constexpr int kRelaxPasses = 16;

} // namespace

void Rope::OnCreated() {
    segmentLength_ = SanitisedSegmentLength(segmentLength);
    maxSegments_ = std::max(1, maxSegments);
    capacity_ = maxSegments_ + 1;
    // Particles [0, capacity), segments at [1, maxSegments], the sentinels beside them, and
    // the padding the block loops read past the last.
    const std::size_t size = Blocks(static_cast<std::size_t>(capacity_) + 1) + kBlock;
    for (std::vector<float>* buffer : {&x_, &y_, &z_, &px_, &py_, &pz_, &w_, &nx_, &ny_, &nz_,
                                       &active_, &diag_, &off_, &up_, &rhs_, &mu_})
        buffer->assign(size, 0.0f);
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
    const bool created = capacity_ > 0;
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

void Rope::Set(std::size_t i, Vec3 at, Vec3 previous) {
    x_[i] = at.x;
    y_[i] = at.y;
    z_[i] = at.z;
    px_[i] = previous.x;
    py_[i] = previous.y;
    pz_[i] = previous.z;
}

void Rope::Pin(std::size_t i, Vec3 at) {
    Set(i, at, at);
}

void Rope::Resample(int segments) {
    const int old = activeSegments_;
    activeSegments_ = segments;
    if (capacity_ == 0 || !laidOut_ || segments == old)
        return;
    const auto n = static_cast<std::size_t>(old);
    const auto m = static_cast<std::size_t>(segments);
    auto previous = [&](std::size_t i) { return Vec3{px_[i], py_[i], pz_[i]}; };
    const Vec3 tail = Particle(old), tailPrevious = previous(n);
    if (m < n) {
        // The first particles stay; the end keeps its place (and its motion).
        Set(m, tail, tailPrevious);
        return;
    }
    // New particles spread over the old last segment, positions and previous positions alike,
    // so each moves as the segment did and no energy comes in.
    const Vec3 base = Particle(old - 1), basePrevious = previous(n - 1);
    const auto span = static_cast<float>(m - n + 1);
    for (std::size_t j = n; j <= m; ++j) {
        const float t = static_cast<float>(j - n + 1) / span;
        Set(j, Vec3::Lerp(base, tail, t), Vec3::Lerp(basePrevious, tailPrevious, t));
    }
}

void Rope::LayOut() {
    if (capacity_ == 0)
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
    for (std::size_t i = 0; i <= n; ++i)
        Pin(i, Vec3::Lerp(a, b, static_cast<float>(i) / static_cast<float>(n)));
    accumulator_ = 0;
    shownLag_ = 0;
    laidOut_ = true;
    laidOutPinned_ = start && end;
}

void Rope::Simulate(float deltaTime) {
    if (capacity_ == 0)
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
        Pin(0, start);
    if (pinEnd)
        Pin(last, end);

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
    const std::size_t particles = Blocks(last + 1);
    const Vec3 pull = gravity * (kSubstep * kSubstep);
    for (std::size_t b = 0; b < particles; b += kBlock) {
        for (std::size_t k = b; k < b + kBlock; ++k) {
            const float x = x_[k], y = y_[k], z = z_[k];
            x_[k] = x + (x - px_[k]) * retain + pull.x;
            y_[k] = y + (y - py_[k]) * retain + pull.y;
            z_[k] = z + (z - pz_[k]) * retain + pull.z;
            px_[k] = x;
            py_[k] = y;
            pz_[k] = z;
        }
    }
    // Free particles weigh 1, pinned ends nothing (they stay on their anchors), and the
    // padding beyond the last particle nothing either.
    for (std::size_t b = 0; b < particles; b += kBlock)
        for (std::size_t k = b; k < b + kBlock; ++k)
            w_[k] = k <= last ? 1.0f : 0.0f;
    if (pinStart) {
        Pin(0, start);
        w_[0] = 0;
    }
    if (pinEnd) {
        Pin(last, end);
        w_[last] = 0;
    }
    const float rest = restLength_ / static_cast<float>(activeSegments_);
    const bool taut =
        pinStart && pinEnd && restLength_ < Vec3::Distance(start, end) * (1.0f + kTautSlack);
    for (int pass = 0; pass < passes; ++pass) {
        if (taut || !Solve(rest)) {
            Relax(rest, start, pinStart, end, pinEnd);
            return;
        }
    }
}

// One Newton step on the constraints |x[i+1] - x[i]| <= rest of every segment at once. With
// n the segments' directions and w the particles' inverse masses, the pulls mu along the
// stretched segments solve the tridiagonal system
//   (w[i] + w[i+1]) mu[i] - w[i+1] (n[i].n[i+1]) mu[i+1] - w[i] (n[i-1].n[i]) mu[i-1] = stretch[i]
// and particle j moves by w[j] (mu[j] n[j] - mu[j-1] n[j-1]). A slack segment drops out (its
// row is mu = 0), and a pull that comes out as a push is left out, so the rope never pushes.
// Where the rope folds back (n[i].n[i+1] < 0) the coupling would ask for pushes: it is left out
// too. What is left is symmetric and diagonally dominant, singular only for a straight rope
// pinned at both ends, which the substep never hands over: the elimination needs no pivoting.
bool Rope::Solve(float rest) {
    const auto n = static_cast<std::size_t>(activeSegments_);
    const std::size_t segments = Blocks(n + 1);
    // Segment i is stored at i + 1; lanes past the last segment come out inactive.
    float worst[kBlock] = {};
    for (std::size_t b = 0; b < segments; b += kBlock) {
        for (std::size_t i = b; i < b + kBlock; ++i) {
            const float dx = x_[i + 1] - x_[i], dy = y_[i + 1] - y_[i], dz = z_[i + 1] - z_[i];
            const float length = std::sqrt(dx * dx + dy * dy + dz * dz);
            // Two particles on one point have no direction: the segment is slack (or of zero
            // rest length and satisfied), so its row drops out below.
            const float inverse = 1.0f / std::max(length, 1e-20f);
            nx_[i + 1] = dx * inverse;
            ny_[i + 1] = dy * inverse;
            nz_[i + 1] = dz * inverse;
            const float weight = w_[i] + w_[i + 1];
            const float stretch = length - rest;
            // Segments at their length or a hair short take part too: a pull at the ends has
            // to reach through them to the rest of the rope. Only a plainly slack one drops out.
            const bool active = stretch > -kSlack * rest && weight > 0.0f && i < n;
            rhs_[i + 1] = active ? stretch : 0.0f;
            diag_[i + 1] = active ? weight : 1.0f;
            active_[i + 1] = active ? 1.0f : 0.0f;
            worst[i - b] = std::max(worst[i - b], active ? stretch : 0.0f);
        }
    }
    float most = 0;
    for (float w : worst)
        most = std::max(most, w);
    if (most > kNewtonReach * rest)
        return false;
    for (std::size_t b = 0; b < segments; b += kBlock) {
        for (std::size_t i = b; i < b + kBlock; ++i) {
            const float dot =
                nx_[i + 1] * nx_[i + 2] + ny_[i + 1] * ny_[i + 2] + nz_[i + 1] * nz_[i + 2];
            off_[i + 1] = -w_[i + 1] * std::max(dot, 0.0f) * active_[i + 1] * active_[i + 2];
        }
    }
    // Elimination down the rope and substitution back up: the one part that runs a segment
    // at a time. off_[0], up_[0] and rhs_[0] stay 0, so the first row needs no case of its own.
    for (std::size_t s = 1; s <= n; ++s) {
        const float inverse = 1.0f / (diag_[s] - off_[s - 1] * up_[s - 1]);
        up_[s] = off_[s] * inverse;
        rhs_[s] = (rhs_[s] - off_[s - 1] * rhs_[s - 1]) * inverse;
    }
    mu_[n + 1] = 0;
    for (std::size_t s = n; s >= 1; --s)
        mu_[s] = rhs_[s] - up_[s] * mu_[s + 1];
    const std::size_t particles = Blocks(n + 1);
    for (std::size_t b = 0; b < particles; b += kBlock) {
        for (std::size_t j = b; j < b + kBlock; ++j) {
            // mu_[0] and mu_[n + 1] are 0: the ends have a segment on one side only.
            const float after = std::max(mu_[j + 1], 0.0f) * w_[j];
            const float before = std::max(mu_[j], 0.0f) * w_[j];
            x_[j] += after * nx_[j + 1] - before * nx_[j];
            y_[j] += after * ny_[j + 1] - before * ny_[j];
            z_[j] += after * nz_[j + 1] - before * nz_[j];
        }
    }
    return true;
}

void Rope::Relax(float rest, Vec3 start, bool pinStart, Vec3 end, bool pinEnd) {
    const auto last = static_cast<std::size_t>(activeSegments_);
    // Pulls the ends of segment i to at most `rest` apart, each by its own share.
    auto satisfy = [&](std::size_t i) {
        const std::size_t j = i + 1;
        const float dx = x_[j] - x_[i], dy = y_[j] - y_[i], dz = z_[j] - z_[i];
        const float distance = std::sqrt(dx * dx + dy * dy + dz * dz);
        const float weight = w_[i] + w_[j];
        if (!(distance > rest) || weight == 0.0f)
            return;
        const float k = (distance - rest) / (distance * weight);
        x_[i] += dx * k * w_[i];
        y_[i] += dy * k * w_[i];
        z_[i] += dz * k * w_[i];
        x_[j] -= dx * k * w_[j];
        y_[j] -= dy * k * w_[j];
        z_[j] -= dz * k * w_[j];
    };
    for (int pass = 0; pass < kRelaxPasses; ++pass) {
        // Even segments share no particle, nor do odd ones; swapping which half goes first
        // keeps the rope from leaning towards one end.
        for (std::size_t half = 0; half < 2; ++half)
            for (std::size_t i = (half + static_cast<std::size_t>(pass)) % 2; i < last; i += 2)
                satisfy(i);
    }
    // Particle i can be no farther from a pinned end than the rope between them: that takes
    // out at once what the passes leave stretched. A rope already stretched between its anchors
    // has nothing to gain from it and would be bunched towards one end.
    if (pinStart && pinEnd && restLength_ < Vec3::Distance(start, end))
        return;
    auto tether = [&](std::size_t i, Vec3 anchor, float reach) {
        const Vec3 d = Vec3{x_[i], y_[i], z_[i]} - anchor;
        const float distance = d.Length();
        if (distance > reach) {
            const Vec3 p = anchor + d * (reach / distance);
            x_[i] = p.x;
            y_[i] = p.y;
            z_[i] = p.z;
        }
    };
    if (pinStart)
        for (std::size_t i = 1; i <= last; ++i)
            tether(i, start, rest * static_cast<float>(i));
    if (pinEnd)
        for (std::size_t i = 0; i < last; ++i)
            tether(i, end, rest * static_cast<float>(last - i));
}

} // namespace engine
