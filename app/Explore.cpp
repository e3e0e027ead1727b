#include "app/Explore.h"

#include "game/flow/SceneData.h"
#include "platform/comic/StepSequencer.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/fsm/StateMachine.h"
#include "platform/input/Input.h"
#include "platform/loc/Localization.h"
#include "platform/render/Renderer.h"
#include "platform/render/Texture.h"
#include "platform/sound/SoundEngine.h"
#include "platform/uikit/UIKitButton.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>

namespace pw::app {

namespace fs = std::filesystem;

namespace {

struct Shot {
    std::string File; // relative to the report folder
    int Step = 0;
    // "step", or "back" if the picture was taken after turning back; it also forms part of the
    // file name and the caption.
    std::string What;
};

// Level is "error" or "warning". The same words are class names in the report's style sheet and
// are compared when errors are counted, so they must stay in step.
struct Logged {
    std::string Level;
    std::string Text;
    int Step = 0;
};

// Explore sets the scene, the language and the plan before the bot starts; the bot fills in the
// rest as it plays.
struct Run {
    std::string Scene;
    std::string Language;
    // Which option to take at each choice, in order (the first after the plan's end), and how
    // many options each choice met offered.
    std::vector<int> Plan;
    // Grows together with Choices. Entries past the plan's size belong to choices where the first
    // option was taken by default, and Explore branches from exactly those.
    std::vector<int> Offered;
    int StepCount = 0;
    // A set, so coming back to a step does not count it twice in the report.
    std::set<int> Visited;
    std::vector<std::string> Choices;
    std::vector<std::string> Assists;
    std::vector<Shot> Shots;
    std::vector<Logged> Problems;
    // Empty while the run is going. The bot's loop tests this, so setting a reason is also what
    // ends the loop.
    std::string Ending;
};

// Fits text for HTML content and for attributes in double quotes. The source is read in one pass,
// so the ampersand of an entity just added is not escaped a second time.
std::string Escape(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '&':
            out += "&amp;";
            break;
        case '"':
            out += "&quot;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

// The share of the screen that looks different between two frames of one size (1 when they
// cannot be compared), judged on 16-pixel blocks by their mean colour, so that outlines
// redrawn a pixel aside by the sketch look count for nothing while a bubble shown or hidden, a
// prop moved or a panel turned counts in full.
double ChangedShare(const Texture* before, const Texture* after) {
    if (before == nullptr || after == nullptr || before->Width() != after->Width() ||
        before->Height() != after->Height() || before->Pixels().size() != after->Pixels().size()) {
        return 1.0;
    }
    constexpr int block = 16;
    const int w = before->Width();
    const int h = before->Height();
    const std::vector<std::uint8_t>& a = before->Pixels();
    const std::vector<std::uint8_t>& b = after->Pixels();
    int blocks = 0;
    int changed = 0;
    for (int by = 0; by + block <= h; by += block) {
        for (int bx = 0; bx + block <= w; bx += block) {
            long sum[3] = {0, 0, 0};
            for (int y = by; y < by + block; ++y) {
                for (int x = bx; x < bx + block; ++x) {
                    const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(w) +
                                           static_cast<std::size_t>(x)) *
                                          4;
                    for (std::size_t k = 0; k < 3; ++k) {
                        sum[k] += static_cast<long>(a[i + k]) - static_cast<long>(b[i + k]);
                    }
                }
            }
            long most = 0;
            for (long v : sum) {
                most = std::max(most, std::labs(v));
            }
            ++blocks;
            changed += most > 10L * block * block ? 1 : 0;
        }
    }
    return blocks > 0 ? static_cast<double>(changed) / blocks : 1.0;
}

// The fixed frame time and the shared seed make runs repeatable, which replaying a plan relies on:
// the same picks should lead to the same later choices. The data folder is the part that differs
// between runs.
WorldOptions RunOptions(const ExploreOptions& options, const fs::path& data) {
    WorldOptions wo;
    wo.ContentDir = options.Content;
    wo.FixedFrameTime = 1.0 / 60.0;
    wo.Headless = true;
    wo.Seed = options.Seed;
    wo.DataDir = data.string();
    return wo;
}

// The catalogue's gameplay scenes and main menu, and the languages of the terms.
bool ReadCatalogue(const ExploreOptions& options, std::vector<std::string>& scenes, std::string& menu,
                   std::vector<std::string>& languages) {
    // This World only reads the project and ends with the function, so the results are handed out
    // as plain strings. No scene is played in it, which is why the shared temporary folder serves
    // as its data folder.
    World world(RunOptions(options, fs::temp_directory_path()));
    world.LoadProject();
    for (const std::string& path : world.Assets().List("assets", ".json")) {
        // The cast gives null for assets of another type, and those are skipped. The first
        // catalogue found is used and the search stops there.
        auto catalogue = std::dynamic_pointer_cast<game::SceneData>(world.Assets().Load(path, nullptr));
        if (catalogue) {
            for (const game::SceneField& s : catalogue->GameplayScenes) {
                scenes.push_back(s.SceneName());
            }
            menu = catalogue->MainMenu.SceneName();
            break;
        }
    }
    languages = world.Get<Localization>().Languages();
    // Only a lack of scenes counts as failure. An empty list of languages is left for Explore to
    // deal with.
    return !scenes.empty();
}

// The events a machine's current state waits for, apart from its own end: those that arrive
// when the story reaches a step (sent by its step listeners) and the others.
void AwaitedEvents(StateMachine& machine, std::vector<std::string>& others,
                   std::vector<std::string>& arrivals) {
    // Without a known current state both lists stay as they were, and the caller sees a machine
    // that waits for nothing.
    const MachineState* state = machine.FindState(machine.CurrentState());
    if (state == nullptr) {
        return;
    }
    std::set<std::string> atSteps;
    WriteContext wc;
    for (const auto& action : state->Actions) {
        // Actions are recognised by having a field of this name, not by their type, so a new kind
        // of action with such a field is picked up without a change here.
        if (const FieldInfo* field = action->GetType().FindField("machineEvent")) {
            Value v = field->Write(*action, wc);
            if (v.is_string()) {
                atSteps.insert(v.get<std::string>());
            }
        }
    }
    // Example: a state has transitions on FINISHED, CLICKED and ARRIVED, and one of its actions
    // holds ARRIVED in machineEvent. Then CLICKED goes to others, ARRIVED to arrivals, and
    // FINISHED to neither.
    for (const MachineTransition& t : state->Transitions) {
        if (t.Event != "FINISHED") {
            (atSteps.contains(t.Event) ? arrivals : others).push_back(t.Event);
        }
    }
}

class Bot {
public:
    Bot(const ExploreOptions& options, const fs::path& out, Run& run)
        : _options(options), _out(out), _run(run) {}

