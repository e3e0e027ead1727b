/*
 * Checks that a component template gets a separate registered type for each argument, named like
 * "Holder<Payload>", and that a class derived from one can be read from scene data. The registry
 * lookup and StaticType must lead to the same TypeInfo object, because types are compared by
 * address here.
 */
#include "platform/core/GenericType.h"
#include "platform/core/ObjectReader.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

namespace pw {
namespace {

struct Payload {
    int Size = 0;
};
PW_TYPE_ARG(Payload)

// A generic component: one description serves every instantiation.
template <class T> class Holder : public Component {
    PW_TYPE(Holder)
public:
    int Count = 3;
    // Not listed in Describe; Count is the one field described for scene data.
    T Item{};
    static void Describe(TypeBuilder<Holder>& t) { t.Field("Count", &Holder::Count); }
};

// Defined as a template, so each instantiation passes its own argument and gets its own type
// description.
template <class T> const TypeInfo& Holder<T>::StaticType() {
    return GenericType<Holder, T>("Holder", TypeKind::Component, Component::StaticType());
}

class PayloadHolder : public Holder<Payload> {
    PW_TYPE(PayloadHolder)
};

PW_GENERIC_REGISTER(Holder<Payload>)
PW_GENERIC_REGISTER(Holder<int>)
PW_COMPONENT(PayloadHolder, Holder<Payload>)

TEST(GenericType, EachInstantiationIsRegisteredUnderItsArgumentsNames) {
    const TypeInfo* payload = TypeRegistry::Find("Holder<Payload>");
    ASSERT_NE(payload, nullptr);
    EXPECT_EQ(payload, &Holder<Payload>::StaticType());
    ASSERT_NE(TypeRegistry::Find("Holder<int>"), nullptr);
    EXPECT_NE(TypeRegistry::Find("Holder<int>"), payload);
    EXPECT_EQ(PayloadHolder::StaticType().Base, payload);
    EXPECT_TRUE(PayloadHolder::StaticType().IsA(*payload));
    EXPECT_EQ((GenericTypeName<Payload, int>("Pair")), "Pair<Payload, int>");
}

TEST(GenericType, ADerivedComponentReadsTheGenericFieldsFromSceneData) {
    test::TestWorld t;
    ObjectReader reader(t.TheWorld, "scenes/Generic.json");
    Object* o = reader.ReadObject(Value::parse(R"({"name": "H", "components": [
        {"type": "PayloadHolder", "Count": 7}, {"type": "Holder<int>"}]})"),
                                  t.MainScene, nullptr);
    reader.Finish();
    EXPECT_EQ(reader.ErrorCount(), 0);
    ASSERT_NE(o->Get<PayloadHolder>(), nullptr);
    // Count is described on the base template, so the derived type must inherit that description
    // for 7 to arrive.
    EXPECT_EQ(o->Get<PayloadHolder>()->Count, 7);
    ASSERT_NE(o->Get<Holder<int>>(), nullptr);
    // The entry gives no Count, so the member's initial value stays.
    EXPECT_EQ(o->Get<Holder<int>>()->Count, 3);
}

} // namespace
} // namespace pw
