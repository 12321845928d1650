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

// std::max by value: the same result, and a select the loops below can run in vector lanes
// (std::max's reference makes a branch of it).
float Max(float a, float b) {
    return a < b ? b : a;
}

// The loops over the whole rope. Each takes its buffers as pointers that share nothing and
// runs over whole blocks with an int counter, so the compiler runs it in vector lanes with no
// remainder to handle; every lane does what the plain loop would, bit for bit.

// Verlet integration of every particle, and their inverse masses: free particles weigh 1,
// the padding beyond the last particle nothing.
void Integrate(float* __restrict x, float* __restrict y, float* __restrict z, float* __restrict px,
               float* __restrict py, float* __restrict pz, float* __restrict w, int particles,
               int last, float retain, Vec3 pull, float floor) {
    for (int k = 0; k < particles; ++k) {
        const float xk = x[k], yk = y[k], zk = z[k];
        x[k] = xk + (xk - px[k]) * retain + pull.x;
        y[k] = Max(yk + (yk - py[k]) * retain + pull.y, floor);
        z[k] = zk + (zk - pz[k]) * retain + pull.z;
        px[k] = xk;
        py[k] = yk;
        pz[k] = zk;
        w[k] = k <= last ? 1.0f : 0.0f;
    }
}

// Each segment's direction and its row of the system (see Rope::Solve). The segment buffers
// point at segment 0; worst[l] keeps the largest stretch of lane l of the blocks.
void Rows(const float* __restrict x, const float* __restrict y, const float* __restrict z,
          const float* __restrict w, float* __restrict nx, float* __restrict ny,
          float* __restrict nz, float* __restrict active, float* __restrict diag,
          float* __restrict rhs, float* __restrict worst, int segments, int n, float rest) {
    for (int b = 0; b < segments; b += static_cast<int>(kBlock)) {
        for (int l = 0; l < static_cast<int>(kBlock); ++l) {
            const int i = b + l;
            const float dx = x[i + 1] - x[i], dy = y[i + 1] - y[i], dz = z[i + 1] - z[i];
            const float length = std::sqrt(dx * dx + dy * dy + dz * dz);
            // Two particles on one point have no direction: the segment is slack (or of zero
            // rest length and satisfied), so its row drops out below.
            const float inverse = 1.0f / Max(length, 1e-20f);
            nx[i] = dx * inverse;
            ny[i] = dy * inverse;
            nz[i] = dz * inverse;
            const float weight = w[i] + w[i + 1];
            const float stretch = length - rest;
            // Segments at their length or a hair short take part too: a pull at the ends has
            // to reach through them to the rest of the rope. Only a plainly slack one drops out.
            const bool on = (stretch > -kSlack * rest) & (weight > 0.0f) & (i < n);
            rhs[i] = on ? stretch : 0.0f;
            diag[i] = on ? weight : 1.0f;
            active[i] = on ? 1.0f : 0.0f;
            worst[l] = Max(worst[l], on ? stretch : 0.0f);
        }
    }
}

// The coupling of each segment with the next; the buffers point at segment 0.
void Couplings(const float* __restrict w, const float* __restrict nx, const float* __restrict ny,
               const float* __restrict nz, const float* __restrict active, float* __restrict off,
               int segments) {
    for (int i = 0; i < segments; ++i) {
        const float dot = nx[i] * nx[i + 1] + ny[i] * ny[i + 1] + nz[i] * nz[i + 1];
        off[i] = -w[i + 1] * Max(dot, 0.0f) * active[i] * active[i + 1];
    }
}

