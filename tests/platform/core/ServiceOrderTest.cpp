#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace pw {
namespace {

std::vector<std::string>& Calls() {
    static std::vector<std::string> calls;
    return calls;
}

// A service that writes its name at the input moment; Made, when set, is made by its first hook.
template <int P> class Ordered : public Service {
public:
    static constexpr int ServicePriority = P;
    explicit Ordered(World& world) : _world(world) {}
    void OnInput() override;
    World& _world;
};

using Early = Ordered<0>;
using Middle = Ordered<50>;
using Late = Ordered<90>;

template <int P> void Ordered<P>::OnInput() {
    Calls().push_back(std::to_string(P));
    // The late service makes the early and the middle one the first time it runs.
    if constexpr (P == 90) {
        _world.Get<Middle>();
        _world.Get<Early>();
    }
}

TEST(ServiceOrder, HooksRunByStatedPriorityNotByWhichWasAskedForFirst) {
    test::TestWorld t;
    Calls().clear();
    t.TheWorld.Get<Late>();
    t.TheWorld.Get<Early>();
    t.TheWorld.Get<Middle>();
    t.Step();
    EXPECT_EQ(Calls(), (std::vector<std::string>{"0", "50", "90"}));
}

TEST(ServiceOrder, AServiceMadeDuringAHookTakesItsPlaceWithoutARepeatedCall) {
    test::TestWorld t;
    Calls().clear();
    t.TheWorld.Get<Late>();
    t.Step();
    // Made during the late one's hook, both come before it: not called again in that walk.
    EXPECT_EQ(Calls(), (std::vector<std::string>{"90"}));
    Calls().clear();
    t.Step();
    EXPECT_EQ(Calls(), (std::vector<std::string>{"0", "50", "90"}));
}

// Destroyed after the service it looks for: it finds nothing rather than a destroyed service.
class LooksBack : public Service {
public:
    static constexpr int ServicePriority = 0;
    explicit LooksBack(World& world) : _world(world) {}
    ~LooksBack() override { FoundAtTheEnd = _world.Find<Late>() != nullptr; }
    static inline bool FoundAtTheEnd = true;
    World& _world;
};

TEST(ServiceOrder, AServiceGoneBeforeAnotherIsNotFoundByItsDestructor) {
    LooksBack::FoundAtTheEnd = true;
    {
        test::TestWorld t;
        t.TheWorld.Get<LooksBack>();
        t.TheWorld.Get<Late>();
    }
    EXPECT_FALSE(LooksBack::FoundAtTheEnd);
}

} // namespace
} // namespace pw
