/*
 * Builds UI objects from JSON through ObjectReader and checks the resulting components and the
 * log. ReadObject creates the hierarchy and Finish must follow before the results are examined,
 * since a field may name an object by an id that appears later in the data. The first test covers
 * good data and the second a field of the wrong type.
 */
#include "platform/core/ObjectReader.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/RichText.h"
#include "platform/ui/ScrollView.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

namespace pw {
namespace {

TEST(UIContent, AUIHierarchyReadsFromSceneData) {
    test::TestWorld t;
    Value data = Value::parse(R"({"name": "Menu", "components": [
        {"type": "Canvas", "ReferenceResolution": [800, 600]}, {"type": "UIRect"}],
      "children": [
        {"name": "Scroll", "components": [
            {"type": "UIRect", "SizeDelta": [200, 100]},
            {"type": "ScrollView", "Content": "#content", "Horizontal": false}],
         "children": [{"name": "Content", "id": "content", "components": [
            {"type": "UIRect", "SizeDelta": [200, 500], "AnchoredPosition": [0, -200]}]}]},
        {"name": "Caption", "id": "caption", "components": [
            {"type": "UIRect"}, {"type": "RichText", "Text": "<i>Pick</i>", "MaxVisibleCharacters": 2}]},
        {"name": "Choice", "components": [
            {"type": "UIRect"},
            {"type": "Dropdown", "Options": ["A", "B"], "Value": 1, "CaptionText": "#caption"}]}]})");
    ObjectReader reader(t.TheWorld, "scenes/Menu.json");
    Object* menu = reader.ReadObject(data, t.MainScene, nullptr);
    reader.Finish();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(t.Log.Count(LogLevel::Error), 0);
    auto* scroll = menu->Find("Scroll")->Get<ScrollView>();
    ASSERT_NE(scroll->Content.Get(), nullptr);
    EXPECT_FALSE(scroll->Horizontal);
    // The content is 500 high in a view of 100, and at y -200 its top edge (-200 + 250) meets the
    // view's top edge at 50. A normalized position of 1 thus means scrolled to the top.
    EXPECT_NEAR(scroll->VerticalNormalizedPosition(), 1.0f, 1e-4f);
    auto* caption = menu->Find("Caption")->Get<RichText>();
    EXPECT_EQ(caption->MaxVisibleCharacters, 2);
    // The drop-down writes its selected option into the caption when created.
    EXPECT_EQ(menu->Find("Choice")->Get<Dropdown>()->GetValue(), 1);
    // The options count from 0, so value 1 is "B", which replaces the caption's own "<i>Pick</i>".
    EXPECT_EQ(caption->GetText(), "B");
}

TEST(UIContent, ABadFieldIsReportedWithFileObjectAndField) {
    test::TestWorld t;
    Value data = Value::parse(R"({"name": "Bar", "components": [{"type": "Slider", "MinValue": "low"}]})");
    ObjectReader reader(t.TheWorld, "scenes/Bad.json");
    reader.ReadObject(data, t.MainScene, nullptr);
    reader.Finish();
    EXPECT_TRUE(t.Log.HasContaining(LogLevel::Error, "scenes/Bad.json"));
    EXPECT_TRUE(t.Log.HasContaining(LogLevel::Error, "MinValue"));
}

} // namespace
} // namespace pw
