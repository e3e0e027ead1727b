// Scene data whose values have the wrong JSON type: one clear error each, never an abort.
#include "support/TestWorld.h"

#include "platform/core/DesignerEvent.h"
#include "platform/core/ObjectReader.h"

#include <gtest/gtest.h>

namespace pw {
namespace {

// A component with a plain field, an event and a callable method, so that a case can put a wrong
// type on the object, on the component entry or inside a call.
class Poked : public Component {
    PW_TYPE(Poked)
public:
    int Count = 0;
    DesignerEvent OnPoke;
    static void Describe(TypeBuilder<Poked>& t) {
        t.Field("Count", &Poked::Count).Field("OnPoke", &Poked::OnPoke).Method("Poke", &Poked::Poke);
    }
    void Poke() { ++Count; }
};
PW_COMPONENT(Poked, Component)

TEST(ObjectReader, ValuesOfTheWrongJsonTypeAreReportedAndTheObjectIsStillBuilt) {
    struct Case {
        const char* Json;
        const char* Error;
    };
    // Each text also holds a correct Count of 2 on the same component. Reading that gave up on the
    // entry at its wrong value would leave Count at 0 and fail the check below.
    const Case cases[] = {
        {R"({"name": 5, "components": [{"type": "Poked", "Count": 2}]})",
         "s.json: <root>: name: expected a text name, got 5"},
        {R"({"name": ["A"], "components": [{"type": "Poked", "Count": 2}]})",
         "s.json: <root>: name: expected a text name, got [\"A\"]"},
        {R"({"name": "A", "components": [{"type": "Poked", "override": "yes", "Count": 2}]})",
         "s.json: A: Poked: \"override\" expects true or false, got \"yes\""},
        {R"({"name": "A", "components": [{"type": "Poked", "Count": 2,
             "OnPoke": [{"type": 7, "method": "Poke"}]}]})",
         "a call needs the component \"Type\" (or \"Object\")"},
    };
    for (const Case& c : cases) {
        // A new world for each case means that an error logged by one cannot satisfy the check of
        // the next.
        test::TestWorld t;
        Scene* scene = t.TheWorld.Scenes().Create("Test");
        ObjectReader reader(t.TheWorld, "s.json");
        Object* made = reader.ReadObject(Value::parse(c.Json), scene, nullptr);
        reader.Finish(true);
        ASSERT_NE(made, nullptr) << c.Json;
        ASSERT_NE(made->Get<Poked>(), nullptr) << c.Json;
        EXPECT_EQ(made->Get<Poked>()->Count, 2) << c.Json; // the rest of the entry was read
        EXPECT_TRUE(t.Log.HasContaining(LogLevel::Error, c.Error)) << c.Json;
    }
}

TEST(ObjectReader, AScalePastTheFloatRangeIsRefusedAndTheObjectKeepsItsScale) {
    // 1e39 fits a double but not a float, whose largest value is about 3.4e38. One text gives a
    // single number for the scale, the other a list with one such component.
    for (const char* json : {R"({"name": "A", "scale": 1e39})", R"({"name": "A", "scale": [1, 1e39, 1]})"}) {
        test::TestWorld t;
        Scene* scene = t.TheWorld.Scenes().Create("Test");
        ObjectReader reader(t.TheWorld, "s.json");
        Object* made = reader.ReadObject(Value::parse(json), scene, nullptr);
        reader.Finish(true);
        ASSERT_NE(made, nullptr) << json;
        EXPECT_EQ(made->LocalScale(), Vec3(1.0f)) << json;
        // Exactly one: the refused scale must be neither passed over in silence nor reported
        // twice.
        EXPECT_EQ(t.Log.Count(LogLevel::Error), 1) << json;
    }
}

} // namespace
} // namespace pw