    void Play(const std::string& menu) {
        std::string folder = _run.Scene + "_" + _run.Language;
        for (int option : _run.Plan) {
            folder += "_" + std::to_string(option);
        }
        fs::create_directories(_out / folder);
        // Each run keeps what the game saves (a drawing, progress) in a data folder of its own,
        // made here as the play command makes its own.
        const fs::path data = _out / "data" / folder;
        std::error_code made;
        fs::create_directories(data, made);
        if (made) {
            Log::Error("explore: cannot make the data folder " + data.string() + " (" + made.message() + ")");
        }
        World world(RunOptions(_options, data));
        world.LoadProject();
        int step = 0;
        Ref<StepSequencer> strip;
        // A line is put at the step the story is at when it is logged.
        int sink = Log::AddSink([&](LogLevel level, std::string_view text) {
            if (level == LogLevel::Error || level == LogLevel::Warning) {
                _run.Problems.push_back({level == LogLevel::Error ? "error" : "warning", std::string(text),
                                         strip ? strip->TargetStep : step});
            }
        });
        world.Settings().SetString("Language", _run.Language);
        Input& input = world.Get<Input>();
        input.SetScreenSize(_options.Width, _options.Height);
        Renderer& renderer = world.Get<Renderer>();
        const bool drawing = renderer.GetDisplay().OpenHeadless(_options.Width, _options.Height);
        renderer.DrawFrames = false; // only the screenshots are drawn
        SoundEngine& sound = world.Get<SoundEngine>();
        sound.OpenNullDevice();

        // As a returning player comes in: the main menu (with the managers it makes), then the
        // chapter, loaded as the chapter menu loads it.
        if (!menu.empty()) {
            world.Scenes().Load(menu);
            world.RunSeconds(1.0);
        }
        world.Scenes().Load(_run.Scene);
        world.RunFrames(2);
        world.Get<Localization>().SetCurrentLanguage(_run.Language);
        Scene* scene = world.Scenes().Find(_run.Scene);
        StepSequencer* sequencer = nullptr;
        for (StepSequencer* s : world.FindAll<StepSequencer>(true)) {
            if (scene != nullptr && s->GetObject().GetScene() == scene) {
                sequencer = s;
            }
        }
        if (sequencer == nullptr) {
            _run.Ending = "the scene has no step sequencer";
        }
        strip = Ref<StepSequencer>(sequencer);
        _run.StepCount = sequencer != nullptr ? sequencer->StepCount() : 0;

        const double settle = 1.5;  // seconds after a change before the bot looks again
        const double giveUp = 30.0; // seconds with nothing to do
        double lastChange = world.GetTime().GameTime;
        int lastStep = -1;
        std::set<int> backTried;
        std::set<std::string> shotsTaken;
        std::set<std::string> buttonsTried;
        bool stepWasBack = false;
        // The player's last step input, checked once the screen has settled after it.
        enum class Pending { None, Back, Forward };
        Pending pending = Pending::None;
        std::shared_ptr<Texture> beforeInput;
        // The screen at each step as the bot last left it going forward, and before its last back.
        std::map<int, std::shared_ptr<Texture>> atRest;
        std::shared_ptr<Texture> beforeBack;
        int cameBackTo = -1;
        int inputStep = 0;
        while (strip && _run.Ending.empty()) {
            world.RunSeconds(0.25);
            const double now = world.GetTime().GameTime;
            if (world.Scenes().Find(_run.Scene) == nullptr || !strip) {
                _run.Ending = "left the scene";
                break;
            }
            if (now > _options.Limit + 1.0) {
                _run.Ending = "time limit";
                Log::Warning("explore: " + _run.Scene + " (" + _run.Language + "): still playing after " +
                             std::to_string(static_cast<int>(_options.Limit)) + " s, at step " +
                             std::to_string(step));
                break;
            }
            step = strip->TargetStep;
            if (step != lastStep) {
                lastStep = step;
                lastChange = now;
                _run.Visited.insert(step);
            }
            if (now - lastChange < settle) {
                continue;
            }
            std::shared_ptr<Texture> frame;
            if (drawing) {
                renderer.DrawNow();
                frame = renderer.GetDisplay().ReadScreen();
            }
            if (pending == Pending::Back) {
                CheckBack(inputStep, step, atRest[step].get(), beforeInput.get(), frame.get());
                beforeBack = beforeInput;
                cameBackTo = step;
            } else if (pending == Pending::Forward) {
                if (cameBackTo == inputStep) {
                    CheckForward(inputStep, step, beforeInput.get(), beforeBack.get(), frame.get());
                }
                cameBackTo = -1;
            }
            pending = Pending::None;
            if (cameBackTo != step && frame) {
                atRest[step] = frame;
            }
            const std::string what = stepWasBack ? "back" : "step";
            const std::string key = what + std::to_string(step) + "_" + std::to_string(_run.Choices.size());
            if (frame && shotsTaken.insert(key).second) {
                char name[64];
                std::snprintf(name, sizeof name, "%03d_%s%02d.png", static_cast<int>(_run.Shots.size()),
                              what.c_str(), step);
                const std::string file = folder + "/" + name;
                frame->SavePng((_out / file).string());
                _run.Shots.push_back({file, step, what});
            }
            // What a player would do next: turn back once where the story allows, turn forward,
            // take an untried choice, or do what the story waits for.
            const bool cameBack = stepWasBack;
            stepWasBack = false;
            if (!cameBack && !strip->NavigationDisabled && step > 0 && !backTried.contains(step)) {
                backTried.insert(step);
                strip->OnKey("Left");
                stepWasBack = strip->TargetStep != step;
                if (stepWasBack) {
                    pending = Pending::Back;
                    beforeInput = frame;
                    inputStep = step;
                }
                lastChange = now;
                continue;
            }
            if (!strip->NavigationDisabled && step < strip->LastStep()) {
                strip->OnKey("Right");
                pending = Pending::Forward;
                beforeInput = frame;
                inputStep = step;
                lastChange = now;
                continue;
            }
            if (ClickChoice(world, scene, buttonsTried)) {
                lastChange = now;
                continue;
            }
            if (Assist(world, scene, *strip)) {
                lastChange = now;
                continue;
            }
            if (now - lastChange > giveUp) {
                _run.Ending = "stuck";
                Log::Warning("explore: " + _run.Scene + " (" + _run.Language + "): nothing to do at step " +
                             std::to_string(step) + " for " + std::to_string(static_cast<int>(giveUp)) +
                             " s");
            }
        }
        Log::RemoveSink(sink);
        world.NotifyQuit();
        sound.Close();
    }

private:
    // Differences below this share of the screen are the sketch's own movement.
    static constexpr double Unchanged = 0.01;

