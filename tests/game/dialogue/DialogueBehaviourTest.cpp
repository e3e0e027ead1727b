/*
 * Plays speech bubbles through frames of 0.01 s and checks their typing, fades, scalings, voices,
 * skips and log messages. A test builds bubbles from scene data, lets a frame pass where it needs
 * the setup done, since that is when the typing duration is worked out, then calls an entrance and
 * samples the state at chosen times. Typing shows as a rising visible-character limit on a rich
 * text and as a growing string on a plain one. A pointer release is input for the whole world, so
 * tests with several bubbles check which of them it completes and which it leaves alone. The
 * duration a skip sets to zero stays in force until the bubble is enabled again.
 */
#include "BubbleWorld.h"

// StepSequencer.h (reached through the audio manager) needs Panel complete for its records.
#include "platform/comic/Panel.h"

#include "game/audio/AudioManager.h"
#include "platform/core/DesignerEvent.h"
#include "platform/core/RoutineScheduler.h"
#include "platform/loc/Localization.h"
#include "platform/loc/LocalizedText.h"

#include <utility>
#include <vector>

using namespace pw;
using namespace pw::test;
using game::DialogueBehaviour;

namespace {

using Bubbles = BubbleWorld;

// T counts from the start time the recorder uses, not from the start of the world.
struct LimitChange {
    double T;
    int Limit;
};

// Steps frames for `seconds` and lists every change of the visible-character limit.
std::vector<LimitChange> WatchLimit(TestWorld& w, const DialogueBehaviour& b, double seconds, double t0) {
    std::vector<LimitChange> changes;
    // The limit found at the call is the baseline and is not listed, so a reveal that begins by
    // writing the same value adds no entry for it.
    int last = b.RichTextField()->MaxVisibleCharacters;
    // The small slack keeps rounding in the summed frame times from adding a frame: 0.05 s gives
    // exactly five steps.
    while (w.Now() < t0 + seconds - 1e-6) {
        w.Step();
        int limit = b.RichTextField()->MaxVisibleCharacters;
        if (limit != last) {
            changes.push_back({w.Now() - t0, limit});
            last = limit;
        }
    }
    return changes;
}

} // namespace

TEST_F(Bubbles, RevealsTwentyFiveCharactersOneEveryFourHundredthsOfASecond) {
    DialogueBehaviour* b = MakeBubble();
    w.Step();
    ASSERT_FLOAT_EQ(b->TextAnimDuration, 1.0f);
    // The setup leaves the limit at 0, so the reveal's first write would go unseen. Starting from
    // a value no reveal writes makes that 0 count as a change, which gives 26 entries instead of
    // 25.
    b->RichTextField()->SetMaxVisibleCharacters(99999);

    b->FadeIn();
    const double t0 = w.Now();
    double endedAt = -1.0;
    std::vector<LimitChange> changes;
    int last = 99999;
    while (w.Now() < t0 + 1.5) {
        w.Step();
        if (Limit(*b) != last) {
            last = Limit(*b);
            changes.push_back({w.Now() - t0, last});
        }
        // The count covers the routines of the whole world, and this test makes a single bubble,
        // so zero means its reveal has ended. Only the first such frame is kept.
        if (endedAt < 0.0 && w.TheWorld.Routines().Count() == 0) {
            endedAt = w.Now() - t0;
        }
    }

    // 0, 1, ..., 25, each shown for one 0.04 s step, from the frame after the call.
    ASSERT_EQ(changes.size(), 26u);
    // Entry i is due at 0.01 + 0.04 i: limit 0 at 0.01 s, limit 1 at 0.05 s and limit 25 at 1.01
    // s.
    for (std::size_t i = 0; i < changes.size(); ++i) {
        EXPECT_EQ(changes[i].Limit, static_cast<int>(i));
        EXPECT_NEAR(changes[i].T, 0.01 + 0.04 * static_cast<double>(i), 1e-6) << "character " << i;
    }
    // The 26th wait ends the reveal.
    EXPECT_NEAR(endedAt, 0.01 + 26 * 0.04, 1e-6);
    EXPECT_TRUE(b->TextStartedToFadeIn());
}

