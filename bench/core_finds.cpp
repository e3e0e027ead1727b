// Finding components by type over a world of 2,000 objects with three components each, of
// twelve kinds in a small class tree (the shape of a scene's layout and find passes), beside
// the baseline of a plain dynamic_cast of every component, in the same run: the ratio of their
// times is a counter. Component::Get<T> and World::FindAll<T> keep the cast's answer per
// component type, so a find costs a table look-up per component instead of a walk of the class
// graph with type-name comparisons.
#include "platform/core/Object.h"
#include "platform/core/SceneManager.h"
#include "platform/core/World.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <vector>

namespace pw::bench {

// Each benchmark builds its own Fixture, lists the world's objects once, then in every iteration
// runs the engine's look-ups followed by the equivalent casts over the same components. Both sides
// count their matches, and a disagreement ends the run with an error, so a ratio is never gathered
// from searches with different totals. The time of each side is summed separately; a ratio below 1
// means the look-ups were quicker. Part is the base that half the kinds share, so a search for it
// must match derived classes, while Kind7 and Kind11 are leaf classes outside it.
class Part : public Component {
    PW_TYPE(Part)
public:
    static void Describe(TypeBuilder<Part>&) {}
};
PW_COMPONENT(Part, Component)

// Twelve kinds: Kind0..Kind11, the even ones also Parts.
#define PW_BENCH_KIND(N, Base)                                                                               \
    class Kind##N : public Base {                                                                            \
        PW_TYPE(Kind##N)                                                                                     \
    public:                                                                                                  \
        static void Describe(TypeBuilder<Kind##N>&) {}                                                       \
    };                                                                                                       \
    PW_COMPONENT(Kind##N, Base)
PW_BENCH_KIND(0, Part)
PW_BENCH_KIND(1, Component)
PW_BENCH_KIND(2, Part)
PW_BENCH_KIND(3, Component)
PW_BENCH_KIND(4, Part)
PW_BENCH_KIND(5, Component)
PW_BENCH_KIND(6, Part)
PW_BENCH_KIND(7, Component)
PW_BENCH_KIND(8, Part)
PW_BENCH_KIND(9, Component)
PW_BENCH_KIND(10, Part)
PW_BENCH_KIND(11, Component)

constexpr int ObjectCount = 2000;

struct Fixture {
    Fixture() : world(Options()) {
        Scene* scene = world.Scenes().Create("Finds");
        for (int i = 0; i < ObjectCount; ++i) {
            Object* o = world.CreateObject("Object" + std::to_string(i), nullptr, scene);
            // The three kinds never coincide on one object: object 0 gets 0, 5 and 3, object 1
            // gets 1, 6 and 10. An even i gives one even kind and an odd i gives two, so each
            // object has at least one Part and the world holds 3,000 of them.
            AddKind(*o, i % 12);
            AddKind(*o, (i + 5) % 12);
            AddKind(*o, (i * 7 + 3) % 12);
        }
    }
    static WorldOptions Options() {
        WorldOptions options;
        options.FixedFrameTime = 1.0 / 60.0;
        return options;
    }
    static void AddKind(Object& o, int kind) {
        using Add = void (*)(Object&);
        // Maps a run-time number to a compile-time type. The index is not checked, so kind must be
        // 0 to 11 and entry N must stay KindN; callers ensure the range with % 12.
        static constexpr Add adders[] = {&AddOne<Kind0>, &AddOne<Kind1>, &AddOne<Kind2>,  &AddOne<Kind3>,
                                         &AddOne<Kind4>, &AddOne<Kind5>, &AddOne<Kind6>,  &AddOne<Kind7>,
                                         &AddOne<Kind8>, &AddOne<Kind9>, &AddOne<Kind10>, &AddOne<Kind11>};
        adders[kind](o);
    }
    template <class T> static void AddOne(Object& o) { o.Add<T>(); }
    World world;
};

void BM_FindAllBesideDynamicCast(benchmark::State& state) {
    Fixture f;
    // Taken before the loop, so the baseline isn't charged for gathering the objects. The pointers
    // stay usable because f outlives them and nothing is destroyed during the run.
    std::vector<Object*> objects = f.world.AllObjects(true);
    double finds = 0.0;
    double casts = 0.0;
    std::size_t found = 0;
    for (auto _ : state) {
        auto a = std::chrono::steady_clock::now();
        // The timed part includes building both result vectors; they are freed at the end of the
        // iteration, after the last clock reading.
        std::vector<Part*> parts = f.world.FindAll<Part>(true);
        std::vector<Kind7*> sevens = f.world.FindAll<Kind7>(true);
        benchmark::DoNotOptimize(parts.data());
        benchmark::DoNotOptimize(sevens.data());
        auto b = std::chrono::steady_clock::now();
        std::size_t baseline = 0;
        for (Object* o : objects) {
            for (const auto& c : o->Components()) {
                baseline += dynamic_cast<Part*>(c.get()) != nullptr ? 1 : 0;
                baseline += dynamic_cast<Kind7*>(c.get()) != nullptr ? 1 : 0;
            }
        }
        benchmark::DoNotOptimize(baseline);
        auto c = std::chrono::steady_clock::now();
        // With this fixture the sum is 3,501: 3,000 Parts and 501 Kind7s, the latter on objects
        // where i % 12 is 2, 4 or 7.
        found = parts.size() + sevens.size();
        if (found != baseline) {
            state.SkipWithError("the finds and the casts disagree");
            break;
        }
        finds += std::chrono::duration<double>(b - a).count();
        casts += std::chrono::duration<double>(c - b).count();
    }
    state.counters["found"] = static_cast<double>(found);
    state.counters["finds/casts"] = casts > 0.0 ? finds / casts : 0.0;
}

// The first component of a type on each object, beside the same search by dynamic_cast.
template <class T> T* FirstByCast(const Object& o) {
    // Stops at the first match, so a miss costs a cast for every component on the object.
    for (const auto& c : o.Components()) {
        if (auto* t = dynamic_cast<T*>(c.get())) {
            return t;
        }
    }
    return nullptr;
}

void BM_GetOnEveryObject(benchmark::State& state) {
    Fixture f;
    std::vector<Object*> objects = f.world.AllObjects(true);
    double gets = 0.0;
    double casts = 0.0;
    for (auto _ : state) {
        auto a = std::chrono::steady_clock::now();
        std::size_t hits = 0;
        for (Object* o : objects) {
            // Kind11 is on only 499 of the 2,000 objects, so this mostly measures misses, while
            // the Part look-up below always hits: 2,499 hits in all.
            hits += o->Get<Kind11>() != nullptr ? 1 : 0;
            hits += o->Get<Part>() != nullptr ? 1 : 0;
        }
        benchmark::DoNotOptimize(hits);
        auto b = std::chrono::steady_clock::now();
        std::size_t baseline = 0;
        for (Object* o : objects) {
            baseline += FirstByCast<Kind11>(*o) != nullptr ? 1 : 0;
            baseline += FirstByCast<Part>(*o) != nullptr ? 1 : 0;
        }
        benchmark::DoNotOptimize(baseline);
        auto c = std::chrono::steady_clock::now();
        if (hits != baseline) {
            state.SkipWithError("Get and the casts disagree");
            break;
        }
        gets += std::chrono::duration<double>(b - a).count();
        casts += std::chrono::duration<double>(c - b).count();
    }
    // Counts two Get calls per object. The benchmark's own time also covers the casts, so the
    // items rate reflects both sides; the counter below separates them.
    state.SetItemsProcessed(state.iterations() * ObjectCount * 2);
    state.counters["gets/casts"] = casts > 0.0 ? gets / casts : 0.0;
}

} // namespace pw::bench

BENCHMARK(pw::bench::BM_FindAllBesideDynamicCast)->Unit(benchmark::kMicrosecond);
BENCHMARK(pw::bench::BM_GetOnEveryObject)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
