#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Transform.h"
#include "engine/math/Vec3.h"

#include <limits>
#include <vector>

namespace engine {

// A simulated rope whose two ends follow two anchor transforms. The rope is a row of
// particles (verlet integration under gravity, distance constraints between neighbours that
// pull but never push: a segment shorter than its rest length is slack);
// its rest length is split into segments of at most `segmentLength`, up to `maxSegments`
// (beyond that the segments stretch). Stepped by the RopeSystem in the rope and physics step
// of every frame; nothing is allocated per frame.
//
// A pass of the solver takes every stretched segment back to its rest length at once: one
// step of Newton's method on all their constraints together, a tridiagonal system solved
// directly along the rope. Passes that relax one segment after another pass the pull on
// only a segment or two each, so a long rope sags ever further under its own weight; this
// one holds it at its length from the first pass. Where a step moves the particles far enough
// to leave stretch over (a long rope under its own weight, a swinging one), further steps
// follow within the substep. Where the step would overshoot (a rope nearly taut between its
// anchors, or one far from its length after a shock) the substep falls back to such passes,
// which are slow to take stretch out but never throw the rope; a rope left alone that they
// keep far from its length for long gets steps taken in part after them.
//
// The simulation runs in fixed substeps of 1/120 s, at most four per step: a longer frame
// simulates only 1/30 s rather than blowing up, and the same frame times always give the same
// rope. A step runs every substep the frame's time reaches into, so the newest substep is at
// most one substep ahead of the frame; what is shown (`ShownParticle`) lies between the last
// two substeps at the frame's own time, so at a display rate whose frames do not end on
// substeps (90, 144 Hz) the rope still moves on every frame instead of standing still on some
// and jumping on others.
class Rope : public Component {
public:
    // Designer values. `segmentLength` and `maxSegments` size the rope when it is created (set
    // them before the object becomes active); the others are read at every step.
    Handle<Transform> startAnchor; // the first end; none: that end hangs free
    Handle<Transform> endAnchor;   // the second end; none: that end hangs free
    // Its world height, read once when the rope is created, is a floor no free particle goes
    // below: the rope lies on it rather than sinking through. None: no floor.
    Handle<Transform> floor;
    float segmentLength = 0.25f; // below 1 mm (or NaN) counts as 1 mm
    int maxSegments = 96;        // below 1 counts as 1
    Vec3 gravity{0, -9.81f, 0};
    // Newton passes every substep at least (below 1: 1); more follow, up to 8, while a pass
    // leaves stretch over.
    int iterations = 1;
    float damping = 0.05f; // share of velocity lost per second, within [0, 1]

    // Rest length in world units (negative or NaN counts as 0, at most kMaxRestLength); the
    // rope grows or shrinks at its second end, where new particles start on the last segment.
    void SetRestLength(float length);
    float RestLength() const { return restLength_; }
    // Segments the rest length needs: ceil(rest / segmentLength), between 1 and maxSegments.
    int ActiveSegments() const { return activeSegments_; }
    int ParticleCount() const { return activeSegments_ + 1; }
    float FloorHeight() const { return floorHeight_; } // -infinity without a floor
    // Particle i, 0 at the first end; valid for i < ParticleCount() (zero before the rope is
    // created).
    Vec3 Particle(int i) const {
        auto index = static_cast<std::size_t>(i);
        return i >= 0 && i < capacity_ ? Vec3{x_[index], y_[index], z_[index]} : Vec3{};
    }

    // Particle i as shown this frame: between the last two substeps, at the frame's time.
    // Pinned ends are on their anchors. Equal to Particle(i) when the frame ends on a substep.
    Vec3 ShownParticle(int i) const {
        auto index = static_cast<std::size_t>(i);
        if (i < 0 || i >= capacity_)
            return {};
        return Vec3::Lerp({x_[index], y_[index], z_[index]}, {px_[index], py_[index], pz_[index]},
                          shownLag_);
    }
    // How far the frame's time is behind the newest substep, in substeps, within [0, 1].
    float ShownLag() const { return shownLag_; }

    // One simulation step of `deltaTime` seconds (0 only pins the ends).
    void Simulate(float deltaTime);
    // Puts the particles at rest on the line between the ends as they are now (a free end
    // hangs below the other): for a rope whose anchors were just placed somewhere new.
    void LayOut();

    // Far beyond any level, and small enough that stretched segments stay finite.
    static constexpr float kMaxRestLength = 1.0e5f;
    static constexpr float kMinSegmentLength = 0.001f;
    static constexpr float kSubstep = 1.0f / 120.0f;
    static constexpr int kMaxSubsteps = 4;

protected:
    void OnCreated() override;
    void OnEnabled() override;
    void OnDisabled() override;
    void OnDestroyed() override;

private:
    int SegmentsFor(float length) const;
    void Resample(int segments);
    void Pin(std::size_t i, Vec3 at);
    void Set(std::size_t i, Vec3 at, Vec3 previous);
    void Substep(Vec3 start, bool pinStart, Vec3 end, bool pinEnd, float retain, int passes);
    // What a Newton step did: the square of the largest move it made, as a share of the
    // segments' rest length (0: it made none); `far`: it was refused, the rope being too far
    // from its length for one.
    struct Pass {
        float move;
        bool far;
    };
    // One step, unless the rope is too far from its length for one or no segment is stretched
    // by more than `settled` of its length (negative: always a step). `partial`: a rope too far
    // gets a step too, asking no segment for more than it can take in one.
    Pass Solve(float rest, float settled, bool partial);
    void Relax(float rest, Vec3 start, bool pinStart, Vec3 end, bool pinEnd);

    // Structure of arrays: the loops over the rope read each coordinate in a row, vector-ready.
    // Particles live at [0, ParticleCount()), their previous positions in px_.. and the
    // inverse masses in w_ (0 for a pinned end). The per-segment buffers hold segment i at
    // i + 1, with 0 at both sides, so the particle loop needs no test for the ends. Every
    // buffer is padded to whole blocks of kBlock beyond the last segment.
    std::vector<float> x_, y_, z_, px_, py_, pz_, w_;
    std::vector<float> nx_, ny_, nz_, active_, diag_, off_, up_, rhs_, mu_;
    std::vector<float> moved_; // each particle's squared move in the last Newton step
    int capacity_ = 0;         // particles the rope can have: maxSegments + 1, 0 before creation
    float restLength_ = 0;
    float floorHeight_ = -std::numeric_limits<float>::infinity();
    float segmentLength_ = 0.25f; // the sanitised designer values, fixed at creation
    int maxSegments_ = 96;
    int activeSegments_ = 1;
    // Frame time not yet simulated; between steps it is at most a hair above 0, and negative
    // by the part of the newest substep that runs ahead of the frame.
    double accumulator_ = 0;
    float shownLag_ = 0; // ShownLag(), kept with the accumulator
    // Substeps too far from its length for a step, less those within reach, since the anchors
    // or the rest length last moved (to these).
    int farSubsteps_ = 0;
    Vec3 shakenStart_, shakenEnd_;
    float shakenRest_ = 0;
    bool laidOut_ = false;
    bool laidOutPinned_ = false; // both anchors existed at the last lay-out
};

} // namespace engine
