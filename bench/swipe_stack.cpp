// A swipe-card stack over 10 and over 100,000 data entries, side by side in one run: each
// iteration flies the top card off and plays the frames until it has been recycled. Both keep
// two card objects, so the cost per swipe should not depend on the length of the list.
#include "game/minigames/swipe/UISwipeableViewBasic.h"
#include "platform/core/ObjectReader.h"
#include "platform/core/World.h"

#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace pw;
using namespace pw::game;

struct Stack {
    std::unique_ptr<World> TheWorld;
    UISwipeableViewBasic* View = nullptr;
    std::vector<BasicCardData> Data;
};

Stack& StackOf(int entries) {
    static std::map<int, std::unique_ptr<Stack>> stacks;
    std::unique_ptr<Stack>& slot = stacks[entries];
    if (slot) {
        return *slot;
    }
    slot = std::make_unique<Stack>();
    Stack& s = *slot;
    WorldOptions options;
    options.FixedFrameTime = 1.0 / 60.0;
    options.ContentDir = "/nonexistent";
    s.TheWorld = std::make_unique<World>(options);
    World& w = *s.TheWorld;
    pw::Scene* main = w.Scenes().Create("Bench");
    auto card = std::make_shared<Template>();
    card->Data = Value::parse(R"({"name": "Card", "id": "card", "components": [
        {"type": "UIRect", "SizeDelta": [300, 400]}, {"type": "Image", "RaycastTarget": false},
        {"type": "UISwipeableCardBasic", "bg": "#card", "profileText": "#text", "imgLike": "#like", "imgNope": "#nope"}],
      "children": [
        {"name": "Text", "id": "text", "components": [{"type": "UIRect"}, {"type": "RichText"}]},
        {"name": "Like", "id": "like", "components": [{"type": "UIRect"}, {"type": "CanvasGroup"}]},
        {"name": "Nope", "id": "nope", "components": [{"type": "UIRect"}, {"type": "CanvasGroup"}]}]})");
    w.Assets().Add("templates/Card.json", card);
    ObjectReader reader(w, "bench.json");
    Object* root = reader.ReadObject(Value::parse(R"({"name": "Screen",
        "components": [{"type": "Canvas", "ReferenceResolution": [1280, 720]}, {"type": "UIRect"}],
        "children": [{"name": "Stack", "id": "stack", "components": [
            {"type": "UIRect", "SizeDelta": [300, 400]}, {"type": "UISwiper"},
            {"type": "UISwipeableViewBasic", "_cardTemplate": "templates/Card.json", "_cardRoot": "#stack",
             "_swiper": "#stack"}]}]})"),
                                     main, nullptr);
    reader.Finish();
    s.View = root->Find("Stack")->Get<UISwipeableViewBasic>();
    s.Data.resize(static_cast<std::size_t>(entries));
    for (int i = 0; i < entries; ++i) {
        s.Data[static_cast<std::size_t>(i)].id = i;
        s.Data[static_cast<std::size_t>(i)].text = "Profile " + std::to_string(i);
    }
    s.View->UpdateData(s.Data);
    w.Frame();
    return s;
}

void BM_SwipeOneCard(benchmark::State& state) {
    const int entries = static_cast<int>(state.range(0));
    Stack& s = StackOf(entries);
    for (auto _ : state) {
        // A short list starts over once it has run out; a long one never does in a run.
        if (s.View->CurrentIndex() >= entries) {
            s.View->RefreshData(s.Data);
        }
        s.View->AutoSwipe(SwipeDirection::Right);
        while (s.View->IsAutoSwiping()) {
            s.TheWorld->Frame();
        }
    }
    state.counters["card_objects"] = static_cast<double>(s.View->Cards().size());
    state.counters["entries"] = entries;
}

BENCHMARK(BM_SwipeOneCard)->Arg(10)->Arg(100000)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