    void Problem(const std::string& text) {
        Log::Error("explore: " + _run.Scene + " (" + _run.Language + "): " + text);
    }

    // A step back shows the step before as it was: the screen after it looks more like that step
    // (as last left) than like the step it came from.
    void CheckBack(int from, int to, const Texture* before, const Texture* left, const Texture* now) {
        if (before == nullptr || now == nullptr || ChangedShare(before, left) < Unchanged) {
            return; // the two steps look alike: nothing to tell apart
        }
        if (ChangedShare(left, now) <= ChangedShare(before, now)) {
            Problem("a step back from " + std::to_string(from) + " to " + std::to_string(to) +
                    " changes nothing on screen");
        }
    }

    // The forward input after a step back moves the story on again: the screen after it looks
    // more like the step left by the back than like the step gone back to.
    void CheckForward(int from, int to, const Texture* backed, const Texture* left, const Texture* now) {
        if (left == nullptr || now == nullptr || ChangedShare(backed, left) < Unchanged) {
            return;
        }
        if (ChangedShare(backed, now) <= ChangedShare(left, now)) {
            Problem("a forward input at step " + std::to_string(from) + " (to " + std::to_string(to) +
                    ") moves nothing on screen");
        }
    }

    // The active, interactable buttons of the scene not pressed yet in this run are the options
    // of a choice; the run's plan says which one to take.
    bool ClickChoice(World& world, Scene* scene, std::set<std::string>& tried) {
        std::vector<UIKitButton*> options;
        for (UIKitButton* button : world.FindAll<UIKitButton>()) {
            Object& object = button->GetObject();
            // A button without calls would do nothing when pressed, so it is not an option.
            // Buttons are told apart by path, so one that is hidden and shown again still counts
            // as tried.
            if (object.GetScene() == scene && button->Interactable && !button->ClickAction.Calls.empty() &&
                !tried.contains(object.Path())) {
                options.push_back(button);
            }
        }
        if (options.empty()) {
            return false;
        }
        const std::size_t at = _run.Offered.size();
        // Past the end of the plan the first option is taken. The pick is held to the options on
        // offer: a planned 2 takes the third of three, but the second if only two are there.
        const int pick =
            at < _run.Plan.size() ? std::min(_run.Plan[at], static_cast<int>(options.size()) - 1) : 0;
        _run.Offered.push_back(static_cast<int>(options.size()));
        UIKitButton* button = options[static_cast<std::size_t>(pick)];
        // The path is read before the action is raised, because the action may unload the scene
        // and the button with it.
        tried.insert(button->GetObject().Path());
        _run.Choices.push_back(button->GetObject().Path());
        button->ClickAction.Raise();
        return true;
    }

