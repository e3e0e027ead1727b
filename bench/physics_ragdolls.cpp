// One physics step of 50 ragdolls (10 bodies and 9 hinges each) lying on the ground: through our
// layer (settings, transform sync, Box2D, write-back to the objects, messages), and the same
// world stepped by Box2D directly as the baseline. The ratio of the two is our layer's cost.
#include "platform/core/World.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Joint2D.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/Rigidbody2D.h"

#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <chrono>
#include <memory>

namespace {

// Both worlds are built from these values, so each holds 50 * 10 = 500 moving bodies and 50 * 9 =
// 450 hinges. Changing one here keeps the two sides comparable.
constexpr int Ragdolls = 50;
constexpr int Limbs = 10;
constexpr float LimbWidth = 0.3f;
constexpr float LimbHeight = 0.6f;
constexpr int WarmUpSteps = 100;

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
    // A body at rest could otherwise fall asleep and drop out of the solver, and the steps would
    // get cheaper as the pile settles. The Box2D world turns sleeping off too.
    physics.SetSleepingAllowed(false);
    pw::Object* ground = world.CreateObject("Ground");
    ground->SetPosition(pw::Vec3(0.0f, -1.0f, 0.0f));
    ground->Add<pw::BoxCollider2D>()->Size = {40.0f, 1.0f};
    for (int r = 0; r < Ragdolls; ++r) {
        pw::Object* root = world.CreateObject("Ragdoll");
        pw::Rigidbody2D* previous = nullptr;
        for (int l = 0; l < Limbs; ++l) {
            pw::Object* limb = world.CreateObject("Limb", root);
            limb->SetPosition(pw::Vec3(LimbPosition(r, l), 0.0f));
            auto* body = limb->Add<pw::Rigidbody2D>();
            limb->Add<pw::BoxCollider2D>()->Size = {LimbWidth, LimbHeight};
            // The first limb has nothing to hang on, which is why ten limbs give nine hinges. The
            // anchor is half a limb below the centre, where this limb meets the one before it:
            // limb 1 is centred at 0.6, so its joint is at 0.3.
            if (previous != nullptr) {
                auto* hinge = limb->Add<pw::HingeJoint2D>();
                hinge->Anchor = {0.0f, -LimbHeight * 0.5f};
                hinge->SetConnectedBody(previous);
            }
            previous = body;
        }
    }
    // Runs 100 * 0.02 = 2 simulated seconds before any timing. The Box2D world warms up by the
    // same number of steps of the same length, so both are timed from the same simulated moment.
    for (int i = 0; i < WarmUpSteps; ++i) {
        physics.OnPhysicsStep(0.02f);
    }
    return owned;
}

void OurLayer(benchmark::State& state) {
    std::unique_ptr<pw::World> world = OurRagdolls();
    auto& physics = world->Get<pw::Physics2D>();
    // Calls the physics step itself instead of World::Frame, which keeps the rest of the frame out
    // of the measurement.
    for (auto _ : state) {
        physics.OnPhysicsStep(0.02f);
    }
    state.counters["bodies"] = Ragdolls * Limbs;
}

