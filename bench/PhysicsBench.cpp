// Cost of the physics step for a 1/60 s frame: a thrown ragdoll of 11 bodies held by joints,
// and 60 free bodies (crowns and the like). Both are thrown again every 1.5 s, so most frames
// are spent in the air and the rest on landing, not asleep.
#include "engine/core/Scene.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/RigidBody.h"
#include "engine/runtime/Runtime.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace {

struct Throw {
    engine::Runtime runtime;
    engine::PhysicsSystem& physics = runtime.GetPhysics();
    std::vector<engine::RigidBody*> bodies;
    std::vector<engine::Vec3> starts;
    int frame = 0;

    engine::RigidBody* Add(engine::Vec3 position, engine::Transform* parent) {
        engine::SceneObject* object = runtime.GetScene().CreateObject("Body", parent);
        object->GetTransform().SetPosition(position);
        auto* body = object->AddComponent<engine::RigidBody>();
        bodies.push_back(body);
        starts.push_back(position);
        return body;
    }

    // Back where it started, then pushed: the way a lost fight throws a figure.
    void Again() {
        for (std::size_t i = 0; i < bodies.size(); ++i) {
            engine::RigidBody* body = bodies[i];
            body->SetKinematic(true);
            body->GetTransform().SetPosition(starts[i]);
            body->SetKinematic(false);
            body->SetVelocity(engine::Vec3::Zero());
            body->SetAngularVelocity({0, 1, 2});
            body->AddImpulse(i == 0 ? engine::Vec3{10, 6, 3} : engine::Vec3{2, 1.2f, 0.6f});
        }
    }

    void Frame() {
        if (frame++ % 90 == 0)
            Again();
        physics.Step(runtime.GetScene(), runtime.GetClock());
    }
};

void BM_RagdollFrame(benchmark::State& state) {
    Throw bench;
    engine::RigidBody* torso = bench.Add({0, 8, 0}, nullptr);
    torso->mass = 3;
    engine::Transform* t = &torso->GetTransform();
    const engine::Vec3 at{0, 8, 0};
    // Head, two upper arms and forearms, two thighs and shins: each held to the one above.
    engine::RigidBody* head = bench.Add(at + engine::Vec3{0, 0.6f, 0}, t);
    head->connectedBody = torso;
    for (float side : {-1.0f, 1.0f}) {
        engine::RigidBody* upper = bench.Add(at + engine::Vec3{0.35f * side, 0.3f, 0}, t);
        upper->connectedBody = torso;
        engine::RigidBody* fore =
            bench.Add(at + engine::Vec3{0.7f * side, 0.3f, 0}, &upper->GetTransform());
        fore->connectedBody = upper;
        engine::RigidBody* thigh = bench.Add(at + engine::Vec3{0.15f * side, -0.5f, 0}, t);
        thigh->connectedBody = torso;
        engine::RigidBody* shin =
            bench.Add(at + engine::Vec3{0.15f * side, -1.0f, 0}, &thigh->GetTransform());
        shin->connectedBody = thigh;
    }
    engine::RigidBody* pelvis = bench.Add(at + engine::Vec3{0, -0.3f, 0}, t);
    pelvis->connectedBody = torso;
    bench.runtime.Step(); // the clock now holds a 1/60 s frame
    for (auto _ : state)
        bench.Frame();
    benchmark::DoNotOptimize(torso->Position());
    state.counters["bodies"] = static_cast<double>(bench.bodies.size());
}
BENCHMARK(BM_RagdollFrame);

void BM_FreeBodiesFrame(benchmark::State& state) {
    Throw bench;
    for (int i = 0; i < 60; ++i) {
        const float a = static_cast<float>(i) * 0.37f;
        bench.Add({std::cos(a) * 3, 4 + static_cast<float>(i % 6), std::sin(a) * 3}, nullptr);
    }
    bench.runtime.Step();
    for (auto _ : state)
        bench.Frame();
    benchmark::DoNotOptimize(bench.bodies[0]->Position());
    state.counters["bodies"] = static_cast<double>(bench.bodies.size());
}
BENCHMARK(BM_FreeBodiesFrame);

} // namespace