TEST_F(Bubbles, RevealWithDurationZeroShowsOneMoreCharacterEachFrame) {
    DialogueBehaviour* b = MakeBubble();
    w.Step();
    // With no duration the wait per character is zero, but each wait still takes a frame. The
    // first frame writes the 0 that is already there, the second shows one character at 0.02 s,
    // and the last arrives at 0.26 s.
    b->SetTextAnimationSpeed(0.0f);
    b->FadeIn();
    std::vector<LimitChange> changes = WatchLimit(w, *b, 0.3, w.Now());
    ASSERT_EQ(changes.size(), 25u); // 1..25; 0 was already set
    for (std::size_t i = 0; i < changes.size(); ++i) {
        EXPECT_EQ(changes[i].Limit, static_cast<int>(i) + 1);
        EXPECT_NEAR(changes[i].T, 0.02 + 0.01 * static_cast<double>(i), 1e-6);
    }
}

TEST_F(Bubbles, RevealOfAnEmptyRichTextEndsAtOnce) {
    BubbleLayout layout;
    layout.Content = "";
    DialogueBehaviour* b = MakeBubble(layout);
    w.Step();
    b->FadeIn();
    w.Step(); // the reveal's first step, after its zero wait
    EXPECT_TRUE(b->TextStartedToFadeIn());
    // No routine left means the reveal has finished and is not waiting for characters that never
    // come.
    EXPECT_EQ(w.TheWorld.Routines().Count(), 0u);
}

TEST_F(Bubbles, TextDurationAtStartFollowsTheFieldsOrTheRichText) {
    struct Case {
        const char* Name;
        Value Fields;
        std::string Content;
        float Expected;
    };
    // The dynamic rows count 0.04 s per unit: 25 units make 1 s, the nine of the markup string
    // 0.36 s, and the seven of the last one (three letters, the accented one, a space and two for
    // the emoji) 0.28 s. The manual row is taken as written.
    const Case cases[] = {
        {"dynamic, 25 characters", Value::object(), Text25, 1.0f},
        // Markup counts: the timing is by the text string, the reveal by what shows.
        {"dynamic, markup included", Value::object(), "<b>Hi</b>", 9 * 0.04f},
        // UTF-16 units: one for 'é', two for the emoji.
        {"dynamic, UTF-16 units", Value::object(), "caf\xC3\xA9 \xF0\x9F\x98\x80", 7 * 0.04f},
        {"manual", {{"DynamicDuration", false}, {"ManualDuration", 2.5f}}, Text25, 2.5f},
    };
    for (const Case& c : cases) {
        BubbleLayout layout;
        layout.Name = c.Name;
        layout.Fields = c.Fields;
        layout.Content = c.Content;
        DialogueBehaviour* b = MakeBubble(layout);
        w.Step();
        EXPECT_NEAR(b->TextAnimDuration, c.Expected, 1e-5f) << c.Name;
        EXPECT_EQ(Limit(*b), 0) << c.Name << ": the text is hidden until a reveal";
    }
}

TEST_F(Bubbles, SetTextAnimationSpeedTakesTheValueOrDerivesItFromTheText) {
    struct Case {
        std::string Content;
        float Speed;
        float Expected;
    };
    // Only -1 asks for a derived duration: "abc" gives 3 x 0.04 = 0.12 and an empty text gives 0.
    // The other values are stored unchanged, even the negative -2.
    const Case cases[] = {
        {"", -1.0f, 0.0f},   {"abc", -1.0f, 0.12f}, {"abc", 0.0f, 0.0f},
        {"abc", 2.5f, 2.5f}, {"abc", -2.0f, -2.0f},
    };
    DialogueBehaviour* b = MakeBubble();
    w.Step();
    for (const Case& c : cases) {
        // No row expects 7, so a duration that the call failed to write would show up.
        b->TextAnimDuration = 7.0f;
        b->SetTextContent(c.Content);
        EXPECT_FLOAT_EQ(b->TextAnimDuration, 7.0f) << "setting the text keeps the duration";
        b->SetTextAnimationSpeed(c.Speed);
        EXPECT_NEAR(b->TextAnimDuration, c.Expected, 1e-6f) << "'" << c.Content << "', " << c.Speed;
    }
}

