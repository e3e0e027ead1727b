// One physics step of 50 ragdolls (10 bodies and 9 hinges each) lying on a ground box: through
// our layer (settings, transform sync, Box2D, write-back to the objects, messages), and the same
// world stepped by Box2D directly as the baseline. The ratio of the two is our layer's cost.
//
// Both worlds must do the same work, so the baseline is written the way our layer drives Box2D:
// the same bodies made in the same order (the limbs as their objects are made, the ground last),
// the same box shapes, 1 kg limbs, the same hinges, no sleeping, gravity (0, -9.81), a step of
// 0.02 s with 8 velocity and 3 position iterations. Box2D is deterministic, so two such worlds
// stay equal to the last bit; the benchmark compares every body's pose and the body, joint,
// fixture and contact counts, and stops with an error when anything differs.
//
// operator new is counted, to show that a warm step of our layer allocates nothing (Box2D keeps
// its own block allocators).
#include "platform/core/World.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/HingeJoint2D.h"
#include "platform/physics/Joint2D.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/Rigidbody2D.h"

#include "bench/support/CountedAllocations.h"

#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>
#include <string>

namespace {

constexpr int Ragdolls = 50;
constexpr int Limbs = 10;
constexpr float LimbWidth = 0.3f;
constexpr float LimbHeight = 0.6f;
constexpr float LimbMass = 1.0f;
constexpr float Step = 0.02f;
constexpr int VelocityIterations = 8;
constexpr int PositionIterations = 3;
constexpr int WarmUpSteps = 300; // 6 s: the ragdolls have fallen and lie in heaps

// Puts ten ragdolls in a row, 2 units apart from x = -9 to 9, with rows 7 units apart, more than
// the 6 units a ragdoll's ten stacked limbs take. The integer division picks the row: ragdoll 23,
// limb 4 is at x = 3 * 2 - 9 = -3 and y = 2 * 7 + 4 * 0.6 = 16.4.
pw::Vec2 LimbPosition(int ragdoll, int limb) {
    return {static_cast<float>(ragdoll % 10) * 2.0f - 9.0f,
            static_cast<float>(ragdoll / 10) * 7.0f + static_cast<float>(limb) * LimbHeight};
}

// Our world of ragdolls, warmed up.
std::unique_ptr<pw::World> OurRagdolls() {
    pw::WorldOptions options;
    options.FixedFrameTime = 1.0 / 60.0;
    auto owned = std::make_unique<pw::World>(options);
    pw::World& world = *owned;
    auto& physics = world.Get<pw::Physics2D>();
    physics.SetSleepingAllowed(false);
    for (int r = 0; r < Ragdolls; ++r) {
        pw::Object* root = world.CreateObject("Ragdoll");
        pw::Rigidbody2D* previous = nullptr;
        for (int l = 0; l < Limbs; ++l) {
            pw::Object* limb = world.CreateObject("Limb", root);
            limb->SetPosition(pw::Vec3(LimbPosition(r, l), 0.0f));
            auto* body = limb->Add<pw::Rigidbody2D>();
            body->Mass = LimbMass;
            limb->Add<pw::BoxCollider2D>()->Size = {LimbWidth, LimbHeight};
            if (previous != nullptr) {
                auto* hinge = limb->Add<pw::HingeJoint2D>();
                hinge->Anchor = {0.0f, -LimbHeight * 0.5f};
                hinge->SetConnectedBody(previous);
            }
            previous = body;
        }
    }
    pw::Object* ground = world.CreateObject("Ground");
    ground->SetPosition(pw::Vec3(0.0f, -1.0f, 0.0f));
    ground->Add<pw::BoxCollider2D>()->Size = {40.0f, 1.0f};
    for (int i = 0; i < WarmUpSteps; ++i) {
        physics.OnPhysicsStep(Step);
    }
    return owned;
}

// The same ragdolls made in Box2D directly, warmed up.
std::unique_ptr<b2World> Box2DRagdolls() {
    auto owned = std::make_unique<b2World>(b2Vec2(0.0f, -9.81f));
    b2World& world = *owned;
    world.SetAllowSleeping(false);
    for (int r = 0; r < Ragdolls; ++r) {
        b2Body* previous = nullptr;
        for (int l = 0; l < Limbs; ++l) {
            b2BodyDef def;
            def.type = b2_dynamicBody;
            pw::Vec2 p = LimbPosition(r, l);
            def.position.Set(p.x, p.y);
            def.angularDamping = 0.05f;
            b2Body* body = world.CreateBody(&def);
            b2PolygonShape shape;
            shape.SetAsBox(LimbWidth * 0.5f, LimbHeight * 0.5f);
            b2FixtureDef fixture;
            fixture.shape = &shape;
            fixture.density = 1.0f;
            fixture.friction = 0.4f;
            body->CreateFixture(&fixture);
            // A limb of LimbMass whatever its size: the shape gives the centre and the inertia's
            // shape, the mass its scale.
            b2MassData mass;
            body->GetMassData(&mass);
            mass.I *= LimbMass / mass.mass;
            mass.mass = LimbMass;
            body->SetMassData(&mass);
            if (previous != nullptr) {
                b2RevoluteJointDef hinge;
                hinge.Initialize(previous, body, b2Vec2(p.x, p.y - LimbHeight * 0.5f));
                world.CreateJoint(&hinge);
            }
            previous = body;
        }
    }
    b2BodyDef groundDef;
    groundDef.position.Set(0.0f, -1.0f);
    b2Body* ground = world.CreateBody(&groundDef);
    b2PolygonShape groundShape;
    groundShape.SetAsBox(20.0f, 0.5f);
    b2FixtureDef groundFixture;
    groundFixture.shape = &groundShape;
    groundFixture.density = 1.0f;
    groundFixture.friction = 0.4f;
    ground->CreateFixture(&groundFixture);
    for (int i = 0; i < WarmUpSteps; ++i) {
        world.Step(Step, VelocityIterations, PositionIterations);
    }
    return owned;
}

struct Census {
    int Bodies = 0;
    int Fixtures = 0;
    int Joints = 0;
    int Contacts = 0;
    int Touching = 0;
};

Census Count(b2World& world) {
    Census c;
    c.Bodies = world.GetBodyCount();
    c.Joints = world.GetJointCount();
    c.Contacts = world.GetContactCount();
    for (b2Body* b = world.GetBodyList(); b != nullptr; b = b->GetNext()) {
        for (b2Fixture* f = b->GetFixtureList(); f != nullptr; f = f->GetNext()) {
            ++c.Fixtures;
        }
    }
    for (b2Contact* k = world.GetContactList(); k != nullptr; k = k->GetNext()) {
        c.Touching += k->IsTouching() ? 1 : 0;
    }
    return c;
}

bool SameBits(float a, float b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// Empty when both worlds hold the same things in the same state; else what differs.
std::string Difference(b2World& ours, b2World& raw) {
    Census a = Count(ours);
    Census b = Count(raw);
    auto pair = [](const char* what, int x, int y) {
        return std::string(what) + " " + std::to_string(x) + " against " + std::to_string(y);
    };
    if (a.Bodies != b.Bodies) {
        return pair("bodies", a.Bodies, b.Bodies);
    }
    if (a.Fixtures != b.Fixtures) {
        return pair("fixtures", a.Fixtures, b.Fixtures);
    }
    if (a.Joints != b.Joints) {
        return pair("joints", a.Joints, b.Joints);
    }
    if (a.Contacts != b.Contacts || a.Touching != b.Touching) {
        return pair("contacts", a.Contacts, b.Contacts) + ", " + pair("touching", a.Touching, b.Touching);
    }
    int index = 0;
    for (b2Body *x = ours.GetBodyList(), *y = raw.GetBodyList(); x != nullptr && y != nullptr;
         x = x->GetNext(), y = y->GetNext(), ++index) {
        b2Vec2 p = x->GetPosition();
        b2Vec2 q = y->GetPosition();
        b2Vec2 v = x->GetLinearVelocity();
        b2Vec2 w = y->GetLinearVelocity();
        if (x->GetType() != y->GetType() || !SameBits(p.x, q.x) || !SameBits(p.y, q.y) ||
            !SameBits(x->GetAngle(), y->GetAngle()) || !SameBits(v.x, w.x) || !SameBits(v.y, w.y) ||
            !SameBits(x->GetMass(), y->GetMass()) || !SameBits(x->GetInertia(), y->GetInertia())) {
            return "body " + std::to_string(index) + " at (" + std::to_string(p.x) + ", " +
                   std::to_string(p.y) + ") against (" + std::to_string(q.x) + ", " + std::to_string(q.y) +
                   ")";
        }
    }
    return {};
}

void PutCensus(benchmark::State& state, const char* suffix, b2World& world) {
    Census c = Count(world);
    state.counters[std::string("bodies_") + suffix] = c.Bodies;
    state.counters[std::string("fixtures_") + suffix] = c.Fixtures;
    state.counters[std::string("joints_") + suffix] = c.Joints;
    state.counters[std::string("contacts_") + suffix] = c.Contacts;
    state.counters[std::string("touching_") + suffix] = c.Touching;
}

void Box2DDirect(benchmark::State& state) {
    std::unique_ptr<b2World> world = Box2DRagdolls();
    for (auto _ : state) {
        world->Step(Step, VelocityIterations, PositionIterations);
    }
    PutCensus(state, "box2d", *world);
}

void OurLayer(benchmark::State& state) {
    std::unique_ptr<pw::World> world = OurRagdolls();
    auto& physics = world->Get<pw::Physics2D>();
    long long allocations = 0;
    for (auto _ : state) {
        long long before = pw::bench::Allocations();
        physics.OnPhysicsStep(Step);
        allocations += pw::bench::Allocations() - before;
    }
    state.counters["allocations_per_step"] =
        static_cast<double>(allocations) / static_cast<double>(state.iterations());
    PutCensus(state, "ours", physics.Box2D());
}

// The processor time of this thread: on a shared machine the time slices other programs take
// would otherwise land on whichever world was being stepped.
double ThreadSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// Both worlds stepped in each iteration, so the ratio comes from one run. They are checked to be
// equal before and after the timed steps.
void OurLayerBesideBox2D(benchmark::State& state) {
    std::unique_ptr<pw::World> ours = OurRagdolls();
    std::unique_ptr<b2World> raw = Box2DRagdolls();
    auto& physics = ours->Get<pw::Physics2D>();
    if (std::string why = Difference(physics.Box2D(), *raw); !why.empty()) {
        state.SkipWithError(("the two worlds differ after the warm-up: " + why).c_str());
        return;
    }
    double oursTime = 0.0;
    double rawTime = 0.0;
    long long allocations = 0;
    for (auto _ : state) {
        long long before = pw::bench::Allocations();
        double a = ThreadSeconds();
        physics.OnPhysicsStep(Step);
        double b = ThreadSeconds();
        allocations += pw::bench::Allocations() - before;
        raw->Step(Step, VelocityIterations, PositionIterations);
        double c = ThreadSeconds();
        oursTime += b - a;
        rawTime += c - b;
    }
    if (std::string why = Difference(physics.Box2D(), *raw); !why.empty()) {
        state.SkipWithError(("the two worlds differ after the timed steps: " + why).c_str());
        return;
    }
    auto n = static_cast<double>(state.iterations());
    state.counters["ours_us"] = oursTime / n * 1e6;
    state.counters["box2d_us"] = rawTime / n * 1e6;
    state.counters["ratio"] = rawTime > 0.0 ? oursTime / rawTime : 0.0;
    state.counters["allocations_per_step"] = static_cast<double>(allocations) / n;
    PutCensus(state, "ours", physics.Box2D());
    PutCensus(state, "box2d", *raw);
}

} // namespace

BENCHMARK(Box2DDirect)->Unit(benchmark::kMicrosecond);
BENCHMARK(OurLayer)->Unit(benchmark::kMicrosecond);
BENCHMARK(OurLayerBesideBox2D)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