    // Plays out what a machine of the scene waits for (a click, a drop, a mini-game's end): it
    // sends the machine the event the interaction would, or, when the machine waits for the story
    // to reach a step that the player may not turn to, moves the story on by one step.
    bool Assist(World& world, Scene* scene, StepSequencer& strip) {
        bool waitsForStep = false;
        for (StateMachine* machine : world.FindAll<StateMachine>()) {
            if (machine->GetObject().GetScene() != scene) {
                continue;
            }
            std::vector<std::string> others;
            std::vector<std::string> arrivals;
            AwaitedEvents(*machine, others, arrivals);
            // Sends one event to one machine and returns, so the world can react before the next
            // look decides what is still waiting.
            if (!others.empty()) {
                _run.Assists.push_back(machine->MachineName() + ": " + others.front());
                machine->SendEvent(others.front());
                return true;
            }
            // Only remembered for now: a machine later in the list may wait for an event that can
            // be sent, and that comes first.
            waitsForStep = waitsForStep || !arrivals.empty();
        }
        // Used only while turning is disabled; otherwise the bot turns forward with the key and
        // needs no help.
        if (waitsForStep && strip.NavigationDisabled && strip.TargetStep < strip.LastStep()) {
            _run.Assists.push_back("step " + std::to_string(strip.TargetStep + 1));
            strip.IncrementStep();
            return true;
        }
        return false;
    }