// The same ragdolls made in Box2D directly, warmed up.
std::unique_ptr<b2World> Box2DRagdolls() {
    auto owned = std::make_unique<b2World>(b2Vec2(0.0f, -9.81f));
    b2World& world = *owned;
    world.SetAllowSleeping(false);
    b2BodyDef groundDef;
    groundDef.position.Set(0.0f, -1.0f);
    b2Body* ground = world.CreateBody(&groundDef);
    b2PolygonShape groundShape;
    // SetAsBox takes half sizes, so this is the same 40 x 1 ground that OurRagdolls makes, with
    // its top at y = -0.5.
    groundShape.SetAsBox(20.0f, 0.5f);
    ground->CreateFixture(&groundShape, 0.0f);
    for (int r = 0; r < Ragdolls; ++r) {
        b2Body* previous = nullptr;
        for (int l = 0; l < Limbs; ++l) {
            b2BodyDef def;
            def.type = b2_dynamicBody;
            pw::Vec2 p = LimbPosition(r, l);
            def.position.Set(p.x, p.y);
            // Damping, density and friction are written out here, while OurRagdolls leaves them to
            // its components' defaults. The ratio compares equal work only while the two agree.
            def.angularDamping = 0.05f;
            b2Body* body = world.CreateBody(&def);
            b2PolygonShape shape;
            shape.SetAsBox(LimbWidth * 0.5f, LimbHeight * 0.5f);
            b2FixtureDef fixture;
            fixture.shape = &shape;
            // Mass is density times area, so dividing 1 by 0.3 * 0.6 = 0.18 gives each limb a mass
            // of 1.
            fixture.density = 1.0f / (LimbWidth * LimbHeight);
            fixture.friction = 0.4f;
            body->CreateFixture(&fixture);
            if (previous != nullptr) {
                b2RevoluteJointDef hinge;
                // Initialize takes a world point and works out both local anchors from where the
                // bodies are now, so the bodies must be placed before they are joined.
                hinge.Initialize(previous, body, b2Vec2(p.x, p.y - LimbHeight * 0.5f));
                world.CreateJoint(&hinge);
            }
            previous = body;
        }
    }
    for (int i = 0; i < WarmUpSteps; ++i) {
        // The step length and the 8 velocity and 3 position iterations must match those of the
        // timed loops, or the warm-up would simulate a different setup.
        world.Step(0.02f, 8, 3);
    }
    return owned;
}

void Box2DDirect(benchmark::State& state) {
    std::unique_ptr<b2World> world = Box2DRagdolls();
    for (auto _ : state) {
        world->Step(0.02f, 8, 3);
    }
    state.counters["bodies"] = Ragdolls * Limbs;
}

// Both worlds stepped in each iteration, so the ratio comes from one run; the contact and body
// counts of both are counters, to show whether they do the same work.
void OurLayerBesideBox2D(benchmark::State& state) {
    std::unique_ptr<pw::World> ours = OurRagdolls();
    std::unique_ptr<b2World> raw = Box2DRagdolls();
    auto& physics = ours->Get<pw::Physics2D>();
    double oursTime = 0.0;
    double rawTime = 0.0;
    for (auto _ : state) {
        // Three clock readings bound the two steps, with b ending one and starting the other.
        // Alternating them inside an iteration exposes both to the same drift in machine speed.
        auto a = std::chrono::steady_clock::now();
        physics.OnPhysicsStep(0.02f);
        auto b = std::chrono::steady_clock::now();
        raw->Step(0.02f, 8, 3);
        auto c = std::chrono::steady_clock::now();
        oursTime += std::chrono::duration<double>(b - a).count();
        rawTime += std::chrono::duration<double>(c - b).count();
    }
    auto n = static_cast<double>(state.iterations());
    // The sums are in seconds; dividing by the iterations and multiplying by 1e6 gives the mean
    // microseconds per step.
    state.counters["ours_us"] = oursTime / n * 1e6;
    state.counters["box2d_us"] = rawTime / n * 1e6;
    state.counters["ratio"] = rawTime > 0.0 ? oursTime / rawTime : 0.0;
    state.counters["contacts_ours"] = physics.Box2D().GetContactCount();
    state.counters["contacts_box2d"] = raw->GetContactCount();
    state.counters["bodies_ours"] = physics.Box2D().GetBodyCount();
    state.counters["bodies_box2d"] = raw->GetBodyCount();
}

} // namespace

BENCHMARK(Box2DDirect)->Unit(benchmark::kMicrosecond);
BENCHMARK(OurLayer)->Unit(benchmark::kMicrosecond);
BENCHMARK(OurLayerBesideBox2D)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
