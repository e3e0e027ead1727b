/*
 * Runs the explore command on demo chapters and judges it by its exit code, the report.json it
 * writes and, in the first test, the screenshots and HTML page. Two tests need a fault to find:
 * they copy the content, turn the chapter's script into JSON, edit that and write it back as the
 * scene, then expect exit code 1 and the matching problem in the report. The other two play the
 * source tree's content unchanged and expect no error. Each works in a fresh folder with a name of
 * its own, and the report goes beside any copied content.
 */
#include "e2e/Command.h"

#include "platform/core/Reflection.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>

namespace pw::e2e {
namespace {

namespace fs = std::filesystem;

// With exceptions turned off, a missing or malformed file gives a discarded value instead of
// throwing. That is why the tests assert is_object before they look inside, and print the
// command's output if it fails.
Value ReadJson(const fs::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return Value::parse(text.str(), nullptr, false);
}

// A chapter of the copied content as the scene data it becomes, which the caller changes and writes
// back as the scene file the game plays in its place.
Value ChapterData(const fs::path& content, const std::string& name) {
    const fs::path script = content / "scenes" / (name + ".comic");
    // The conversion runs against the copied content and prints the scene to standard output,
    // which is parsed below; text that is not JSON gives a discarded value.
    CommandRun run = RunPanelworks({"script", "--to-json", script.string(), "--content", content.string()},
                                   content.parent_path());
    EXPECT_EQ(run.ExitCode, 0) << run.Err;
    // The script goes only after the command has read it. From here the chapter has no scene file
    // until the caller writes the JSON one.
    fs::remove(script);
    return Value::parse(run.Out, nullptr, false);
}

// The demo's first chapter, with a fault planted in the state its first branch enters at step 6.
fs::path PlantedContent() {
    // Everything below changes this copy, never the source tree.
    fs::path dir = FreshFolder("explore") / "content";
    fs::copy(std::string(PW_SOURCE_DIR) + "/content", dir, fs::copy_options::recursive);
    const fs::path scene = dir / "scenes/Chapter1.json";
    Value data = ChapterData(dir, "Chapter1");
    bool planted = false;
    for (Value& object : data["objects"]) {
        if (!object.contains("components")) {
            continue; // reading a missing list would write an empty one into the scene
        }
        // The loops hold references, so the push below changes data itself; copies would leave the
        // written scene without the fault.
        for (Value& component : object["components"]) {
            if (component.value("type", "") != "StateMachine") {
                continue;
            }
            for (Value& state : component["States"]) {
                if (state.value("Name", "") == "Computer") {
                    // The chapter has no DraggableShaker for this call to reach, so entering the
                    // state logs the error that the test looks for.
                    state["Actions"].push_back({{"type", "CallOperationAction"},
                                                {"Type", "DraggableShaker"},
                                                {"Method", "ApplyShake"},
                                                {"Args", Value::array()}});
                    planted = true;
                }
            }
        }
    }
    // If the state were renamed in the demo, nothing would be planted. This says so here, rather
    // than leaving only a puzzling failure of the explore run.
    EXPECT_TRUE(planted);
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // command reads it.
    std::ofstream(scene) << data.dump(1);
    return dir;
}

TEST(Explore, VisitsEveryStepAndBranchAndReportsAPlantedErrorWithItsSceneAndStep) {
    fs::path content = PlantedContent();
    fs::path out = content.parent_path() / "report";
    CommandRun run = RunPanelworks({"explore", "--content", content.string(), "--out", out.string(),
                                    "--scene", "Chapter1", "--language", "French"},
                                   content.parent_path());
    EXPECT_EQ(run.ExitCode, 1) << run.Out << run.Err; // an error was logged
    Value report = ReadJson(out / "report.json");
    ASSERT_TRUE(report.is_object()) << run.Out;
    const Value& runs = report["runs"];
    // The chapter has one choice with two answers, and a run takes one of them, so covering both
    // needs two runs.
    ASSERT_EQ(runs.size(), 2u) << "one run per branch of the choice";

    // Steps and choices are gathered over both runs, because a step that belongs to one branch is
    // visited in only one of them.
    std::set<int> visited;
    std::set<std::string> choices;
    // Stays -1 if no run reports the planted error, which the check against step 6 then catches.
    int plantedAt = -1;
    for (const Value& r : runs) {
        EXPECT_EQ(r["scene"], "Chapter1");
        EXPECT_EQ(r["language"], "French");
        EXPECT_EQ(r["ending"], "left the scene") << r.dump();
        for (int step : r["visited"]) {
            visited.insert(step);
        }
        for (const Value& c : r["choices"]) {
            choices.insert(c.get<std::string>());
        }
        for (const Value& s : r["screenshots"]) {
            EXPECT_TRUE(fs::exists(out / s["file"].get<std::string>())) << s.dump();
        }
        for (const Value& p : r["problems"]) {
            if (p["level"] == "error" && p["text"].get<std::string>().find(
                                             "no DraggableShaker to call ApplyShake") != std::string::npos) {
                plantedAt = p["step"];
                // Ties the error to the branch that enters the changed state: the run that reports
                // it must have opened, not returned.
                EXPECT_EQ(r["choices"][0], "Bubbles/Panel2Bubbles/Choices/ChoiceOpen");
            } else {
                ADD_FAILURE() << "unexpected problem: " << p.dump();
            }
        }
    }
    // Steps count from 0, so a stepCount of 10 would ask for steps 0 to 9.
    for (int step = 0; step < runs[0]["stepCount"].get<int>(); ++step) {
        EXPECT_TRUE(visited.contains(step)) << "step " << step << " was never visited";
    }
    EXPECT_EQ(choices, (std::set<std::string>{"Bubbles/Panel2Bubbles/Choices/ChoiceOpen",
                                              "Bubbles/Panel2Bubbles/Choices/ChoiceReturn"}));
    EXPECT_EQ(plantedAt, 6);

    std::ifstream html(out / "index.html");
    std::stringstream page;
    page << html.rdbuf();
    // The page for people must carry the same finding as the JSON, with its step, and at least one
    // picture.
    EXPECT_NE(page.str().find("step 6: error: "), std::string::npos);
    EXPECT_NE(page.str().find("<img src=\""), std::string::npos);
}

// The story chapters of the demo (the mini-game chapters have their own playthroughs).
TEST(Explore, TheDemoStoryChaptersPlayThroughWithoutAnError) {
    fs::path out = FreshFolder("explore_demo") / "report";
    CommandRun run =
        RunPanelworks({"explore", "--content", std::string(PW_SOURCE_DIR) + "/content", "--out", out.string(),
                       "--scene", "Chapter1", "--scene", "Chapter2", "--scene", "Chapter2b"},
                      out.parent_path());
    EXPECT_EQ(run.ExitCode, 0) << run.Out;
    Value report = ReadJson(out / "report.json");
    ASSERT_TRUE(report.is_object()) << run.Out;
    // Keys such as "Chapter1 French". A chapter with a choice has several runs per language, which
    // fall together into one key.
    std::set<std::string> played;
    for (const Value& r : report["runs"]) {
        played.insert(r["scene"].get<std::string>() + " " + r["language"].get<std::string>());
        for (const Value& p : r["problems"]) {
            // Only problems of level "error" fail the test; others may appear in the report.
            EXPECT_NE(p["level"], "error") << r["scene"] << " " << r["language"] << ": " << p.dump();
        }
    }
    for (const char* scene : {"Chapter1", "Chapter2", "Chapter2b"}) {
        for (const char* language : {"English", "French"}) {
            EXPECT_TRUE(played.contains(std::string(scene) + " " + language)) << scene << " " << language;
        }
    }
}

// Chapter 5 saves the player's drawing in the data folder: each run has one of its own.
TEST(Explore, EachRunHasADataFolderForWhatTheGameSaves) {
    fs::path out = FreshFolder("explore_data") / "report";
    CommandRun run = RunPanelworks({"explore", "--content", std::string(PW_SOURCE_DIR) + "/content", "--out",
                                    out.string(), "--scene", "Chapter5", "--language", "English"},
                                   out.parent_path());
    EXPECT_EQ(run.ExitCode, 0) << run.Out << run.Err;
    Value report = ReadJson(out / "report.json");
    ASSERT_TRUE(report.is_object()) << run.Out;
    // With no runs the loop below would check nothing and pass.
    ASSERT_FALSE(report["runs"].empty());
    for (const Value& r : report["runs"]) {
        for (const Value& p : r["problems"]) {
            EXPECT_NE(p["level"], "error") << p.dump();
        }
    }
}

// Chapter 1 without its step undo: the step back from the buzzer shows the buzzer still.
TEST(Explore, ReportsABackStepThatChangesNothingOnScreen) {
    fs::path dir = FreshFolder("explore_back") / "content";
    fs::copy(std::string(PW_SOURCE_DIR) + "/content", dir, fs::copy_options::recursive);
    const fs::path scene = dir / "scenes/Chapter1.json";
    Value data = ChapterData(dir, "Chapter1");
    int removed = 0;
    for (Value& object : data["objects"]) {
        if (object.contains("components")) {
            Value& components = object["components"];
            // Goes from the last component to the first, so an erase shifts only those already
            // looked at. With three components and a match at 1, the old 2 moves to 1 and the loop
            // goes on to 0. The test i-- > 0 also stops the unsigned index before it can wrap, and
            // an empty list is skipped.
            for (std::size_t i = components.size(); i-- > 0;) {
                if (components[i].value("type", "") == "StepUndo") {
                    components.erase(i);
                    ++removed;
                }
            }
        }
    }
    // Exactly one must go: with none removed, the chapter would still undo its steps and the run
    // would have nothing to report.
    ASSERT_EQ(removed, 1);
    std::ofstream(scene) << data.dump(1);
    fs::path out = dir.parent_path() / "report";
    CommandRun run = RunPanelworks({"explore", "--content", dir.string(), "--out", out.string(), "--scene",
                                    "Chapter1", "--language", "English"},
                                   dir.parent_path());
    // A step back that changes nothing is enough to make the command fail, as a logged error is.
    EXPECT_EQ(run.ExitCode, 1) << run.Out << run.Err;
    Value report = ReadJson(out / "report.json");
    ASSERT_TRUE(report.is_object()) << run.Out;
    // The texts of all runs are put together, as it is enough that one run reports the step back.
    // Other problems are not checked here, and the whole report is printed if the expected one is
    // absent.
    std::set<std::string> problems;
    for (const Value& r : report["runs"]) {
        for (const Value& p : r["problems"]) {
            problems.insert(p["text"].get<std::string>());
        }
    }
    EXPECT_TRUE(
        problems.contains("explore: Chapter1 (English): a step back from 3 to 2 changes nothing on screen"))
        << report.dump(1);
}

} // namespace
} // namespace pw::e2e
