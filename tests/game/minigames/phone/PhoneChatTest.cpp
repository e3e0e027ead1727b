// StepSequencer.h (reached through the bubbles' audio) needs Panel complete for its records.
#include "platform/comic/Panel.h"

#include "game/dialogue/DialogueBehaviour.h"
#include "game/minigames/phone/PhoneGameHandler.h"
#include "game/minigames/phone/PhoneMessage.h"
#include "platform/core/ObjectReader.h"
#include "platform/input/Input.h"
#include "platform/loc/Localization.h"
#include "platform/loc/LocalizedText.h"
#include "platform/loc/RightToLeft.h"
#include "platform/ui/RichText.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

namespace pw::test {
namespace {

using game::PhoneGameHandler;
using game::PhoneMessage;

// 25 UTF-16 units: an own message types in 25 x 0.04 x 4 = 4 s, a reply in 1 s.
const std::string Text25 = "Hello there, how are you?";

// A chat on a screen canvas with three option bubbles, a scroll view whose content holds the
// conversation, own and reply templates, and a state machine "Chat" whose events are traced.
// Frames of 0.01 s.
class PhoneChat : public ::testing::Test {
protected:
    // Trace has to be on because Events() counts lines in the log, so an untraced run would leave
    // it nothing to count. The 0.01 s frame is fine enough for checks that sit 0.05 s on either
    // side of a limit.
    static WorldOptions Options() {
        WorldOptions options = TestWorld::DefaultOptions();
        options.FixedFrameTime = 0.01;
        options.Trace = true;
        return options;
    }

    // The two templates are put straight into the asset store under the paths that Build() gives
    // the handler, so no template files are read. They are parsed afresh in each pass and differ
    // only in name. The "#loading" and "#text" references point at the children that Indicator()
    // and Typing() look up as "Loading" and "Text", so ids and names have to be changed together.
    PhoneChat() : w(Options()) {
        for (const char* name : {"Own", "Reply"}) {
            auto templ = std::make_shared<Template>();
            templ->Data = Value::parse(R"({"name": "Message", "components": [
                {"type": "UIRect", "SizeDelta": [400, 80]}, {"type": "PhoneMessage", "_loadingObject": "#loading",
                 "_textObject": "#text"}],
              "children": [
                {"name": "Loading", "id": "loading", "components": [{"type": "UIRect"}]},
                {"name": "Text", "id": "text", "components": [{"type": "UIRect", "SizeDelta": [380, 60]},
                    {"type": "RichText"}, {"type": "LocalizedText"}]}]})");
            templ->Data["name"] = name;
            w.TheWorld.Assets().Add(std::string("templates/") + name + ".json", templ);
        }
    }

    // Called before Build(), so the terms are there when the first options are offered. An ASSERT
    // in a helper leaves only the helper: if the CSV does not parse, the test is marked failed but
    // runs on without the table.
    void Terms(const std::string& csv, const std::string& language = "English") {
        auto table = std::make_shared<TermTable>();
        ASSERT_TRUE(table->Parse(csv, "terms/Chat.csv"));
        Localization& loc = w.TheWorld.Get<Localization>();
        loc.AddTable(table);
        loc.SetCurrentLanguage(language);
    }