TEST_F(Bubbles, SetTextContentWritesThePlainFieldElseTheRichOne) {
    BubbleLayout plainLayout;
    plainLayout.Name = "Plain";
    plainLayout.Kind = TextKind::Plain;
    DialogueBehaviour* plain = MakeBubble(plainLayout);
    DialogueBehaviour* rich = MakeBubble();
    w.Step();

    // ContentText() has to read from the same field that SetTextContent() wrote, whichever kind
    // the bubble has.
    plain->SetTextContent("New words");
    rich->SetTextContent("Other words");
    EXPECT_EQ(plain->TextField()->GetText(), "New words");
    EXPECT_EQ(plain->ContentText(), "New words");
    EXPECT_EQ(rich->RichTextField()->GetText(), "Other words");
    EXPECT_EQ(rich->ContentText(), "Other words");
}

TEST_F(Bubbles, FadeInTwiceEndsThirtyUnitsAboveTheCreationHeight) {
    DialogueBehaviour* b = MakeBubble();
    w.Step();
    ASSERT_FLOAT_EQ(b->StartPosY(), 100.0f);
    b->FadeIn();
    // The second call falls inside the first 1 s entrance, when the bubble has already begun to
    // rise. The target is counted from the start height, 100 + 30 = 130; counted from the height
    // reached so far it would end higher.
    w.StepSeconds(0.4);
    b->FadeIn();
    w.StepSeconds(1.2);
    EXPECT_NEAR(AnchoredY(*b), 130.0f, 1e-3f);
    EXPECT_NEAR(Alpha(*b), 1.0f, 1e-5f);
}

TEST_F(Bubbles, ReleaseCompletesEveryStartedBubbleAndSetsItsDurationToZero) {
    MakeAudio();
    BubbleLayout girl;
    girl.Name = "Girl";
    BubbleLayout monster;
    monster.Name = "Monster";
    monster.Fields = {{"audioType", "Monster"}};
    BubbleLayout idle;
    idle.Name = "Idle";
    DialogueBehaviour* a = MakeBubble(girl);
    DialogueBehaviour* m = MakeBubble(monster);
    DialogueBehaviour* untouched = MakeBubble(idle);
    w.Step();
    ASSERT_EQ(m->audioType, DialogueBehaviour::AudioType::Monster);

    a->FadeIn();
    a->FadeInDelay(1.0f); // a second fade-in, pending when the skip comes
    m->TextIn();
    // At 0.6 s the voices, which wait 0.5 s, have started, while the 1 s typing is still under
    // way. Both are needed for the skip to have something to cut.
    w.StepSeconds(0.6);
    ASSERT_TRUE(VoicePlaying("sfx_girlTalk"));
    ASSERT_TRUE(VoicePlaying("sfx_monster"));
    ASSERT_LT(Limit(*a), 25);
    ASSERT_LT(Limit(*m), 25);
    // Drops what the calls above logged, so that a "Do Fade in" found later can only come from the
    // delayed call.
    w.Log.Clear();

    // The press and the release take a frame each, so the skip lands about 0.62 s in, before the
    // delayed fade-in is due at 1 s.
    ReleasePointer();

    EXPECT_EQ(Limit(*a), 25);
    EXPECT_EQ(Limit(*m), 25);
    EXPECT_FLOAT_EQ(a->TextAnimDuration, 0.0f);
    EXPECT_FLOAT_EQ(m->TextAnimDuration, 0.0f);
    // A bubble whose text never started is left as it is.
    EXPECT_EQ(Limit(*untouched), 0);
    EXPECT_FLOAT_EQ(untouched->TextAnimDuration, 1.0f);
    // The skip cuts the girl-talk voice, whatever the bubble's own type.
    EXPECT_FALSE(VoicePlaying("sfx_girlTalk"));
    EXPECT_TRUE(VoicePlaying("sfx_monster"));

    // The delayed fade-in was a routine of the bubble: it is gone too.
    w.StepSeconds(1.0);
    EXPECT_FALSE(w.Log.Has(LogLevel::Log, "Do Fade in"));
    // Tweens keep running: the fade-in still ends opaque and risen.
    EXPECT_NEAR(Alpha(*a), 1.0f, 1e-5f);
    EXPECT_NEAR(AnchoredY(*a), 130.0f, 1e-3f);
}

