// The shortest tour of the engine: build a scene in code, step frames, look at the result.
#include "support/TestWorld.h"

#include <gtest/gtest.h>

namespace pw {
namespace {

// A component that moves its object right by Speed units per second.
class Mover : public Component {
    PW_TYPE(Mover)
public:
    float Speed = 2.0f;
    static void Describe(TypeBuilder<Mover>& t) { t.Field("Speed", &Mover::Speed); }
    void OnFrame() override {
        GetObject().Translate(Vec3(Speed * static_cast<float>(GetWorld().GetTime().DeltaTime), 0, 0));
    }
};
PW_COMPONENT(Mover, Component)

TEST(HelloWorld, AComponentMovesItsObjectEachFrame) {
    test::TestWorld t;
    Object* box = t.Make("Box");
    box->Add<Mover>();
    // Each frame first starts new components, then runs the per-frame hooks: 60 frames, one second.
    t.Step(60);
    EXPECT_NEAR(box->Position().x, 2.0f, 1e-3f);
}

} // namespace
} // namespace pw