    // steps: the DialogueSteps as scene data.
    PhoneGameHandler* Build(const Value& steps, bool machine = true) {
        Value bubbles = Value::array();
        Value bubbleRefs = Value::array();
        // Object i gets "b" + i as both name and id. The id serves the handler's "#b0" style
        // references, the name serves the Find() calls further down, and the order of the list
        // makes option i land on bubble[i].
        for (int i = 0; i < 3; ++i) {
            const std::string id = "b" + std::to_string(i);
            bubbles.push_back(Value::parse(R"({"components": [{"type": "UIRect", "SizeDelta": [300, 80]},
                {"type": "CanvasGroup"}, {"type": "DialogueBehaviour"}],
              "children": [{"name": "Body", "components": [{"type": "UIRect", "SizeDelta": [300, 80]}],
                "children": [{"name": "Text", "components": [{"type": "UIRect"}, {"type": "RichText"},
                    {"type": "LocalizedText"}]}]}]})"));
            bubbles.back()["name"] = id;
            bubbles.back()["id"] = id;
            bubbleRefs.push_back("#" + id);
        }
        Value screen =
            Value::parse(R"({"name": "Screen", "components": [{"type": "Canvas"}, {"type": "UIRect"}],
          "children": [{"name": "Scroll", "components": [{"type": "UIRect", "SizeDelta": [400, 600]},
              {"type": "ScrollView", "Content": "#conv", "Horizontal": false}],
            "children": [{"name": "Viewport", "components": [{"type": "UIRect", "SizeDelta": [400, 600]}],
              "children": [{"name": "Conversation", "id": "conv", "components": [
                  {"type": "UIRect", "SizeDelta": [400, 1200]}]}]}]},
            {"name": "Notice", "id": "notice", "components": [{"type": "UIRect", "SizeDelta": [300, 40]}]}]})");
        // The bubbles become direct children of Screen, beside Scroll and Notice, which is why
        // they are found below by bare name.
        for (const Value& b : bubbles) {
            screen["children"].push_back(b);
        }
        Value handler = {{"type", "PhoneGameHandler"},
                         {"MessageTemplate", "templates/Own.json"},
                         {"ReplyTemplate", "templates/Reply.json"},
                         {"ConversationParent", "#conv"},
                         {"NewMessagePopIn", "#notice"},
                         {"DialogueBehaviours", bubbleRefs},
                         {"DialogueSteps", steps}};
        // With machine set to false the handler stands alone on its object, the case of the last
        // test.
        Value components = Value::array();
        if (machine) {
            components.push_back(Value::parse(
                R"({"type": "StateMachine", "Name": "Chat", "StartState": "Play", "States": [{"Name": "Play"}]})"));
        }
        components.push_back(handler);
        Value chatObject = {{"name", "Chat"}, {"components", components}};
        ObjectReader reader(w.TheWorld, "scenes/Chat.json");
        // Both objects are read in one call, so the handler's references to "#conv", "#notice" and
        // the bubbles can be resolved to objects of the other tree. The roots come back in array
        // order: 0 is Screen, 1 is Chat.
        std::vector<Object*> roots =
            reader.ReadObjects(Value::array({screen, chatObject}), w.MainScene, nullptr);
        reader.Finish();
        EXPECT_EQ(reader.ErrorCount(), 0);
        conversation = roots[0]->Find("Scroll/Viewport/Conversation");
        notice = roots[0]->Find("Notice");
        for (int i = 0; i < 3; ++i) {
            bubble[i] = roots[0]->Find("b" + std::to_string(i))->Get<game::DialogueBehaviour>();
        }
        return roots[1]->Get<PhoneGameHandler>();
    }

    // Gives the messages in child order, which the tests rely on as the order of posting: an
    // answer at index 0, its reply at 1. It is a snapshot, so call it again after stepping.
    // Destroyed children that are still listed are left out.
    std::vector<PhoneMessage*> Messages() const {
        std::vector<PhoneMessage*> out;
        for (const auto& child : conversation->Children()) {
            if (!child->IsDestroyed()) {
                out.push_back(child->Get<PhoneMessage>());
            }
        }
        return out;
    }
    static std::string TermOf(const PhoneMessage* m) {
        return m->GetObject().Find("Text")->Get<LocalizedText>()->GetTerm();
    }
    static std::string TextOf(const PhoneMessage* m) {
        return m->GetObject().Find("Text")->Get<RichText>()->GetText();
    }
    // True as soon as the text object is active, whether or not all its characters are out.
    // Ended() is what tells a finished message from a running one.
    static bool Typing(const PhoneMessage* m) { return m->GetObject().Find("Text")->ActiveSelf(); }
    static bool Indicator(const PhoneMessage* m) { return m->GetObject().Find("Loading")->ActiveSelf(); }
    static std::string BubbleTerm(const game::DialogueBehaviour* b) {
        return b->GetObject().Find("Body/Text")->Get<LocalizedText>()->GetTerm();
    }

    // The count runs over the whole log of the test, so expected values add up from step to step.
    // The match is by substring: a name that begins another event's name would count both.
    int Events(const std::string& name) const {
        int count = 0;
        for (const auto& [level, text] : w.Log.Lines) {
            if (text.find("machine-event: Chat: " + name) != std::string::npos) {
                ++count;
            }
        }
        return count;
    }
    // One full press takes two frames. From time t, the press at t + 0.005 falls inside the first
    // 0.01 s frame and the release at t + 0.015 inside the second, so neither sits on a frame
    // edge. Each call therefore moves the clock on by 0.02 s, which counts towards the typing
    // times.
    void Press() {
        const double now = w.Now();
        w.TheWorld.Get<Input>().LoadScriptText(
            std::to_string(now + 0.005) + " down 5 5\n" + std::to_string(now + 0.015) + " up 5 5\n", "press");
        w.Step(2);
    }

    TestWorld w;
    Object* conversation = nullptr;
    Object* notice = nullptr;
    game::DialogueBehaviour* bubble[3] = {};
};