    const ExploreOptions& _options;
    fs::path _out;
    Run& _run;
};

// Builds both files in one pass over the runs: HTML is written as it goes, while the JSON is
// collected in memory and written at the end. The folder must already exist.
void WriteReport(const fs::path& out, const std::vector<Run>& runs) {
    Value json = {{"runs", Value::array()}};
    std::ofstream html(out / "index.html");
    html << "<!doctype html>\n<html><head><meta charset=\"utf-8\"><title>Panelworks explore</title>\n"
            "<style>body{font-family:sans-serif;background:#f4efe4;color:#2b2118;margin:2em}"
            "figure{display:inline-block;margin:4px;text-align:center}img{width:240px;border:1px solid #888}"
            "figcaption{font-size:12px}.error{color:#a00}.warning{color:#a60}</style></head><body>\n"
            "<h1>Panelworks explore</h1>\n";
    for (const Run& run : runs) {
        Value r = {{"plan", run.Plan},           {"scene", run.Scene},
                   {"language", run.Language},   {"stepCount", run.StepCount},
                   {"visited", run.Visited},     {"choices", run.Choices},
                   {"assists", run.Assists},     {"ending", run.Ending},
                   {"problems", Value::array()}, {"screenshots", Value::array()}};
        std::string choices;
        for (const std::string& c : run.Choices) {
            choices += (choices.empty() ? "" : ", ") + c;
        }
        html << "<h2>" << Escape(run.Scene) << " &mdash; " << Escape(run.Language)
             << (choices.empty() ? std::string() : " &mdash; " + Escape(choices)) << "</h2>\n<p>"
             << run.Visited.size() << " of " << run.StepCount
             << " steps visited; choices: " << run.Choices.size() << "; played out: " << run.Assists.size()
             << "; ended: " << Escape(run.Ending) << "</p>\n<div>";
        for (const Shot& shot : run.Shots) {
            // The path is relative to the page, so the report folder can be moved as a whole and
            // still show its pictures.
            html << "<figure><img src=\"" << Escape(shot.File) << "\"><figcaption>" << Escape(shot.What)
                 << " " << shot.Step << "</figcaption></figure>";
            r["screenshots"].push_back({{"file", shot.File}, {"step", shot.Step}, {"what", shot.What}});
        }
        html << "</div>\n";
        if (!run.Problems.empty()) {
            html << "<ul>\n";
            for (const Logged& p : run.Problems) {
                // The level needs no escaping, as the bot sets it to one of two fixed words; the
                // logged text can hold anything and is escaped.
                html << "<li class=\"" << p.Level << "\">step " << p.Step << ": " << p.Level << ": "
                     << Escape(p.Text) << "</li>\n";
                r["problems"].push_back({{"level", p.Level}, {"text", p.Text}, {"step", p.Step}});
            }
            html << "</ul>\n";
        }
        json["runs"].push_back(r);
    }
    html << "</body></html>\n";
    // The stream is a temporary, so the file is flushed and closed at the end of this statement.
    std::ofstream(out / "report.json") << json.dump(1) << "\n";
}

} // namespace

// Each option here takes a value, so the name is checked first and the value after it: an unknown
// word at the end is reported as unknown, not as lacking a value.
bool ParseExploreOptions(const std::vector<std::string>& args, ExploreOptions& out, std::string& error) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // A new option needs its name in this set as well as a branch below.
        static const std::set<std::string> known = {"--content",  "--out",  "--scene",
                                                    "--language", "--seed", "--seconds"};
        if (!known.contains(a)) {
            error = "unknown argument " + a;
            return false;
        }
        if (i + 1 >= args.size()) {
            error = a + " needs a value";
            return false;
        }
        const std::string& v = args[++i];
        if (a == "--content") {
            out.Content = v;
        } else if (a == "--out") {
            out.Out = v;
        } else if (a == "--scene") {
            // Collects names, while the other options keep the last value given.
            out.Scenes.push_back(v);
        } else if (a == "--language") {
            out.Language = v;
        } else if (a == "--seed") {
            out.Seed = std::strtoull(v.c_str(), nullptr, 10);
        } else if (a == "--seconds") {
            out.Limit = std::strtod(v.c_str(), nullptr);
        } else {
            error = "unknown argument " + a;
            return false;
        }
    }
    return true;
}

