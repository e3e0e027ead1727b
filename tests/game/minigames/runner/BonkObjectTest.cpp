// A pooled prop of the runner kit that a thrown ragdoll knocks out.
#include "game/minigames/runner/BonkObject.h"
#include "game/minigames/runner/MovingObject.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/toolkit/PoolableObject.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

namespace pw::game {
namespace {

class BonkTest : public ::testing::Test {
protected:
    void SetUp() override {
        // "RagdollNoCollision" is layer 9, as in the project.
        t.TheWorld.Project().Layers = {"Normal", "Effects", "PointerSkip",       "", "", "Screen", "",
                                       "",       "",        "RagdollNoCollision"};
        t.TheWorld.Get<Physics2D>().SetGravity(Vec2(0.0f));
        prop = t.Make("Crab");
        prop->Add<BoxCollider2D>()->Size = Vec2(1.0f);
        prop->Add<toolkit::PoolableObject>();
        mover = prop->Add<MovingObject>();
        Object* art = t.Make("Art", prop);
        sprite = art->Add<SpriteRenderer>();
        bonk = prop->Add<BonkObject>();
        bonk->_onShot = true;
        bonk->BonkAudio.AddListener([this](const auto&) { ++bonks; });
        t.Step();
    }

    // A body thrown at the prop from the left, on a layer.
    void Throw(int layer) {
        Object* o = t.Make("Thrown");
        o->SetLayer(layer);
        o->SetPosition(Vec3(-3.0f, 0.0f, 0.0f));
        auto* body = o->Add<Rigidbody2D>();
        o->Add<CircleCollider2D>()->Radius = 0.3f;
        body->SetVelocity(Vec2(20.0f, 0.0f));
    }

    pw::test::TestWorld t;
    Object* prop = nullptr;
    MovingObject* mover = nullptr;
    SpriteRenderer* sprite = nullptr;
    BonkObject* bonk = nullptr;
    int bonks = 0;
};

TEST_F(BonkTest, OnlyTheRagdollLayerBonks) {
    Throw(0);
    t.StepSeconds(0.5);
    EXPECT_FALSE(bonk->HasBonked());
    EXPECT_TRUE(mover->IsEnabled());
    EXPECT_EQ(bonks, 0);
}

TEST_F(BonkTest, ABonkStopsFadesAndReturnsThePropAndASecondHitDoesNotRestartTheFade) {
    Throw(9);
    t.StepSeconds(0.3);
    ASSERT_TRUE(bonk->HasBonked());
    EXPECT_EQ(bonks, 1);
    EXPECT_FALSE(mover->IsEnabled());
    EXPECT_FALSE(prop->Get<BoxCollider2D>()->IsEnabled());
    prop->Get<BoxCollider2D>()->SetEnabled(true); // let a second ragdoll reach it
    Throw(9);
    t.StepSeconds(0.3);
    EXPECT_EQ(bonks, 1);
    // Faded out after 1.5 to 2 s of delay and 1 s of fade: back in the pool.
    t.StepSeconds(0.8); // 1.4 s after the bonk: still waiting
    EXPECT_TRUE(prop->ActiveSelf());
    EXPECT_NEAR(sprite->Color.a, 1.0f, 1e-4f);
    t.StepSeconds(1.7);
    EXPECT_FALSE(prop->ActiveSelf());
    EXPECT_FALSE(bonk->HasBonked());
    EXPECT_TRUE(mover->IsEnabled());
}

} // namespace
} // namespace pw::game