TEST_F(Bubbles, AfterASkipTheNextRevealRunsAtOneCharacterAFrameUntilReenabled) {
    DialogueBehaviour* b = MakeBubble();
    w.Step();
    b->FadeIn();
    w.StepSeconds(0.2);
    ReleasePointer();
    ASSERT_FLOAT_EQ(b->TextAnimDuration, 0.0f);

    b->FadeIn();
    // The skip left the limit at 25, so the reset to 0 is listed as a change. Five frames then
    // give 0, 1, 2, 3 and 4.
    std::vector<LimitChange> changes = WatchLimit(w, *b, 0.05, w.Now());
    // 0 at the first frame, then one more each frame.
    ASSERT_EQ(changes.size(), 5u);
    EXPECT_EQ(changes.front().Limit, 0);
    EXPECT_EQ(changes.back().Limit, 4);

    // The when-enabled setup works the duration out again.
    b->GetObject().SetActive(false);
    b->GetObject().SetActive(true);
    w.Step();
    EXPECT_FLOAT_EQ(b->TextAnimDuration, 1.0f);
}

TEST_F(Bubbles, ReleaseBeforeAnyRevealOrWithoutRichTextDoesNothing) {
    BubbleLayout plainLayout;
    plainLayout.Name = "Plain";
    plainLayout.Kind = TextKind::Plain;
    plainLayout.Fields = {{"DynamicDuration", false}, {"ManualDuration", 1.0f}};
    DialogueBehaviour* plain = MakeBubble(plainLayout);
    DialogueBehaviour* rich = MakeBubble();
    w.Step();
    // The plain bubble is caught in the middle of its typing and the rich one before any reveal,
    // so the release meets both cases it has to pass over.
    plain->FadeIn();
    w.StepSeconds(0.3);
    const std::string typed = plain->TextField()->GetText();
    // If the text were complete already, the check for the full text at the end would prove
    // nothing about typing that goes on after the release.
    ASSERT_LT(typed.size(), Text25.size());

    ReleasePointer();

    EXPECT_FLOAT_EQ(plain->TextAnimDuration, 1.0f);
    EXPECT_EQ(Limit(*rich), 0);
    EXPECT_FLOAT_EQ(rich->TextAnimDuration, 1.0f);
    w.StepSeconds(1.0);
    EXPECT_EQ(plain->TextField()->GetText(), Text25);
}

TEST_F(Bubbles, PlainTextTypesWhenEnabledAndAgainOnEachReveal) {
    BubbleLayout layout;
    layout.Kind = TextKind::Plain;
    layout.Fields = {{"DynamicDuration", false}, {"ManualDuration", 1.0f}};
    // Built switched off and enabled by hand, so that the typing comes from the when-enabled setup
    // and not from an entrance call.
    layout.Active = false;
    DialogueBehaviour* b = MakeBubble(layout);
    b->GetObject().SetActive(true);
    w.Step(); // the setup runs at the end of this frame
    w.StepSeconds(0.5);
    const std::string half = b->TextField()->GetText();
    // Half of the 1 s typing should show about 12 of the 25 characters. The wide bounds ask for
    // steady progress, not for an exact count.
    EXPECT_GT(half.size(), 5u);
    EXPECT_LT(half.size(), 20u);
    // What shows so far must be the beginning of the text and not just any string of that length.
    EXPECT_EQ(Text25.compare(0, half.size(), half), 0) << half;
    w.StepSeconds(0.6);
    EXPECT_EQ(b->TextField()->GetText(), Text25);

    b->FadeIn();
    w.Step(2);
    // A new reveal starts again from an empty field, so two frames in, hardly anything of the
    // earlier full text may be left.
    EXPECT_LT(b->TextField()->GetText().size(), 3u);
    w.StepSeconds(1.1);
    EXPECT_EQ(b->TextField()->GetText(), Text25);
    EXPECT_TRUE(b->TextStartedToFadeIn());
}

TEST_F(Bubbles, ScaleInActivatesAnInactiveBubble) {
    BubbleLayout layout;
    layout.Active = false;
    DialogueBehaviour* b = MakeBubble(layout);
    w.Step();
    // ScaleIn has to switch the object on within the call itself: the next check runs before any
    // frame is stepped.
    b->ScaleIn();
    EXPECT_TRUE(b->GetObject().ActiveSelf());
    // Long enough for the 1 s scaling and for the typing of all 25 characters, after which the
    // collider must be on as well.
    w.StepSeconds(1.6);
    EXPECT_NEAR(b->GetObject().LocalScale().x, 1.0f, 1e-5f);
    EXPECT_EQ(Limit(*b), 25);
    EXPECT_TRUE(ColliderOn(*b));
}