// The keys end in step and option: testid98 rows label the bubbles, testid97 rows are the player's
// own messages and testid99 rows the replies. testid97_0_0 has to stay equal to Text25 in length,
// since the 4 s checks below depend on its 25 units.
const char* TwoStepTerms =
    "Key,English\n"
    "testid98_0_0,Yes\ntestid98_0_1,No\ntestid98_1_0,Bye\n"
    "testid97_0_0,\"Hello there, how are you?\"\ntestid97_0_1,Nope\n"
    "testid99_0_0,\"I am fine and you, my dear\"\ntestid97_1_0,See you\ntestid99_1_0,Later!\n";

// Walks a two-step conversation along its whole timeline. The waits below are sums of typing times
// and the drawn reply wait, so a change to a term's length or to the typing rate shifts them.
TEST_F(PhoneChat, AStepGoesFromOptionsThroughTheTypedAnswerAndTheReplyToTheNextOptions) {
    Terms(TwoStepTerms);
    PhoneGameHandler* chat = Build(Value::parse(R"([
        {"OptionFullStrings": ["", ""], "ReplyStrings": [""]},
        {"OptionFullStrings": [""], "ReplyStrings": [""]}])"));
    w.StepSeconds(1.1);
    EXPECT_EQ(Events("StartExternal"), 1);
    EXPECT_TRUE(bubble[0]->GetObject().ActiveSelf());
    EXPECT_TRUE(bubble[1]->GetObject().ActiveSelf());
    EXPECT_FALSE(bubble[2]->GetObject().ActiveSelf());
    EXPECT_EQ(BubbleTerm(bubble[1]), "testid98_0_1");

    chat->SpawnMessage(0);
    chat->SpawnMessage(1); // a second tap on the shrinking bubbles posts nothing
    ASSERT_EQ(Messages().size(), 1u);
    PhoneMessage* own = Messages()[0];
    EXPECT_EQ(own->MessageType, PhoneMessage::Type::OWN);
    EXPECT_EQ(TermOf(own), "testid97_0_0");
    EXPECT_FLOAT_EQ(chat->GetAnswerTime(), 4.0f);
    // Half of the 4 s: the answer is still typing and no reply has been posted yet.
    w.StepSeconds(2.0);
    EXPECT_TRUE(Typing(own));
    EXPECT_FALSE(own->Ended());
    EXPECT_EQ(Messages().size(), 1u);

    // Now 4.3 s after the tap, past the 4 s of typing. The end of the answer is what posts the
    // reply.
    w.StepSeconds(2.3);
    EXPECT_TRUE(own->Ended());
    ASSERT_EQ(Messages().size(), 2u);
    PhoneMessage* reply = Messages()[1];
    EXPECT_EQ(reply->MessageType, PhoneMessage::Type::OTHER);
    EXPECT_EQ(TermOf(reply), "testid99_0_0");
    // The reply text has 26 units, at 0.04 s each: 1.04 s.
    EXPECT_FLOAT_EQ(chat->GetReplyTime(), 1.04f);
    // The wait is random, so the test reads the drawn value and builds its steps on it. The next
    // two looks come 0.2 s before and 0.2 s after that wait, counted from here, and so catch the
    // change from indicator to text.
    const float wait = chat->RandomReplyWait();
    EXPECT_GE(wait, 1.5f);
    EXPECT_LE(wait, 3.0f);
    w.StepSeconds(wait - 0.2);
    EXPECT_TRUE(Indicator(reply));
    EXPECT_FALSE(Typing(reply));
    EXPECT_EQ(Events("StartExternal"), 1);
    w.StepSeconds(0.4);
    EXPECT_FALSE(Indicator(reply));
    EXPECT_TRUE(Typing(reply));
    // Enough for the 1.04 s of reply typing. Only after that does the second StartExternal come,
    // with the options of step 1.
    w.StepSeconds(1.3);
    EXPECT_TRUE(reply->Ended());
    EXPECT_EQ(Events("StartExternal"), 2);
    EXPECT_EQ(chat->CurrentStep(), 1);
    EXPECT_EQ(BubbleTerm(bubble[0]), "testid98_1_0");
    // Step 1 has a single option, so the second bubble, used in step 0, has to be off again.
    EXPECT_FALSE(bubble[1]->GetObject().ActiveSelf());

    // The last step takes at most about 4.4 s: "See you" 7 x 0.16 = 1.12 s, a wait of up to 3 s,
    // and "Later!" 6 x 0.04 = 0.24 s. After it the end event comes once, in place of another
    // StartExternal.
    chat->SpawnMessage(0);
    w.StepSeconds(6.0);
    EXPECT_EQ(Messages().size(), 4u);
    EXPECT_EQ(Events("StartExternal"), 2);
    EXPECT_EQ(Events("EndGameExternal"), 1);
}

