#include "support/TestWorld.h"

#include <gtest/gtest.h>

namespace pw {
namespace {

// Kinds of component that the finds must tell apart: a derived one, one whose component part
// is not at the start of the object (so a cast must move the pointer), and an interface that
// is not a component at all (a cross cast).
class CastShape : public Component {
    PW_TYPE(CastShape)
public:
    static void Describe(TypeBuilder<CastShape>&) {}
};
PW_COMPONENT(CastShape, Component)

class CastRound : public CastShape {
    PW_TYPE(CastRound)
public:
    static void Describe(TypeBuilder<CastRound>&) {}
};
PW_COMPONENT(CastRound, CastShape)

struct CastTagged {
    virtual ~CastTagged() = default;
    std::string Tag = "tagged";
};

class CastTaggedShape : public CastTagged, public CastShape {
    PW_TYPE(CastTaggedShape)
public:
    static void Describe(TypeBuilder<CastTaggedShape>&) {}
};
PW_COMPONENT(CastTaggedShape, CastShape)

class CastPlain : public Component {
    PW_TYPE(CastPlain)
public:
    static void Describe(TypeBuilder<CastPlain>&) {}
};
PW_COMPONENT(CastPlain, Component)

TEST(ComponentCast, FindsGiveWhatACastGivesAskedAgainAndInAnyOrder) {
    test::TestWorld t;
    Object* a = t.Make("a");
    auto* plain = a->Add<CastPlain>();
    auto* round = a->Add<CastRound>();
    auto* tagged = a->Add<CastTaggedShape>();
    Object* b = t.Make("b");
    auto* tagged2 = b->Add<CastTaggedShape>();
    // Twice over: the second round is answered from what the first one learnt.
    for (int round_ = 0; round_ < 2; ++round_) {
        SCOPED_TRACE(round_);
        EXPECT_EQ((std::vector<CastShape*>{round, tagged}), a->GetAll<CastShape>());
        EXPECT_EQ(round, a->Get<CastRound>());
        EXPECT_EQ(plain, a->Get<CastPlain>());
        EXPECT_EQ(nullptr, b->Get<CastRound>());
        EXPECT_EQ(nullptr, b->Get<CastPlain>());
        // The shape part of a CastTaggedShape sits after its CastTagged part, so the cast moves the pointer.
        CastShape* shape = b->Get<CastShape>();
        ASSERT_NE(nullptr, shape);
        EXPECT_EQ(static_cast<CastShape*>(tagged2), shape);
        EXPECT_NE(static_cast<void*>(tagged2), static_cast<void*>(shape));
        CastTagged* tag = b->Get<CastTagged>();
        ASSERT_NE(nullptr, tag);
        EXPECT_EQ("tagged", tag->Tag);
        EXPECT_EQ((std::vector<CastTagged*>{tagged}), a->GetAll<CastTagged>());
        EXPECT_EQ((std::vector<CastTaggedShape*>{tagged, tagged2}), t.TheWorld.FindAll<CastTaggedShape>());
        EXPECT_EQ(4u, t.TheWorld.FindAll<Component>().size());
    }
    t.TheWorld.DestroyImmediate(round);
    EXPECT_EQ((std::vector<CastShape*>{tagged}), a->GetAll<CastShape>())
        << "a destroyed component is not found";
    EXPECT_EQ(nullptr, a->Get<CastRound>());
}

} // namespace
} // namespace pw
