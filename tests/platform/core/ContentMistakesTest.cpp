// What a scene maker is told about a slip: where a file stops being JSON, which known name a
// misspelt one was meant to be, and calls written with either spelling of their keys.
#include "support/TestWorld.h"

#include "platform/core/DesignerEvent.h"
#include "platform/core/JsonText.h"
#include "platform/core/NearestName.h"
#include "platform/core/ObjectReader.h"

#include <gtest/gtest.h>

namespace pw {
namespace {

// Supplies the known names that the misspelt ones below are compared with, and a counter that
// shows which calls ran and with what argument.
class Tapped : public Component {
    PW_TYPE(Tapped)
public:
    int Count = 0;
    DesignerEvent OnTap;
    static void Describe(TypeBuilder<Tapped>& t) {
        t.Field("Count", &Tapped::Count).Field("OnTap", &Tapped::OnTap).Method("Tap", &Tapped::Tap);
    }
    void Tap(int by) { Count += by; }
};
PW_COMPONENT(Tapped, Component)

TEST(ContentMistakes, AJsonSyntaxErrorNamesItsLineAndColumn) {
    struct Case {
        const char* Text;
        const char* Where;
    };
    const Case cases[] = {
        {"{\"a\": 1,\n \"b\": 2,\n}", "not valid JSON: line 3, column 1: "},
        {"{\"objects\": [\n  {\"name\": \"A\"}\n  {\"name\": \"B\"}\n]}",
         "not valid JSON: line 3, column 3: "},
        {"[1, 2", "not valid JSON: line 1, column 6: "},
        {"", "not valid JSON: line 1, column 1: "},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_TRUE(ParseJson(c.Text, error).is_discarded()) << c.Text;
        EXPECT_TRUE(error.starts_with(c.Where)) << c.Text << "\n" << error;
    }
    // Starts out filled, so the last check proves that a good parse clears an old message.
    std::string error = "left over";
    EXPECT_EQ(ParseJson("{\"a\": [1]}", error), Value::parse("{\"a\": [1]}"));
    EXPECT_EQ(error, "");
}

TEST(ContentMistakes, AnUnknownTypeOrFieldOffersTheNearestKnownName) {
    struct Case {
        const char* Json;
        const char* Error;
    };
    // Each slip is of another kind: a letter left out, two letters swapped, a wrong case, and a
    // method name inside an event. The message leads from the file through the object to the type
    // and field.
    const Case cases[] = {
        {R"({"name": "A", "components": [{"type": "Taped"}]})",
         "s.json: A: Taped: unknown component type (did you mean \"Tapped\"?)"},
        {R"({"name": "A", "components": [{"type": "Tapped", "Cuont": 2}]})",
         "s.json: A: Tapped.Cuont: unknown field (did you mean \"Count\"?)"},
        {R"({"name": "A", "postion": [1, 2, 3]})",
         "s.json: A: postion: unknown object field (did you mean \"position\"?)"},
        {R"({"name": "A", "components": [{"type": "Tapped", "count": 2}]})",
         "s.json: A: Tapped.count: unknown field (did you mean \"Count\"?)"},
        {R"({"name": "A", "id": "a", "components": [{"type": "Tapped", "OnTap": [{"Type": "Tapped", "Method": "Tpa"}]}]})",
         "s.json: A: Tapped.OnTap: Tapped has no operation Tpa (did you mean \"Tap\"?)"},
        // Nothing near: no guess.
        {R"({"name": "A", "components": [{"type": "Tapped", "Qwertyuiop": 2}]})",
         "s.json: A: Tapped.Qwertyuiop: unknown field"},
    };
    for (const Case& c : cases) {
        test::TestWorld t;
        ObjectReader reader(t.TheWorld, "s.json");
        reader.ReadObject(Value::parse(c.Json), t.MainScene, nullptr);
        reader.Finish(false);
        // Looked for only after Finish, so the check holds whether a message comes while the
        // object is read or at the end.
        EXPECT_TRUE(t.Log.Has(LogLevel::Error, c.Error))
            << c.Json << "\n"
            << (t.Log.Lines.empty() ? "" : t.Log.Lines[0].second);
    }
    EXPECT_EQ(NearestName("Qwertyuiop", {"Count", "OnTap"}), "");
    // "Taps" is one changed letter away from "Tapd", while "Tapped" needs two more letters, so the
    // closer name wins although both are near.
    EXPECT_EQ(NearestName("Tapd", {"Tapped", "Taps"}), "Taps");
}

TEST(ContentMistakes, DesignerCallsReadEitherSpellingOfTheirKeysAndWriteOne) {
    test::TestWorld t;
    ObjectReader reader(t.TheWorld, "s.json");
    // The two calls differ in the case of their keys and in their argument. 1 + 10 = 11 shows that
    // both ran once with their own Args; a call lost in reading would leave 1 or 10. "#a" points
    // back at the object whose id is "a", so the counter is on the object that raises the event.
    Object* made =
        reader.ReadObject(Value::parse(R"({"name": "A", "id": "a", "components": [{"type": "Tapped",
      "OnTap": [{"Target": "#a", "Type": "Tapped", "Method": "Tap", "Args": [1]},
                {"target": "#a", "type": "Tapped", "method": "Tap", "args": [10]}]}]})"),
                          t.MainScene, nullptr);
    reader.Finish(true);
    ASSERT_NE(made, nullptr);
    Tapped* tapped = made->Get<Tapped>();
    ASSERT_EQ(tapped->OnTap.Calls.size(), 2u);
    tapped->OnTap.Raise();
    EXPECT_EQ(tapped->Count, 11);
    EXPECT_EQ(t.Log.Count(LogLevel::Error), 0);
    WriteContext wc;
    // Calls[1] is the one read from lower-case keys, so finding the capitalised keys shows that
    // the spelling read is not carried over into what is written.
    const Value written = Serializer<DesignerCall>::Write(tapped->OnTap.Calls[1], wc);
    for (const char* key : {"Target", "Type", "Method", "Args"}) {
        EXPECT_TRUE(written.contains(key)) << written.dump();
    }
    EXPECT_FALSE(written.contains("method")) << written.dump();
}

TEST(ContentMistakes, AHugeBadValueIsQuotedInPartInItsError) {
    test::TestWorld t;
    ObjectReader reader(t.TheWorld, "s.json");
    Value data = Value::parse(R"({"name": "A", "components": [{"type": "Tapped"}]})");
    // 1 << 20 is 1,048,576 characters, put in after parsing to keep the JSON text above short. The
    // error must still fit in under 600 characters: the start of the value, then an ending that
    // speaks of bytes.
    data["components"][0]["Count"] = std::string(1 << 20, 'x');
    reader.ReadObject(data, t.MainScene, nullptr);
    reader.Finish(false);
    ASSERT_EQ(t.Log.Count(LogLevel::Error), 1);
    const std::string& line = t.Log.Lines[0].second;
    EXPECT_TRUE(line.starts_with("s.json: A: Tapped.Count: expected an integer, got \"xxx"))
        << line.substr(0, 200);
    EXPECT_LT(line.size(), 600u);
    EXPECT_TRUE(line.ends_with(" bytes)")) << line.substr(line.size() - 50);
}

} // namespace
} // namespace pw
