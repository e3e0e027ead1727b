/*
 * Prepares a world in which tests can swipe cards: the constructor registers a card template in
 * memory, and Build reads a canvas with a card stack out of JSON through ObjectReader. Build also
 * stores the stack's view and swiper, which Top and Bottom read, so it has to run before Bottom.
 * MachineEvents looks at the world's log instead, which relies on Options turning tracing on.
 */
#include "SwipeWorld.h"

#include "platform/core/Asset.h"

namespace pw::test {

WorldOptions SwipeWorld::Options() {
    WorldOptions options = TestWorld::DefaultOptions();
    options.Trace = true;
    return options;
}

SwipeWorld::SwipeWorld() : w(Options()) {
    auto templ = std::make_shared<Template>();
    templ->Data = CardTemplate();
    // The path has to equal _cardTemplate in StackData, or the view could not find this template.
    w.TheWorld.Assets().Add("templates/TestCard.json", templ);
}

Value SwipeWorld::CardTemplate() {
    return Value::parse(R"({"name": "Card", "id": "card", "components": [
        {"type": "UIRect", "SizeDelta": [300, 400]},
        {"type": "Image", "RaycastTarget": false},
        {"type": "UISwipeableCardBasic", "bg": "#card", "profileText": "#text", "imgLike": "#like",
         "imgNope": "#nope"}],
      "children": [
        {"name": "Text", "id": "text", "components": [
            {"type": "UIRect", "SizeDelta": [280, 80]}, {"type": "RichText", "RaycastTarget": false}]},
        {"name": "Like", "id": "like", "components": [{"type": "UIRect"}, {"type": "CanvasGroup", "Alpha": 0}]},
        {"name": "Nope", "id": "nope", "components": [{"type": "UIRect"}, {"type": "CanvasGroup", "Alpha": 0}]}]})");
}

Value SwipeWorld::StackData() {
    // The stack is its own card root and swiper, so both links name its own id.
    return Value::parse(R"({"name": "Stack", "id": "stack", "components": [
        {"type": "UIRect", "SizeDelta": [300, 400]},
        {"type": "Image", "Color": "#00000000"},
        {"type": "UISwiper"},
        {"type": "UISwipeableViewBasic", "_cardTemplate": "templates/TestCard.json", "_cardRoot": "#stack",
         "_swiper": "#stack"}]})");
}

Object* SwipeWorld::Build(const Value& extraRoot) {
    Value canvas = Value::parse(
        R"({"name": "Screen", "components": [{"type": "Canvas", "ReferenceResolution": [1280, 720]}, {"type": "UIRect"}]})");
    canvas["children"] = Value::array({StackData()});
    Value objects = Value::array({canvas});
    if (!extraRoot.is_null()) {
        objects.push_back(extraRoot);
    }
    ObjectReader reader(w.TheWorld, "scenes/Swipe.json");
    std::vector<Object*> roots = reader.ReadObjects(objects, w.MainScene, nullptr);
    reader.Finish();
    EXPECT_EQ(reader.ErrorCount(), 0);
    // The canvas went into the array first, so front() is the canvas even when there is an extra
    // root.
    Object* stack = roots.front()->Find("Stack");
    view = stack->Get<game::UISwipeableViewBasic>();
    swiper = stack->Get<game::UISwiper>();
    return stack;
}

std::vector<game::BasicCardData> SwipeWorld::Entries(int count) const {
    // The count must not be negative: the cast would turn it into a huge size.
    std::vector<game::BasicCardData> entries(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        entries[static_cast<std::size_t>(i)].id = i;
        entries[static_cast<std::size_t>(i)].text = "entry " + std::to_string(i);
    }
    return entries;
}

game::UISwipeableCardBasic* SwipeWorld::Top() const {
    Object* target = swiper != nullptr ? swiper->Target() : nullptr;
    return target != nullptr ? target->Get<game::UISwipeableCardBasic>() : nullptr;
}

game::UISwipeableCardBasic* SwipeWorld::Bottom() const {
    for (const auto& ref : view->Cards()) {
        auto* card = static_cast<game::UISwipeableCardBasic*>(ref.Get());
        // With no top card, the first live card is returned. The cast relies on the card type
        // named in CardTemplate.
        if (card != nullptr && card != Top()) {
            return card;
        }
    }
    return nullptr;
}

int SwipeWorld::MachineEvents(const std::string& machine, const std::string& event) const {
    int count = 0;
    for (const auto& [level, text] : w.Log.Lines) {
        // This is a substring search, so counting an event named Like would also count one named
        // LikeAgain.
        if (text.find("machine-event: " + machine + ": " + event) != std::string::npos) {
            ++count;
        }
    }
    return count;
}

} // namespace pw::test