TEST_F(PhoneChat, TheNewMessageNoticeGoesAtTheFirstAnswerAndStaysGone) {
    Terms(TwoStepTerms);
    PhoneGameHandler* chat = Build(Value::parse(R"([
        {"OptionFullStrings": ["", ""], "ReplyStrings": [""]},
        {"OptionFullStrings": [""], "ReplyStrings": [""]}])"));
    w.StepSeconds(1.1);
    ASSERT_NE(notice, nullptr);
    EXPECT_TRUE(notice->ActiveInHierarchy()) << "unread: the notice shows";
    // The answer types for 4 s, so at 0.5 s it is still running. The notice therefore goes with
    // the tap, not with the end of the message.
    chat->SpawnMessage(0);
    w.StepSeconds(0.5);
    EXPECT_FALSE(notice->ActiveInHierarchy()) << "read and answered: the notice went";
    w.StepSeconds(6.0); // the reply and the next options
    EXPECT_FALSE(notice->ActiveInHierarchy());
}

TEST_F(PhoneChat, StepsWithoutRepliesMoveOnASecondAfterTheAnswerAndAMissingReplyFallsBackToReplyZero) {
    // Steps 0 and 1 have no terms: their answers are empty and end as soon as they start.
    Terms("Key,English\ntestid99_2_0,Fine\n");
    PhoneGameHandler* chat = Build(Value::parse(R"([
        {"OptionFullStrings": [""]}, {"OptionFullStrings": [""]},
        {"OptionFullStrings": ["", "", ""], "ReplyStrings": [""]}])"));
    w.StepSeconds(1.1);
    // The empty answer is over within 0.05 s. At 0.95 s after the tap the next options are still
    // held back, at 1.05 s they are there, which brackets the one-second pause.
    for (int step = 0; step < 2; ++step) {
        chat->SpawnMessage(0);
        w.StepSeconds(0.05);
        EXPECT_TRUE(Messages().back()->Ended());
        w.StepSeconds(0.9);
        EXPECT_EQ(Events("StartExternal"), step + 1);
        w.StepSeconds(0.1);
        EXPECT_EQ(Events("StartExternal"), step + 2);
    }
    EXPECT_TRUE(w.Log.HasContaining(LogLevel::Warning, "testid97_0_0"));
    // Option 2 has no reply of its own, since the step lists just one. Its answer has no term
    // either and ends at once, so the reply is up within 0.05 s: two answers from the loop, this
    // answer and its reply make four messages.
    chat->SpawnMessage(2);
    w.StepSeconds(0.05);
    ASSERT_EQ(Messages().size(), 4u);
    EXPECT_EQ(TermOf(Messages()[3]), "testid99_2_0");
    EXPECT_EQ(chat->SelectedIndex(), 0);
    // Covers the longest wait of 3 s plus "Fine" at 4 x 0.04 = 0.16 s.
    w.StepSeconds(4.0);
    EXPECT_EQ(Events("EndGameExternal"), 1);
}

