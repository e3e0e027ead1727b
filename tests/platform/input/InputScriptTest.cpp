// The input script driving pointer, touches, keys and the named button frame by frame.
#include "platform/input/Input.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace pw {
namespace {

// Frame by frame: D = went down, H = held, U = released, . = none of them.
std::string Trace(test::TestWorld& t, int frames, const std::function<char(Input&)>& read) {
    // The step comes before the reading, so the first letter belongs to the frame just run. A
    // second call on the same world goes on from where the first stopped and does not start again
    // at frame 1.
    std::string out;
    for (int i = 0; i < frames; ++i) {
        t.Step();
        out += read(t.TheWorld.Get<Input>());
    }
    return out;
}

char Button(Input& in) {
    // Down and up are asked before held, so a frame in which held is true as well still gets the
    // letter of the change.
    return in.ButtonDown() ? 'D' : in.ButtonUp() ? 'U' : in.ButtonHeld() ? 'H' : '.';
}

struct ScriptCase {
    const char* Script;
    const char* Expected; // one letter per frame of 1/60 s, from frame 1 (game time 1/60)
};

class ScriptButtons : public ::testing::TestWithParam<ScriptCase> {};

TEST_P(ScriptButtons, ThePrimaryButtonIsPressedHeldAndReleasedInTheRightFrames) {
    test::TestWorld t;
    ASSERT_TRUE(t.TheWorld.Get<Input>().LoadScriptText(GetParam().Script, "case.txt"));
    EXPECT_EQ(Trace(t, 8, Button), GetParam().Expected);
}

// An action plays in the first frame whose game time has reached it. 0.05 is 3/60, so frame 3, and
// 0.1 is 6/60, so frame 6. 0.04 lies between 2/60 and 3/60 and waits for frame 3. A tap goes up
// one frame after it went down, a drag goes up when its duration is over (0.05 + 0.05), and
// touches drive the primary button too.
INSTANTIATE_TEST_SUITE_P(
    Actions, ScriptButtons,
    ::testing::Values(ScriptCase{"0.05 down 10 10\n0.1 up 10 10", "..DHHU.."}, // frames 3 and 6
                      ScriptCase{"0.04 tap 10 10", "..DU...."},                // 0.04 is reached in frame 3
                      ScriptCase{"0.05 drag 0 0 100 0 0.05", "..DHHU.."},
                      ScriptCase{"# nothing yet\n\n0.0 touches 2 5 5", "DU......"}));

TEST(InputScript, KeysAndTheMainActionFollowTheScript) {
    test::TestWorld t;
    Input& in = t.TheWorld.Get<Input>();
    ASSERT_TRUE(in.LoadScriptText("0.02 key Space\n0.05 keydown escape\n0.08 keyup Escape", "keys.txt"));
    // The name is captured as a pointer, which is fine for the literals passed here. Key names
    // match whatever their case: the script says Space and the test asks for space.
    auto key = [](const char* name) {
        return [name](Input& i) {
            return i.KeyDown(name) ? 'D' : i.KeyUp(name) ? 'U' : i.KeyHeld(name) ? 'H' : '.';
        };
    };
    EXPECT_EQ(Trace(t, 3, key("space")), ".DU");
    // Trace has already moved the first world on to frame 3, so the next key is followed from
    // frame 1 in a new world with the same script.
    test::TestWorld t2;
    t2.TheWorld.Get<Input>().LoadScriptText("0.02 key Space\n0.05 keydown escape\n0.08 keyup Escape",
                                            "keys.txt");
    EXPECT_EQ(Trace(t2, 6, key("Escape")), "..DHU."); // 0.05 and 0.08 are reached in frames 3 and 5
    test::TestWorld t3;
    t3.TheWorld.Get<Input>().LoadScriptText("0.02 key Space\n0.06 tap 1 1\n0.1 paddown a\n0.13 padup a",
                                            "main.txt");
    // Three sources set off the same named button: the Space key at 0.02, a pointer press at 0.06
    // and the pad's A at 0.1.
    EXPECT_EQ(Trace(t3, 9, [](Input& i) { return i.NamedButtonDown("MainAction") ? 'D' : '.'; }),
              ".D.D.D..."); // frames 2, 4 and 6 (a gamepad's A)
    test::TestWorld t4;
    t4.TheWorld.Get<Input>().LoadScriptText("0.02 paddown a\n0.07 padup a", "held.txt");
    // 0.02 is reached in frame 2. 0.07 is just past 4/60 (0.0667), so the release comes in frame
    // 5.
    EXPECT_EQ(Trace(t4, 5,
                    [](Input& i) {
                        return i.NamedButtonDown("MainAction")   ? 'D'
                               : i.NamedButtonUp("MainAction")   ? 'U'
                               : i.NamedButtonHeld("MainAction") ? 'H'
                                                                 : '.';
                    }),
              ".DHHU"); // held, as games that act while it is held (the swim) need
}

TEST(InputScript, ADragMovesThePointerAcrossItsDuration) {
    test::TestWorld t;
    Input& in = t.TheWorld.Get<Input>();
    in.LoadScriptText("0.0 drag 100 300 500 300 0.5", "drag.txt");
    t.Step(16); // the position follows the script's clock: game time 16/60 s of 0.5 s
    // The drag covers 400 pixels in 0.5 s, so after 16/60 s the pointer is at 100 + 213.33 =
    // 313.33.
    EXPECT_NEAR(in.PointerPosition().x, 100.0f + 400.0f * (16.0f / 60.0f) / 0.5f, 1e-2f);
    EXPECT_TRUE(in.ButtonHeld());
    // A scripted drag shows up as a single touch as well as a held button.
    ASSERT_EQ(in.TouchCount(), 1);
    EXPECT_EQ(in.Touches()[0].Phase, TouchPhase::Moved);
    // Delta is the movement of one frame, not of the whole drag: 0.5 s is 30 frames, so 400 / 30 =
    // 13.33 pixels.
    EXPECT_NEAR(in.Touches()[0].Delta.x, 400.0f / 30.0f, 1e-2f);
    // This ends at frame 36, or 0.6 s, past the end of the drag, so the pointer must have stopped
    // exactly at the end point and not run beyond it.
    t.Step(20);
    EXPECT_EQ(in.PointerPosition(), Vec2(500.0f, 300.0f));
    EXPECT_FALSE(in.ButtonHeld());
    EXPECT_TRUE(in.ScriptFinished());
}

TEST(InputScript, TouchesBeginAndEndTheNextFrame) {
    test::TestWorld t;
    Input& in = t.TheWorld.Get<Input>();
    in.LoadScriptText("0.0 touches 3 640 360", "touch.txt");
    t.Step();
    ASSERT_EQ(in.TouchCount(), 3);
    for (const Touch& touch : in.Touches()) {
        EXPECT_EQ(touch.Phase, TouchPhase::Began);
        EXPECT_EQ(touch.Position, Vec2(640.0f, 360.0f));
    }
    t.Step();
    // An ended touch is still listed for the frame in which it ends, so that readers can see the
    // Ended phase. It leaves the list one frame later.
    ASSERT_EQ(in.TouchCount(), 3);
    EXPECT_EQ(in.Touches()[2].Phase, TouchPhase::Ended);
    t.Step();
    EXPECT_EQ(in.TouchCount(), 0);
}

TEST(InputScript, ABadLineIsReportedWithFileAndLineAndTheRestPlays) {
    test::TestWorld t;
    Input& in = t.TheWorld.Get<Input>();
    // False means that some line was bad, not that nothing was loaded: the good first and last
    // lines are still queued.
    EXPECT_FALSE(
        in.LoadScriptText("0.0 down 5 5\n0.1 jump\nsoon up 5 5\n0.02 move 7\n0.03 up 9 9", "bad.txt"));
    EXPECT_TRUE(t.Log.Has(LogLevel::Error, "bad.txt:2: unknown action 'jump': 0.1 jump"));
    EXPECT_TRUE(t.Log.Has(LogLevel::Error, "bad.txt:3: expected a time in seconds first: soon up 5 5"));
    EXPECT_TRUE(t.Log.Has(LogLevel::Error, "bad.txt:4: 'move' takes 2 numbers: 0.02 move 7"));
    // The press at 0.0 comes in frame 1 and the release at 0.03 in frame 2, which is 0.0333 s.
    EXPECT_EQ(Trace(t, 3, Button), "DU.");
    EXPECT_EQ(in.PointerPosition(), Vec2(9.0f, 9.0f));
}

// A script of ten million lines once took 3.6 GB: each action is now a few dozen bytes, with its
// name (a key, a button, a file) held once for the whole script.
TEST(InputScript, AnActionIsHeldInAFewDozenBytesAndANameOnceForTheScript) {
    EXPECT_LE(sizeof(ScriptAction), 40u);
    std::string text;
    for (int i = 0; i < 1000; ++i) {
        // Even lines name a key with a space in it and odd lines name a file, so 1000 actions
        // share only two names.
        text += std::to_string(i * 0.01) + (i % 2 == 0 ? " key Left Shift\n" : " screenshot shot.png\n");
    }
    std::vector<ScriptAction> actions;
    std::vector<std::string> names;
    // Parse fills the two lists directly, with no Input needed to hold the result.
    ASSERT_TRUE(InputScript::Parse(text, "names.txt", actions, names));
    ASSERT_EQ(actions.size(), 1000u);
    // Names are listed in the order of their first use, and an action's Name is an index into this
    // list.
    EXPECT_EQ(names, (std::vector<std::string>{"Left Shift", "shot.png"}));
    EXPECT_EQ(names[actions[0].Name], "Left Shift");
    EXPECT_EQ(names[actions[1].Name], "shot.png");
    EXPECT_EQ(actions[1].Kind, ScriptKind::Screenshot);
    EXPECT_EQ(actions[999].Line, 1000u);
}

// Past its bounds a script is refused whole, before it is parsed, with what the bounds are.
TEST(InputScript, AScriptOverItsBoundsIsRefusedWithAClearError) {
    struct Case {
        std::string Text;
        std::string Message;
    };
    const std::string bounds = std::to_string(InputScript::MaxBytes) + " bytes";
    // The tap line in each text is valid by itself, so only the bounds can cause the refusal. The
    // first text has MaxLines empty lines and then the tap, which makes 1000001; the newline at
    // its end does not count as one more line. In the second, the tap line and its newline are 12
    // bytes, hence MaxBytes + 12.
    const Case cases[] = {
        {std::string(InputScript::MaxLines, '\n') + "0.1 tap 5 5\n",
         "long.txt: the input script has 1000001 lines; a script is at most 1000000 lines and " + bounds},
        {"0.1 tap 5 5\n" + std::string(InputScript::MaxBytes, ' '),
         "long.txt: the input script is " + std::to_string(InputScript::MaxBytes + 12) +
             " bytes; a script is at most " + bounds + " and 1000000 lines"},
    };
    for (const Case& c : cases) {
        test::TestWorld t;
        Input& in = t.TheWorld.Get<Input>();
        EXPECT_FALSE(in.LoadScriptText(c.Text, "long.txt"));
        EXPECT_TRUE(t.Log.Has(LogLevel::Error, c.Message)) << c.Message;
        EXPECT_TRUE(in.ScriptFinished()) << "nothing of it plays";
    }
    // At the bound itself a script is read and played.
    test::TestWorld t;
    Input& in = t.TheWorld.Get<Input>();
    ASSERT_TRUE(
        in.LoadScriptText("0.0 tap 5 5\n" + std::string(InputScript::MaxLines - 2, '\n'), "full.txt"));
    EXPECT_EQ(Trace(t, 2, Button), "DU");

    // A file over the size bound is refused before it is read.
    std::string big = test::MakeTempDir() + "/big.txt";
    test::WriteFile(big, "0.0 tap 5 5\n");
    // Growing the file on disk gives it the size wanted without building a text of that length
    // here. The one line written before it is valid, so the size is the only reason to refuse.
    std::filesystem::resize_file(big, InputScript::MaxBytes + 1);
    EXPECT_FALSE(in.LoadScript(big));
    EXPECT_TRUE(t.Log.Has(LogLevel::Error,
                          big + ": the input script is " + std::to_string(InputScript::MaxBytes + 1) +
                              " bytes; a script is at most " + std::to_string(InputScript::MaxBytes) +
                              " bytes and 1000000 lines"));
}

TEST(InputScript, AMissingFileIsReported) {
    test::TestWorld t;
    EXPECT_FALSE(t.TheWorld.Get<Input>().LoadScript("/nonexistent/script.txt"));
    EXPECT_TRUE(t.Log.Has(LogLevel::Error, "Input: cannot read the input script /nonexistent/script.txt"));
}

TEST(InputScript, ScreenshotsAndQuitHappenAtTheirTimes) {
    test::TestWorld t;
    Input& in = t.TheWorld.Get<Input>();
    std::vector<std::pair<std::string, std::int64_t>> shots;
    // The handler notes the frame along with the name, so the test can check when the screenshot
    // was asked for and not only that it was.
    in.OnScreenshot = [&](const std::string& name) {
        shots.emplace_back(name, t.TheWorld.GetTime().FrameCount);
    };
    std::string dir = test::MakeTempDir();
    test::WriteFile(dir + "/play.txt", "0.05 screenshot title\n0.1 quit\n");
    ASSERT_TRUE(in.LoadScript(dir + "/play.txt"));
    t.Step(20);
    ASSERT_EQ(shots.size(), 1u);
    // 0.05 s is frame 3, and the name arrives as the script wrote it, with no folder or extension
    // added.
    EXPECT_EQ(shots[0], std::make_pair(std::string("title"), std::int64_t{3}));
    EXPECT_TRUE(t.TheWorld.QuitRequested());
    // The quit at 0.1 s falls in frame 6, so the other 14 of the 20 frames asked for do not run.
    EXPECT_EQ(t.TheWorld.GetTime().FrameCount, 6); // RunFrames stops once quit is asked for
    EXPECT_TRUE(in.ScriptFinished());
}

TEST(InputScript, RefusesTimesAndNumbersThatAreNotFiniteAndPathsOutOfTheScreenshotFolder) {
    struct Case {
        const char* Line;
        const char* Message;
    };
    // The first three lines fail on their time, the others on what follows the action. NaN needs a
    // check of its own, because every ordered comparison with it is false and a plain range test
    // can let it through. Unlike a key name, a gamepad button name is a single word, so "a b" is
    // refused.
    const Case cases[] = {
        {"nan tap 1 1", "s.txt:1: expected a time in seconds first: nan tap 1 1"},
        {"inf quit", "s.txt:1: expected a time in seconds first: inf quit"},
        {"-1 quit", "s.txt:1: expected a time in seconds first: -1 quit"},
        {"0.1 tap nan 1", "s.txt:1: bad number: 0.1 tap nan 1"},
        {"0.1 drag 0 0 1 1 inf", "s.txt:1: bad number: 0.1 drag 0 0 1 1 inf"},
        {"0.1 touches 100000000 5 5", "s.txt:1: 'touches' takes 1 to 10 touches: 0.1 touches 100000000 5 5"},
        {"0.1 screenshot ../x",
         "s.txt:1: a screenshot name is a file name without folders: 0.1 screenshot ../x"},
        {"0.1 screenshot a/b",
         "s.txt:1: a screenshot name is a file name without folders: 0.1 screenshot a/b"},
        {"0.1 pad z", "s.txt:1: unknown gamepad button 'z': 0.1 pad z"},
        {"0.1 paddown a b", "s.txt:1: 'paddown' takes one name: 0.1 paddown a b"},
        {"0.1 stick 1.5 0", "s.txt:1: 'stick' takes two axes from -1 to 1: 0.1 stick 1.5 0"},
    };
    // Each line gets a new world, so an error logged for one case cannot satisfy the check of
    // another.
    for (const Case& c : cases) {
        test::TestWorld t;
        Input& in = t.TheWorld.Get<Input>();
        EXPECT_FALSE(in.LoadScriptText(c.Line, "s.txt")) << c.Line;
        EXPECT_TRUE(t.Log.Has(LogLevel::Error, c.Message)) << c.Line;
        EXPECT_TRUE(in.ScriptFinished()) << c.Line; // nothing was queued, so nothing waits
    }
}

TEST(InputScript, GamepadButtonsAndTheStickFollowTheScript) {
    test::TestWorld t;
    Input& in = t.TheWorld.Get<Input>();
    // The stick lines stand after the later button lines on purpose of time, not of position: the
    // 0.02 stick move still plays in frame 2, so actions follow their times and not the order of
    // the lines.
    ASSERT_TRUE(in.LoadScriptText("0.02 pad A\n0.05 paddown dpright\n0.08 padup dpright\n"
                                  "0.02 stick 0.1 -1\n0.05 stick 0.6 0",
                                  "pad.txt"));
    std::string a, right;
    std::vector<Vec2> sticks;
    for (int i = 0; i < 6; ++i) {
        t.Step();
        a += in.PadDown("a") ? 'D' : in.PadUp("a") ? 'U' : in.PadHeld("a") ? 'H' : '.';
        right += in.NamedButtonDown("StepForward") ? 'D'
                 : in.PadUp("DPRight")             ? 'U'
                 : in.PadHeld("dpright")           ? 'H'
                                                   : '.';
        sticks.push_back(in.Stick());
    }
    EXPECT_EQ(a, ".DU...");
    EXPECT_EQ(right, "..DHU."); // a pad's right is a step forward
    // Inside the dead zone an axis rests at 0; past it the rest is rescaled up to 1.
    EXPECT_EQ(sticks[1], Vec2(0.0f, -1.0f));
    // An axis at 0.6 reads as 0.5, which fits a dead zone of 0.2: (0.6 - 0.2) / (1 - 0.2) = 0.5.
    // The 0.1 on x one frame earlier is inside it and reads as 0.
    EXPECT_NEAR(sticks[2].x, 0.5f, 1e-5f);
    EXPECT_EQ(sticks[2].y, 0.0f);
}

TEST(InputScript, KeyNamesMayHoldSpacesAndATakenKeyIsNoLongerDown) {
    test::TestWorld t;
    Input& in = t.TheWorld.Get<Input>();
    // The whole rest of the line is the key's name, so Left Shift and Left are two keys that can
    // be down together.
    ASSERT_TRUE(in.LoadScriptText("0.0 keydown Left Shift\n0.0 key Left\n0.05 key Left", "keys.txt"));
    t.Step();
    EXPECT_TRUE(in.KeyHeld("left shift"));
    EXPECT_TRUE(in.NamedButtonDown("StepBack"));
    // Taking a key also takes the press from the named button it drives, so whoever asks later in
    // this frame sees neither.
    in.TakeKey("Left");
    EXPECT_FALSE(in.NamedButtonDown("StepBack"));
    EXPECT_FALSE(in.KeyDown("Left"));
    EXPECT_TRUE(in.KeyHeld("Left")); // taken for this frame only; it is still held
    t.Step(2);                       // frame 3: the second press
    EXPECT_TRUE(in.NamedButtonDown("StepBack"));
}

TEST(InputScript, AByteOrderMarkBeforeTheFirstLineIsSkipped) {
    test::TestWorld t;
    Input& in = t.TheWorld.Get<Input>();
    // The literal is split because a hex escape runs on for as long as hex digits follow: without
    // the break, the 0 of the time would be read as part of \xBF.
    EXPECT_TRUE(in.LoadScriptText("\xEF\xBB\xBF"
                                  "0.0 tap 4 4\n",
                                  "bom.txt"));
    EXPECT_EQ(Trace(t, 2, Button), "DU");
}

} // namespace
} // namespace pw