TEST_F(Bubbles, FirstEntranceOfANeverShownBubbleVoicesTheWholeTyping) {
    // Entrances in the frame the bubble is switched on: for a bubble that was never active (its
    // typing time is not measured yet) and for one shown before with a shorter text. The voice
    // starts halfway through the 1 s entrance and lasts as long as the 1 s typing.
    struct Case {
        const char* Name;
        bool ShownBefore;
        bool Scale;
    };
    const Case cases[] = {{"NeverShownScaleIn", false, true},
                          {"ShownBeforeScaleIn", true, true},
                          {"NeverShownFadeIn", false, false}};
    MakeAudio();
    w.Step();
    for (const Case& c : cases) {
        BubbleLayout layout;
        layout.Name = c.Name;
        layout.Active = c.ShownBefore;
        layout.Content = "Hi";
        DialogueBehaviour* b = MakeBubble(layout);
        w.Step();
        // One frame of being shown measures the typing time of "Hi", 2 x 0.04 = 0.08 s. If that
        // old value set the length of the voice, it would stop almost at once.
        if (c.ShownBefore) {
            b->GetObject().SetActive(false);
            w.Step();
        }
        // The bubble is switched off at this point in each case, so its last setup, if it had one,
        // has not seen this text. The entrance has to measure it again.
        b->GetObject().GetInChildren<RichText>(true)->SetText(Text25);
        if (c.Scale) {
            b->ScaleIn();
        } else {
            b->GetObject().SetActive(true);
            b->FadeIn();
        }
        // The voice should run from 0.5 s to 1.5 s. The samples at 0.55, 1.45 and 1.55 sit 0.05 s
        // from its ends, and all count from this one start time so that rounding does not add up
        // between them.
        const double t0 = w.Now();
        RunTo(t0, 0.55);
        EXPECT_TRUE(VoicePlaying("sfx_girlTalk")) << c.Name << ": the voice starts";
        RunTo(t0, 1.45);
        EXPECT_TRUE(VoicePlaying("sfx_girlTalk")) << c.Name << ": the voice lasts for the typing";
        RunTo(t0, 1.55);
        EXPECT_FALSE(VoicePlaying("sfx_girlTalk")) << c.Name << ": the voice ends with the typing";
        EXPECT_EQ(Limit(*b), 25) << c.Name;
    }
}

TEST_F(Bubbles, ColliderTakesTheBodysSizeWhenCreatedAndWhenAScaleInEnds) {
    DialogueBehaviour* b = MakeBubble();
    ASSERT_NE(b->ClickCollider(), nullptr);
    // Checked without stepping a frame: the size is taken from the 200 x 80 body during creation,
    // with a depth of 1, while the collider itself stays off.
    EXPECT_EQ(b->ClickCollider()->Size, Vec3(200.0f, 80.0f, 1.0f));
    EXPECT_FALSE(ColliderOn(*b));

    // The body is resized before the scaling starts, yet the collider keeps its old size at 0.5 s
    // and takes 300 x 50 only once the 1 s scaling is over, at 1.01 s.
    b->GetObject().Find("Body")->Get<UIRect>()->SetSizeDelta({300.0f, 50.0f});
    b->ScaleIn();
    w.StepSeconds(0.5);
    EXPECT_EQ(b->ClickCollider()->Size, Vec3(200.0f, 80.0f, 1.0f));
    w.StepSeconds(0.51);
    EXPECT_EQ(b->ClickCollider()->Size, Vec3(300.0f, 50.0f, 1.0f));
    EXPECT_TRUE(ColliderOn(*b));
}