// Particle j moves by w[j] (mu[j] n[j] - mu[j-1] n[j-1]), segment i stored at i + 1; a free
// one stays on or above the floor; moved[j] gets the square of its move.
void Move(float* __restrict x, float* __restrict y, float* __restrict z, const float* __restrict w,
          const float* __restrict mu, const float* __restrict nx, const float* __restrict ny,
          const float* __restrict nz, float* __restrict moved, int particles, float floor) {
    for (int j = 0; j < particles; ++j) {
        // mu[0] and mu[n + 1] are 0: the ends have a segment on one side only.
        const float after = Max(mu[j + 1], 0.0f) * w[j];
        const float before = Max(mu[j], 0.0f) * w[j];
        const float dx = after * nx[j + 1] - before * nx[j];
        const float dy = after * ny[j + 1] - before * ny[j];
        const float dz = after * nz[j + 1] - before * nz[j];
        x[j] += dx;
        const float yj = y[j] + dy;
        y[j] = w[j] > 0.0f ? Max(yj, floor) : yj;
        z[j] += dz;
        moved[j] = dx * dx + dy * dy + dz * dz;
    }
}

// The largest of `count` values, over whole blocks.
float Largest(const float* __restrict values, int count) {
    float lanes[kBlock] = {};
    for (int b = 0; b < count; b += static_cast<int>(kBlock))
        for (int l = 0; l < static_cast<int>(kBlock); ++l)
            lanes[l] = Max(lanes[l], values[b + l]);
    float most = 0;
    for (float lane : lanes)
        most = Max(most, lane);
    return most;
}

// Newton's step is linearised about the rope as it is: far from its length, or nearly straight
// between its anchors (less slack than kTautSlack of the gap), it would throw particles far
// sideways for a little length. There the rope is relaxed one segment at a time instead, by
// kRelaxPasses passes: slower to take out stretch, but it never overshoots. A rope is far from
// its length when a segment is stretched by more than kNewtonReach of its rest length, as after
// a sudden shrink or a yank of an anchor; at rest the stretch is a few millionths.
constexpr float kTautSlack = 0.01f;
constexpr float kNewtonReach = 0.05f;
constexpr int kRelaxPasses = 16;

// What one Newton step leaves is of the second order in its moves: a segment whose ends moved
// by d and e apart from each other ends at most |d - e|^2 / (2 rest) too long. A resting bridge
// moves its particles by what gravity gives a substep and is left a few millionths long; a long
// rope under its own weight, or one swinging, moves them farther, and what one step leaves
// feeds the next substep's motion until the rope never comes to rest (from about 160 segments
// at 1.08 times the gap, 96 at 1.02). So the substep takes further steps, up to kMostPasses,
// while that bound, or the stretch measured, is above kSettled of the rest length.
constexpr float kSettled = 1e-4f;
constexpr int kMostPasses = 8;

// The passes one segment at a time cannot carry the weight of a long rope: after a shock, one
// of a few hundred segments can stay stretched beyond kNewtonReach at every substep, for good.
// A rope left alone (anchors and length still) that they keep from its reach for
// kStuckSubsteps more substeps than it spends within it takes Newton's steps after them too,
// each asking no segment for more than kNewtonReach. 2 s: a bridge of up to 96 segments yanked
// and left alone is back within reach in under 0.9 s; while dragged it never counts.
constexpr int kStuckSubsteps = 240;

} // namespace