// Returns 1 if the content cannot be used or a run logged an error. A run that got stuck or ran
// out of time logs a warning, which shows in the report but does not change the result.
int Explore(const ExploreOptions& options) {
    std::error_code ec;
    if (!fs::is_regular_file(options.Content + "/project.json", ec)) {
        std::fprintf(stderr, "panelworks explore: the content folder %s is missing or has no project.json\n",
                     options.Content.c_str());
        return 1;
    }
    std::vector<std::string> scenes;
    std::vector<std::string> languages;
    std::string menu;
    if (!ReadCatalogue(options, scenes, menu, languages)) {
        std::fprintf(stderr,
                     "panelworks explore: no scene catalogue (SceneData) with gameplay scenes in %s/assets\n",
                     options.Content.c_str());
        return 1;
    }
    if (languages.empty()) {
        // One empty name keeps the loop below going once per scene when the terms list no
        // language.
        languages.push_back("");
    }
    const fs::path out = options.Out;
    fs::create_directories(out, ec);
    std::vector<Run> runs;
    int errors = 0;
    for (const std::string& scene : scenes) {
        if (!options.Scenes.empty() &&
            std::find(options.Scenes.begin(), options.Scenes.end(), scene) == options.Scenes.end()) {
            continue;
        }
        for (const std::string& language : languages) {
            if (!options.Language.empty() && language != options.Language) {
                continue;
            }
            // One run per way through the choices: a run that met a choice with options it did not
            // take leads to runs that take them, replaying the choices made before it.
            std::vector<std::vector<int>> plans = {{}};
            // A bound per scene and language, since branching choices multiply quickly. Plans
            // still waiting when it is reached are dropped.
            const std::size_t maxRuns = 16;
            for (std::size_t made = 0; !plans.empty() && made < maxRuns; ++made) {
                Run run;
                run.Scene = scene;
                run.Language = language;
                // Taken from the end, so the newest plan is played first and one branch is
                // followed down before older ones.
                run.Plan = plans.back();
                plans.pop_back();
                Bot(options, out, run).Play(menu);
                // Starts past the plan because the choices inside it were branched by earlier
                // runs, and branching them again would repeat runs. An empty plan that met choices
                // of 2 and 3 options adds {1}, {0, 1} and {0, 2}.
                for (std::size_t i = run.Plan.size(); i < run.Offered.size(); ++i) {
                    // Option 0 is left out because this run has just taken it.
                    for (int other = 1; other < run.Offered[i]; ++other) {
                        std::vector<int> plan;
                        for (std::size_t j = 0; j < i; ++j) {
                            // Choices beyond the plan were made with option 0, so the part to
                            // replay is filled up with zeros.
                            plan.push_back(j < run.Plan.size() ? run.Plan[j] : 0);
                        }
                        plan.push_back(other);
                        plans.push_back(plan);
                    }
                }
                for (const Logged& p : run.Problems) {
                    errors += p.Level == "error" ? 1 : 0;
                }
                const std::string via = run.Choices.empty() ? std::string() : " via " + run.Choices.back();
                std::printf("%s (%s)%s: %zu of %d steps, %zu choice(s), %zu played out, %zu problem(s), %s\n",
                            scene.c_str(), language.c_str(), via.c_str(), run.Visited.size(), run.StepCount,
                            run.Choices.size(), run.Assists.size(), run.Problems.size(), run.Ending.c_str());
                // Moved into the list, so the counting and printing that read the run have to come
                // before this.
                runs.push_back(std::move(run));
            }
        }
    }
    // The runs' own data folders are not part of the report. A failure to delete them goes to ec
    // and does not stop the report from being written.
    fs::remove_all(out / "data", ec);
    WriteReport(out, runs);
    std::printf("report written to %s/index.html\n", options.Out.c_str());
    return errors > 0 ? 1 : 0;
}

} // namespace pw::app