// A bubble laid out in another order names its parts; the child order no longer matters.
TEST_F(Bubbles, NamedBodyTailAndPreviewWinOverTheChildOrder) {
    BubbleLayout layout;
    // A value that begins with # refers to the object with that id in the same data. The ids are
    // filled in below and have to match.
    layout.Fields = {
        {"IsDialogueChoice", true}, {"Body", "#body"}, {"Tail", "#tail"}, {"Preview", "#preview"}};
    Value data = BubbleData(layout);
    // The references body and parts point into data, and the insert further down shifts the
    // bubble's children, so every edit made through them has to come before it.
    Value& body = data["children"][0];
    body["id"] = "body";
    Value& parts = body["children"];
    // Preview first and the tail last: child 1 and child 3 are now other objects.
    parts[3]["id"] = "preview";
    parts[1]["id"] = "tail";
    // The ids travel with their objects in the swap, so it has to come after they are assigned by
    // index.
    std::swap(parts[1], parts[3]);
    // A decoration before the body, so child 0 is not the body.
    data["children"].insert(
        data["children"].begin(),
        Value{{"name", "Shadow"},
              {"components", Value::array({{{"type", "UIRect"}, {"SizeDelta", {10.0f, 10.0f}}}})}});
    DialogueBehaviour* b = MakeBubble(data);
    ASSERT_NE(b, nullptr);
    ASSERT_NE(b->ClickCollider(), nullptr);
    EXPECT_EQ(b->ClickCollider()->Size, Vec3(200.0f, 80.0f, 1.0f));

    b->ScaleInDialogueChoice();
    w.Step();
    Object* tail = b->GetObject().Find("Body/Tail");
    Object* preview = b->GetObject().Find("Body/Preview");
    ASSERT_NE(tail, nullptr);
    ASSERT_NE(preview, nullptr);
    // One frame into the entrance the tail is scaled to nothing and the preview is on. Had the
    // parts been taken by child order, the preview would have been shrunk in the tail's place.
    EXPECT_EQ(tail->LocalScale(), Vec3(0.0f));
    EXPECT_TRUE(preview->ActiveSelf());
    EXPECT_EQ(w.Log.Count(LogLevel::Error), 0);
}

TEST_F(Bubbles, WorkWithoutColliderOrAudioManager) {
    BubbleLayout layout;
    layout.Collider = false;
    DialogueBehaviour* b = MakeBubble(layout);
    w.Step();
    b->ScaleIn();
    w.StepSeconds(1.6);
    // Typing and scaling out overlap here, and the release comes about 0.62 s in, before 25
    // characters could have been typed. The full limit checked below is therefore the work of the
    // skip.
    b->TextIn();
    b->ScaleOut();
    w.StepSeconds(0.6);
    ReleasePointer();
    EXPECT_EQ(b->ClickCollider(), nullptr);
    EXPECT_NEAR(b->GetObject().LocalScale().x, 0.0f, 1e-5f);
    EXPECT_EQ(Limit(*b), 25);
    EXPECT_EQ(w.Log.Count(LogLevel::Error), 0);
    EXPECT_EQ(w.Log.Count(LogLevel::Warning), 0);
}

TEST_F(Bubbles, WarnsAtCreationAboutAMissingTextOrCanvasGroup) {
    BubbleLayout noText;
    noText.Name = "NoText";
    noText.Kind = TextKind::None;
    DialogueBehaviour* textless = MakeBubble(noText);
    EXPECT_TRUE(w.Log.Has(
        LogLevel::Warning,
        "DialogueBehaviour on 'NoText': no Text or RichText below the bubble; its entrances show no "
        "text"));

    BubbleLayout noGroup;
    noGroup.Name = "NoGroup";
    Value data = BubbleData(noGroup);
    data["components"].erase(1); // the CanvasGroup
    DialogueBehaviour* groupless = MakeBubble(data);
    EXPECT_TRUE(
        w.Log.Has(LogLevel::Warning, "DialogueBehaviour on 'NoGroup': no CanvasGroup; the fades do nothing"));
    // One warning for each bubble, about the part it lacks, and none about a part it has.
    EXPECT_EQ(w.Log.Count(LogLevel::Warning), 2);

    // Both still enter and leave.
    for (DialogueBehaviour* b : {textless, groupless}) {
        // Fade and scaling start together. One bubble has nothing to type and the other nothing to
        // fade, and neither gap may hold up the rest: the scale must still reach 1 and the text 25
        // characters.
        b->FadeIn();
        b->ScaleIn();
    }
    w.StepSeconds(1.6);
    ReleasePointer();
    EXPECT_EQ(Limit(*groupless), 25);
    EXPECT_NEAR(textless->GetObject().LocalScale().x, 1.0f, 1e-5f);
    EXPECT_EQ(w.Log.Count(LogLevel::Error), 0);
}

