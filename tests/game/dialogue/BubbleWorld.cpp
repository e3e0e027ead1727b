/*
 * Builds dialogue bubbles from scene data inside a test world that steps 0.01 s a frame, then
 * drives and inspects them. A layout becomes a nested Value in BubbleData, and MakeBubble reads
 * that into live objects and hands back the behaviour found on the root. The stepping helpers
 * advance game time or feed a pointer press, and the static readers report a bubble's state, with
 * fallback results where a part may be absent. MakeAudio stores the manager that VoicePlaying
 * later searches.
 */
#include "BubbleWorld.h"

// StepSequencer.h (reached through the audio manager) needs Panel complete for its records.
#include "platform/comic/Panel.h"

#include "game/audio/AudioManager.h"
#include "platform/input/Input.h"
#include "platform/sound/AudioClip.h"

#include <cmath>

namespace pw::test {

namespace {

// The name matters more than the sound, because VoicePlaying finds a voice by its clip's name.
std::shared_ptr<AudioClip> Clip(const std::string& name) {
    // A quarter second of a quiet tone; voices loop it.
    std::vector<float> samples(12000);
    for (std::size_t i = 0; i < samples.size(); ++i) {
        samples[i] = 0.1f * std::sin(static_cast<float>(i) * 0.05f);
    }
    return AudioClip::FromSamples(name, 48000, 1, std::move(samples));
}

Value Rect(float width, float height, float y = 0.0f) {
    return {{"type", "UIRect"}, {"SizeDelta", {width, height}}, {"AnchoredPosition", {0.0f, y}}};
}

} // namespace

WorldOptions BubbleWorld::Options() {
    WorldOptions options = TestWorld::DefaultOptions();
    options.FixedFrameTime = 0.01;
    return options;
}

BubbleWorld::BubbleWorld() : w(Options()) {}

BubbleWorld::~BubbleWorld() = default;

Value BubbleWorld::BubbleData(const BubbleLayout& layout) {
    Value text = {{"name", "Text"}, {"components", Value::array({Rect(180.0f, 60.0f)})}};
    if (layout.Kind == TextKind::Rich) {
        text["components"].push_back({{"type", "RichText"}, {"Text", layout.Content}});
    } else if (layout.Kind == TextKind::Plain) {
        text["components"].push_back({{"type", "Text"}, {"Text", layout.Content}});
    }
    Value bodyChildren = Value::array({text});
    if (layout.ChoiceParts) {
        // The order fixes the child indices: the text is child 0, and Shade, which has no
        // components, keeps index 2 filled so that Preview lands on 3.
        bodyChildren.push_back({{"name", "Tail"}, {"components", Value::array({Rect(20.0f, 20.0f)})}});
        bodyChildren.push_back({{"name", "Shade"}});
        bodyChildren.push_back(
            {{"name", "Preview"},
             {"active", false},
             {"components", Value::array({Rect(60.0f, 20.0f), {{"type", "CanvasGroup"}}})}});
    }
    Value body = {
        {"name", "Body"}, {"components", Value::array({Rect(200.0f, 80.0f)})}, {"children", bodyChildren}};

    Value behaviour = {{"type", "DialogueBehaviour"}};
    // Copied after the type, so a layout field with the same key replaces what is there.
    for (const auto& [key, value] : layout.Fields.items()) {
        behaviour[key] = value;
    }
    // The CanvasGroup has to stay at index 1, because a test removes it by that index. The height
    // of 100 is what the fade tests count their rise from.
    Value components =
        Value::array({Rect(220.0f, 90.0f, 100.0f), {{"type", "CanvasGroup"}, {"Alpha", 0.0f}}});
    if (layout.Collider) {
        components.push_back({{"type", "BoxCollider"}});
    }
    components.push_back(behaviour);
    return {{"name", layout.Name},
            {"active", layout.Active},
            {"scale", {1.0f, 1.0f, 1.0f}},
            {"components", components},
            {"children", Value::array({body})}};
}

game::DialogueBehaviour* BubbleWorld::MakeBubble(const BubbleLayout& layout) {
    return MakeBubble(BubbleData(layout));
}

game::DialogueBehaviour* BubbleWorld::MakeBubble(const Value& data) {
    ObjectReader reader(w.TheWorld, "bubble.json");
    Object* bubble = reader.ReadObject(data, w.MainScene, nullptr);
    reader.Finish();
    // EXPECT rather than ASSERT, which googletest allows only in functions returning void. A
    // failed read therefore still reaches the null check below.
    EXPECT_EQ(reader.ErrorCount(), 0);
    return bubble != nullptr ? bubble->Get<game::DialogueBehaviour>() : nullptr;
}

game::AudioManager* BubbleWorld::MakeAudio() {
    Object* o = w.Make("Audio");
    // The object stays inactive until both clips are assigned, so the manager is not enabled
    // without them.
    o->SetActive(false);
    audio = o->Add<game::AudioManager>();
    audio->girlTalk = AssetRef<AudioClip>(Clip("sfx_girlTalk"));
    audio->monster = AssetRef<AudioClip>(Clip("sfx_monster"));
    o->SetActive(true);
    return audio;
}

bool BubbleWorld::VoicePlaying(const std::string& clip) const {
    if (audio == nullptr) {
        return false;
    }
    for (const Ref<AudioSource>& source : audio->SfxBuffer()) {
        if (source && source->HoldsClipNamed(clip) && source->IsPlaying()) {
            return true;
        }
    }
    return false;
}

void BubbleWorld::ReleasePointer() {
    const double now = w.Now();
    // The release lies between two frames. From 0.60 the press is due at 0.60 and the release at
    // 0.615, so the frame reaching 0.61 sees only the press and the one reaching 0.62 sees the
    // release.
    w.TheWorld.Get<Input>().LoadScriptText(
        std::to_string(now) + " down 100 100\n" + std::to_string(now + 0.015) + " up 100 100\n", "release");
    w.Step(2);
}

void BubbleWorld::RunTo(double from, double seconds) {
    // The margin absorbs rounding in the summed frame times, which could otherwise cost an extra
    // frame. Calls that share one `from` do not add up their errors.
    while (w.Now() + 1e-6 < from + seconds) {
        w.Step();
    }
}

int BubbleWorld::Limit(const game::DialogueBehaviour& b) {
    // -1 tells a bubble without rich text from one whose text is hidden, which reads 0.
    return b.RichTextField() != nullptr ? b.RichTextField()->MaxVisibleCharacters : -1;
}

float BubbleWorld::Alpha(const game::DialogueBehaviour& b) {
    return b.Group() != nullptr ? b.Group()->Alpha : -1.0f;
}

float BubbleWorld::AnchoredY(const game::DialogueBehaviour& b) {
    // Needs a UIRect on the bubble itself, which BubbleData supplies.
    return b.GetObject().Get<UIRect>()->AnchoredPosition().y;
}

bool BubbleWorld::ColliderOn(const game::DialogueBehaviour& b) {
    // False for a missing collider as well as a disabled one.
    return b.ClickCollider() != nullptr && b.ClickCollider()->IsEnabled();
}

} // namespace pw::test