void Rope::OnCreated() {
    segmentLength_ = SanitisedSegmentLength(segmentLength);
    maxSegments_ = std::max(1, maxSegments);
    capacity_ = maxSegments_ + 1;
    // Particles [0, capacity), segments at [1, maxSegments], the sentinels beside them, and
    // the padding the block loops read past the last.
    const std::size_t size = Blocks(static_cast<std::size_t>(capacity_) + 1) + kBlock;
    for (std::vector<float>* buffer : {&x_, &y_, &z_, &px_, &py_, &pz_, &w_, &nx_, &ny_, &nz_,
                                       &active_, &diag_, &off_, &up_, &rhs_, &mu_, &moved_})
        buffer->assign(size, 0.0f);
    activeSegments_ = SegmentsFor(restLength_);
    if (const Transform* marker = floor.Get())
        floorHeight_ = marker->Position().y;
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
    farSubsteps_ = 0;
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
    // A rope whose anchors or length move is being shaken, not stuck: only one left alone
    // counts its substeps far from its length. While none are counted there is nothing to
    // reset, and the first frame that has some starts the count again from its anchors.
    if (farSubsteps_ > 0 &&
        (start != shakenStart_ || end != shakenEnd_ || restLength_ != shakenRest_)) {
        farSubsteps_ = 0;
        shakenStart_ = start;
        shakenEnd_ = end;
        shakenRest_ = restLength_;
    }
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
    Integrate(x_.data(), y_.data(), z_.data(), px_.data(), py_.data(), pz_.data(), w_.data(),
              static_cast<int>(Blocks(last + 1)), activeSegments_, retain,
              gravity * (kSubstep * kSubstep), floorHeight_);
    // Pinned ends weigh nothing: they stay on their anchors.
    if (pinStart) {
        Pin(0, start);
        w_[0] = 0;
    }
    if (pinEnd) {
        Pin(last, end);
        w_[last] = 0;
    }
    const float rest = restLength_ / static_cast<float>(activeSegments_);
    if (pinStart && pinEnd && restLength_ < Vec3::Distance(start, end) * (1.0f + kTautSlack)) {
        Relax(rest, start, pinStart, end, pinEnd);
        return;
    }
    // Far from its length after this many substeps: partial steps follow the passes.
    const bool stuck = farSubsteps_ >= kStuckSubsteps;
    for (int pass = 0; pass < std::max(passes, kMostPasses); ++pass) {
        // The designer's passes always step; the further ones only where stretch is left.
        const Pass done = Solve(rest, pass < passes ? -1.0f : kSettled, stuck && pass > 0);
        if (done.far) {
            // Too far for a step (partial steps never are): the passes one segment at a time.
            if (pass == 0)
                ++farSubsteps_;
            Relax(rest, start, pinStart, end, pinEnd);
            if (!stuck)
                return;
            continue;
        }
        if (pass == 0)
            farSubsteps_ = std::max(0, farSubsteps_ - 1);
        if (pass + 1 >= passes && 2.0f * done.move <= kSettled)
            return;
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
Rope::Pass Rope::Solve(float rest, float settled, bool partial) {
    const auto n = static_cast<std::size_t>(activeSegments_);
    const int segments = static_cast<int>(Blocks(n + 1));
    // Segment i is stored at i + 1; lanes past the last segment come out inactive.
    float worst[kBlock] = {};
    Rows(x_.data(), y_.data(), z_.data(), w_.data(), nx_.data() + 1, ny_.data() + 1, nz_.data() + 1,
         active_.data() + 1, diag_.data() + 1, rhs_.data() + 1, worst, segments, activeSegments_,
         rest);
    float most = 0;
    for (float w : worst)
        most = std::max(most, w);
    const bool far = most > kNewtonReach * rest;
    if ((far && !partial) || most <= settled * rest)
        return {0.0f, far && !partial};
    // A partial step asks no segment for more than a step can take.
    if (far)
        for (std::size_t s = 1; s <= n; ++s)
            rhs_[s] = std::min(rhs_[s], kNewtonReach * rest);
    Couplings(w_.data(), nx_.data() + 1, ny_.data() + 1, nz_.data() + 1, active_.data() + 1,
              off_.data() + 1, segments);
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
    const int particles = static_cast<int>(Blocks(n + 1));
    Move(x_.data(), y_.data(), z_.data(), w_.data(), mu_.data(), nx_.data(), ny_.data(), nz_.data(),
         moved_.data(), particles, floorHeight_);
    return {Largest(moved_.data(), particles) / (rest * rest), false};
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
    // Free particles back on the floor, whatever the passes and the tethers did.
    auto lift = [&] {
        for (std::size_t i = 0; i <= last; ++i)
            if (w_[i] > 0.0f)
                y_[i] = std::max(y_[i], floorHeight_);
    };
    // Particle i can be no farther from a pinned end than the rope between them: that takes
    // out at once what the passes leave stretched. A rope already stretched between its anchors
    // has nothing to gain from it and would be bunched towards one end.
    if (pinStart && pinEnd && restLength_ < Vec3::Distance(start, end))
        return lift();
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
    lift();
}

} // namespace engine
