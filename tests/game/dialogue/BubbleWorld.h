#pragma once

#include "game/dialogue/DialogueBehaviour.h"
#include "platform/core/ObjectReader.h"
#include "platform/physics/BoxCollider.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RichText.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIRect.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <string>

namespace pw::game {
class AudioManager;
}

namespace pw::test {

// 25 characters, so a bubble that follows the text's length reveals it in 1 s.
inline const std::string Text25 = "Hello there, how are you?";

enum class TextKind { Rich, Plain, None };

struct BubbleLayout {
    std::string Name = "Bubble";
    TextKind Kind = TextKind::Rich;
    std::string Content = Text25;
    bool Collider = true;
    // Body with children Tail (1), Shade (2) and Preview (3, with a canvas group).
    bool ChoiceParts = true;
    bool Active = true;
    // Extra DialogueBehaviour fields, as scene data writes them.
    Value Fields = Value::object();
};

// A world with a fixed 0.01 s frame, so the 0.04 s character steps and the 0.5 s sound delays
// fall on whole frames; bubbles are built from scene data, as a designer lays them out.
class BubbleWorld : public ::testing::Test {
protected:
    BubbleWorld();
    ~BubbleWorld() override;

    static WorldOptions Options();

    // The bubble is created (OnCreate, OnEnable) when built, if active.
    game::DialogueBehaviour* MakeBubble(const BubbleLayout& layout = {});
    game::DialogueBehaviour* MakeBubble(const Value& data);
    static Value BubbleData(const BubbleLayout& layout);

    // An audio manager whose girlTalk clip is "sfx_girlTalk" and monster clip "sfx_monster";
    // its sources exist after the next frame.
    game::AudioManager* MakeAudio();
    // Whether an effect source of the audio manager plays a clip of that name.
    bool VoicePlaying(const std::string& clip) const;

    // Presses the primary pointer button in the next frame and releases it in the one after;
    // returns after both.
    void ReleasePointer();

    // Steps whole frames until `seconds` of game time have passed since `from`.
    void RunTo(double from, double seconds);

    static int Limit(const game::DialogueBehaviour& b);
    static float Alpha(const game::DialogueBehaviour& b);
    static float AnchoredY(const game::DialogueBehaviour& b);
    static bool ColliderOn(const game::DialogueBehaviour& b);

    TestWorld w;
    game::AudioManager* audio = nullptr;
};

} // namespace pw::test