TEST_F(PhoneChat, APressOnceTwoCharactersShowCompletesTheMessageAndMovesOnOnce) {
    Terms(TwoStepTerms);
    PhoneGameHandler* chat = Build(Value::parse(R"([{"OptionFullStrings": [""], "ReplyStrings": [""]}])"));
    w.StepSeconds(1.1);
    chat->SpawnMessage(0);
    // One character every 0.16 s: a press in the first two steps does nothing.
    w.StepSeconds(0.1);
    Press();
    PhoneMessage* own = Messages()[0];
    EXPECT_FALSE(own->Ended());
    // By now 0.1 + 0.02 + 0.4 = 0.52 s have passed, which is three steps of 0.16 s, so this press
    // counts.
    w.StepSeconds(0.4);
    Press();
    EXPECT_TRUE(own->Ended());
    RichText* field = own->GetObject().Find("Text")->Get<RichText>();
    EXPECT_EQ(field->MaxVisibleCharacters, field->CharacterCount());
    ASSERT_EQ(Messages().size(), 2u);
    // Presses while the reply's indicator shows do not end anything twice.
    Press();
    Press();
    // The reply waits at least 1.5 s before it types, and only about 0.6 s have gone by. It cannot
    // have ended by itself, so Ended() would be true here only through the presses.
    w.StepSeconds(0.5);
    EXPECT_EQ(Messages().size(), 2u);
    EXPECT_FALSE(Messages()[1]->Ended());
}

// Three steps are needed for this check: were the second call to advance as well, the chat would
// stand at step 2 with a third StartExternal, not at step 1 with two.
TEST_F(PhoneChat, TheEndEventAdvancesTheConversationTheFirstTimeOnly) {
    Terms(TwoStepTerms);
    PhoneGameHandler* chat = Build(Value::parse(
        R"([{"OptionFullStrings": [""]}, {"OptionFullStrings": [""]}, {"OptionFullStrings": [""]}])"));
    w.StepSeconds(1.1);
    chat->OnPhoneMessageEndEvent();
    chat->OnPhoneMessageEndEvent();
    EXPECT_EQ(chat->CurrentStep(), 1);
    EXPECT_EQ(Events("StartExternal"), 2);
}

TEST_F(PhoneChat, RightToLeftTextIsReorderedAndLengthsCountUtf16Units) {
    Terms("Key,English,Hebrew\ntestid98_0_0,Hi,היי\ntestid97_0_0,Hi 😀,שלום עולם\n", "Hebrew");
    PhoneGameHandler* chat = Build(Value::parse(R"([{"OptionFullStrings": [""]}])"));
    w.StepSeconds(1.1);
    chat->SpawnMessage(0);
    w.Step();
    const std::string shown = TextOf(Messages()[0]);
    // Compared with the output of the same reordering function; the next check makes sure that the
    // function changed the text at all.
    EXPECT_EQ(shown, FixRightToLeft("שלום עולם", 0, true));
    EXPECT_NE(shown, "שלום עולם");
    // Four letters, a space and four letters make 9 units, so 1.44 s. Counting UTF-8 bytes would
    // give 17.
    EXPECT_FLOAT_EQ(chat->GetAnswerTime(), 9 * 0.16f);

    w.TheWorld.Get<Localization>().SetCurrentLanguage("English");
    // InitGame() takes the chat back to step 0, so the same option now posts the English text of
    // testid97_0_0.
    chat->InitGame();
    chat->SpawnMessage(0);
    // The smiley is two UTF-16 units.
    EXPECT_FLOAT_EQ(chat->GetAnswerTime(), 5 * 0.16f);
}

// Two faults in one setup, both reported while the chat goes on: the empty step 0 is passed over
// for step 1, and without a machine the event is logged as an error but the options are still
// offered.
TEST_F(PhoneChat, AStepWithoutOptionsIsSkippedAndAMissingMachineIsReported) {
    Terms(TwoStepTerms);
    PhoneGameHandler* chat =
        Build(Value::parse(R"([{"OptionFullStrings": []}, {"OptionFullStrings": [""]}])"), false);
    w.StepSeconds(1.1);
    EXPECT_TRUE(w.Log.HasContaining(LogLevel::Warning, "DialogueSteps[0] offers no options"));
    EXPECT_TRUE(
        w.Log.HasContaining(LogLevel::Error, "no StateMachine on the same object; \"StartExternal\""));
    EXPECT_EQ(chat->CurrentStep(), 1);
    EXPECT_TRUE(chat->OptionsOffered());
    EXPECT_TRUE(bubble[0]->GetObject().ActiveSelf());
}

} // namespace
} // namespace pw::test
