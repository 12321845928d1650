// Our rope against the soft-body rope of Bullet Physics (Debian's libbullet-dev), on the same
// set-up: a rope of n segments of 0.25 between two fixed ends, 1.08 times as long as the gap
// (the game's bridge), 16 constraint passes for Bullet's, gravity -9.81, two substeps of
// 1/120 s per 1/60 s frame, the same share of velocity lost per second (the game's 0.99).
// Each rope is left 2 s to settle first; the time is that of one frame of the settled rope,
// and `stretch_%` is (sum of segment lengths - rest length) / rest length at that point.
// Built only where Bullet is installed: it is a measuring stick, not a dependency.
#include "engine/core/Scene.h"
#include "engine/rope/Rope.h"
#include "engine/runtime/Runtime.h"

#include <BulletSoftBody/btSoftBody.h>
#include <BulletSoftBody/btSoftBodyHelpers.h>
#include <BulletSoftBody/btSoftBodyRigidBodyCollisionConfiguration.h>
#include <BulletSoftBody/btSoftRigidDynamicsWorld.h>
#include <btBulletDynamicsCommon.h>

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

namespace {

constexpr float kSegment = 0.25f;
constexpr float kLengthFactor = 1.08f;
constexpr float kDampingPerSecond = 0.99f;
constexpr float kFrame = 1.0f / 60.0f;
constexpr float kSubstep = 1.0f / 120.0f;
constexpr int kSettleFrames = 120;

struct Setup {
    int segments;
    float rest() const { return kSegment * static_cast<float>(segments); }
    float span() const { return rest() / kLengthFactor; }
};

double StretchPercent(double alongRope, double rest) {
    return (alongRope - rest) / rest * 100.0;
}

// Our rope as the game makes it, stepped directly.
struct OurRope {
    engine::Runtime runtime;
    engine::Rope* rope = nullptr;
    float rest;

    explicit OurRope(Setup s) : rest(s.rest()) {
        engine::Scene& scene = runtime.GetScene();
        engine::Transform& start = scene.CreateObject("Start")->GetTransform();
        engine::Transform& end = scene.CreateObject("End")->GetTransform();
        start.SetPosition({0, 5, 0});
        end.SetPosition({s.span(), 5, 0});
        engine::SceneObject* object = scene.CreateObject("Rope");
        object->SetActive(false);
        rope = object->AddComponent<engine::Rope>();
        rope->startAnchor = &start;
        rope->endAnchor = &end;
        rope->segmentLength = kSegment;
        rope->maxSegments = s.segments;
        rope->damping = kDampingPerSecond;
        rope->SetRestLength(rest);
        object->SetActive(true); // laid out on the line between the ends
    }

    void Frame() { rope->Simulate(kFrame); }

    double Stretch() const {
        double along = 0;
        for (int i = 0; i + 1 < rope->ParticleCount(); ++i)
            along += engine::Vec3::Distance(rope->Particle(i), rope->Particle(i + 1));
        return StretchPercent(along, rest);
    }
};

// Bullet's rope: btSoftBodyHelpers::CreateRope along the full rest length, then its nodes put
// on the line between the ends like ours. `inWorld`
// steps it through a soft-rigid world, the way the library is meant to be used; otherwise only
// the soft body's own motion, constraint and integration steps run.
struct PeerRope {
    btSoftBodyRigidBodyCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btSoftRigidDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
    btSoftBody* body = nullptr;
    bool inWorld;
    float rest;

    PeerRope(Setup s, bool world_) : inWorld(world_), rest(s.rest()) {
        world.setGravity(btVector3(0, -9.81f, 0));
        btSoftBodyWorldInfo& info = world.getWorldInfo();
        info.m_gravity = btVector3(0, -9.81f, 0);
        info.m_sparsesdf.Initialize();
        const btVector3 from(0, 5, 0);
        body = btSoftBodyHelpers::CreateRope(info, from, from + btVector3(rest, 0, 0),
                                             s.segments - 1, 1 | 2);
        // The links' rest lengths come from where the nodes are when its constants are first
        // worked out: here, along the full rest length, not after the nodes have moved.
        body->updateConstants();
        body->m_bUpdateRtCst = false;
        const int nodes = body->m_nodes.size();
        for (int i = 0; i < nodes; ++i) {
            const float t = static_cast<float>(i) / static_cast<float>(nodes - 1);
            btSoftBody::Node& n = body->m_nodes[i];
            n.m_x = n.m_q = from + btVector3(s.span() * t, 0, 0);
            n.m_v = btVector3(0, 0, 0);
        }
        body->m_cfg.piterations = 16;
        // Bullet takes this share of the velocity off at every step.
        body->m_cfg.kDP = 1.0f - std::pow(1.0f - kDampingPerSecond, kSubstep);
        body->m_materials[0]->m_kLST = 1;
        world.addSoftBody(body);
    }
    ~PeerRope() {
        world.removeSoftBody(body);
        delete body;
    }
    PeerRope(const PeerRope&) = delete;
    PeerRope& operator=(const PeerRope&) = delete;

    // Substeps run, to show both frames hold two.
    int Frame() {
        if (inWorld)
            return world.stepSimulation(kFrame, 2, kSubstep);
        for (int k = 0; k < 2; ++k) {
            body->predictMotion(kSubstep);
            body->solveConstraints();
            body->integrateMotion();
        }
        return 2;
    }

    double Stretch() const {
        double along = 0;
        for (int i = 0; i < body->m_links.size(); ++i) {
            const btSoftBody::Link& l = body->m_links[i];
            along += static_cast<double>((l.m_n[0]->m_x - l.m_n[1]->m_x).length());
        }
        return StretchPercent(along, rest);
    }
};

void BM_OurRope(benchmark::State& state) {
    OurRope rope({static_cast<int>(state.range(0))});
    for (int f = 0; f < kSettleFrames; ++f)
        rope.Frame();
    state.counters["stretch_%"] = rope.Stretch();
    for (auto _ : state)
        rope.Frame();
    benchmark::DoNotOptimize(rope.rope->Particle(1));
}
BENCHMARK(BM_OurRope)->Arg(25)->Arg(40)->Arg(65);

void PeerBench(benchmark::State& state, bool inWorld) {
    auto rope = std::make_unique<PeerRope>(Setup{static_cast<int>(state.range(0))}, inWorld);
    for (int f = 0; f < kSettleFrames; ++f)
        rope->Frame();
    state.counters["stretch_%"] = rope->Stretch();
    long substeps = 0, frames = 0;
    for (auto _ : state) {
        substeps += rope->Frame();
        ++frames;
    }
    state.counters["substeps"] = static_cast<double>(substeps) / static_cast<double>(frames);
    benchmark::DoNotOptimize(rope->body->m_nodes[1].m_x);
}

void BM_PeerRope(benchmark::State& state) {
    PeerBench(state, false);
}
BENCHMARK(BM_PeerRope)->Arg(25)->Arg(40)->Arg(65);

void BM_PeerRopeInWorld(benchmark::State& state) {
    PeerBench(state, true);
}
BENCHMARK(BM_PeerRopeInWorld)->Arg(25)->Arg(40)->Arg(65);

} // namespace