TEST_F(Bubbles, DialogueChoiceWithoutItsPartsLogsAndDoesNothing) {
    BubbleLayout layout;
    layout.ChoiceParts = false;
    layout.Fields = {{"IsDialogueChoice", true}};
    DialogueBehaviour* b = MakeBubble(layout);
    w.Step();
    // Read before the call, so the test compares with whatever alpha the layout gave and does not
    // assume one.
    const float alpha = Alpha(*b);

    b->ScaleInDialogueChoice();
    // Longer than a 1 s entrance, so an animation that had started in spite of the error would
    // show in the scale, the alpha or the collider.
    w.StepSeconds(1.1);

    EXPECT_TRUE(w.Log.Has(LogLevel::Error,
                          "DialogueBehaviour on 'Bubble': a dialogue choice needs a Tail and a Preview "
                          "with a CanvasGroup (without them, child 1 and child 3 of the body)"));
    EXPECT_EQ(b->GetObject().LocalScale(), Vec3(1.0f));
    EXPECT_FLOAT_EQ(Alpha(*b), alpha);
    EXPECT_FALSE(ColliderOn(*b));

    // A text entrance still types and sounds; only the choice's own animation is left out.
    b->TextIn();
    w.StepSeconds(1.2);
    EXPECT_EQ(Limit(*b), 25);
}

TEST_F(Bubbles, SetLocalizedIdShowsTheTermsTranslation) {
    auto table = std::make_shared<TermTable>();
    // The first row names the columns; in the others the key is the term that SetLocalizedId takes
    // and the second column its English text.
    ASSERT_TRUE(table->Parse("Key,English\nGreeting,Hello you\nFarewell,See you tomorrow\n", "terms.csv"));
    w.TheWorld.Get<Localization>().AddTable(table);
    DialogueBehaviour* b = MakeBubble();
    b->RichTextField()->GetObject().Add<LocalizedText>();
    w.Step();

    // No frame is stepped afterwards, so both the term and the shown text have to change within
    // the call.
    b->SetLocalizedId("Farewell");

    EXPECT_EQ(b->RichTextField()->GetObject().Get<LocalizedText>()->GetTerm(), "Farewell");
    EXPECT_EQ(b->RichTextField()->GetText(), "See you tomorrow");
}

TEST_F(Bubbles, SetLocalizedIdWithoutLocalizedTextLogsAndKeepsTheText) {
    DialogueBehaviour* b = MakeBubble();
    w.Step();
    // With no LocalizedText to hold the term, the call reports the bubble and the requested id and
    // leaves the field as it was.
    b->SetLocalizedId("Farewell");
    EXPECT_TRUE(w.Log.Has(LogLevel::Error,
                          "DialogueBehaviour on 'Bubble': SetLocalizedId('Farewell') needs a RichText with a "
                          "LocalizedText below the bubble"));
    EXPECT_EQ(b->RichTextField()->GetText(), Text25);
}

TEST_F(Bubbles, OperationsAreReachableByNameFromSceneData) {
    DialogueBehaviour* b = MakeBubble();
    w.Step();
    ASSERT_TRUE(InvokeOperation(&b->GetObject(), "DialogueBehaviour", "FadeInDelay", {0.5}, "test"));
    // The delay is 0.5 s, so the log must still be silent at 0.45 s and hold the message by 0.55
    // s.
    w.StepSeconds(0.45);
    EXPECT_FALSE(w.Log.Has(LogLevel::Log, "Do Fade in"));
    w.StepSeconds(0.1);
    EXPECT_TRUE(w.Log.Has(LogLevel::Log, "Do Fade in"));

    ASSERT_TRUE(
        InvokeOperation(&b->GetObject(), "DialogueBehaviour", "SetTextAnimationSpeed", {3.0}, "test"));
    EXPECT_FLOAT_EQ(b->TextAnimDuration, 3.0f);
    // CallLater also takes the operation by its name; 0.15 s leaves room for the 0.1 s delay.
    b->CallLater("FadeOut", 0.1f);
    w.StepSeconds(0.15);
    EXPECT_TRUE(w.Log.Has(LogLevel::Log, "fade out"));
}
