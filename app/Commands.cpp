#include "app/Commands.h"

#include "app/CrashReport.h"
#include "app/Paths.h"
#include "app/Validate.h"
#include "game/controls/KeyControls.h"
#include "game/controls/WindowControls.h"

#include "platform/core/Log.h"
#include "platform/core/ObjectReader.h"
#include "platform/core/StoreLock.h"
#include "platform/core/World.h"
#include "platform/hotreload/ContentWatcher.h"
#include "platform/input/Input.h"
#include "platform/loc/Localization.h"
#include "platform/render/ArtCache.h"
#include "platform/render/Renderer.h"
#include "platform/render/ScreenshotWriter.h"
#include "platform/sound/SoundEngine.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <optional>
#include <set>
#include <thread>

namespace pw::app {

namespace {

bool ParseDouble(const std::string& text, double& out) {
    char* end = nullptr;
    out = std::strtod(text.c_str(), &end);
    return end != text.c_str() && *end == '\0';
}

} // namespace

std::string UsageText() {
    return R"(usage: panelworks COMMAND [OPTIONS]

commands:
  play          play the game, in a window or headless
  validate      check the content and list every problem found
  explore       let a bot play every gameplay scene in every language; writes an HTML report
  types         write the reference of every component, action and asset type (Markdown)
  art           draw one art file of the content to a PNG picture
  version       print the version and the commit it was built from (also --version)
  help          show this text (also --help, -h, or COMMAND --help)

Without --content, a command uses the installed content (PREFIX/share/panelworks beside
PREFIX/bin/panelworks), else ./content.

play options:
  --content DIR       the content folder
  --scene NAME        start in this scene of the build list (default: its first scene)
  --headless          draw off screen, with no window (chosen anyway without a display)
  --size WxH          screen size in pixels (default: 1280x720)
  --frame-time S      fixed seconds per frame, for repeatable runs (headless default: 1/60)
  --seconds N         stop after N seconds of play; 0 plays exactly one frame
                      (default: until the game quits; headless without a script: 5)
  --script FILE       play an input script (docs/content-format.md); stops at its "quit"
  --screenshots DIR   write the script's screenshots into DIR
  --log FILE          write the log to FILE (default: $XDG_STATE_HOME/panelworks/panelworks.log)
  --trace             log game events, machine events and scene loads
  --settings FILE     the settings store (default: ~/.config/panelworks/settings.json)
  --data-dir DIR      the game's data folder (default: ~/.local/share/panelworks)
  --audio-out FILE    also write the mixed sound to FILE (WAV)
  --seed N            seed of every random draw (default: 1)
  --dev               development behaviour: development-only objects, debug drawing
  --watch             reload changed scenes, templates, terms and art while playing headless
  --no-draw           headless: draw only the frames a screenshot needs
  --art-cache DIR     keep generated pictures in DIR between runs, generated sounds in DIR/sounds;
                      "none" turns the cache off (default: $XDG_CACHE_HOME/panelworks/art or
                      ~/.cache/panelworks/art, and .../panelworks/sounds beside it)
                      (always on in a window)

explore options:
  --content DIR       the content folder
  --out DIR           the report folder: index.html, report.json, screenshots (default: explore)
  --scene NAME        only this gameplay scene (may be given more than once)
  --language NAME     only this language of the terms
  --seed N            seed of every random draw (default: 1)
  --seconds N         seconds of play a scene gets before the bot gives up (default: 300)

validate options:
  --content DIR       the content folder
  --json              write the problems as JSON instead of lines

art options: panelworks art FILE --out PNG [--size N] [--content DIR]
  FILE                an art file of the content, e.g. art/girl.json
  --out PNG           the picture to write
  --size N            scale the picture to fit N x N pixels, centred on a clear square
  --content DIR       the content folder

files:
  settings and progress   $XDG_CONFIG_HOME/panelworks/settings.json (~/.config/panelworks)
  the saved drawing       $XDG_DATA_HOME/panelworks (~/.local/share/panelworks)
  generated art           $XDG_CACHE_HOME/panelworks/art (~/.cache/panelworks/art)
  the log, crash reports  $XDG_STATE_HOME/panelworks (~/.local/state/panelworks): panelworks.log
                          and the two before it; crash-DATE.txt after a crash
)";
}

bool ParseValidateOptions(const std::vector<std::string>& args, ValidateOptions& out, std::string& error) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--json") {
            out.Json = true;
        } else if (args[i] == "--content") {
            if (i + 1 >= args.size()) {
                error = "--content needs a value";
                return false;
            }
            out.Content = args[++i];
        } else {
            error = "unknown argument " + args[i];
            return false;
        }
    }
    return true;
}

bool ParsePlayOptions(const std::vector<std::string>& args, PlayOptions& out, std::string& error) {
    auto value = [&](std::size_t& i) -> const std::string* {
        if (i + 1 >= args.size()) {
            error = args[i] + " needs a value";
            return nullptr;
        }
        return &args[++i];
    };
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        const std::string* v = nullptr;
        if (a == "--headless") {
            out.Headless = true;
        } else if (a == "--trace") {
            out.Trace = true;
        } else if (a == "--no-draw") {
            out.NoDraw = true;
        } else if (a == "--dev") {
            out.Development = true;
        } else if (a == "--watch") {
            out.Watch = true;
        } else if (a == "--content" || a == "--scene" || a == "--script" || a == "--screenshots" ||
                   a == "--log" || a == "--settings" || a == "--data-dir" || a == "--audio-out" ||
                   a == "--art-cache") {
            if ((v = value(i)) == nullptr) {
                return false;
            }
            std::string& target = a == "--content"       ? out.Content
                                  : a == "--scene"       ? out.Scene
                                  : a == "--script"      ? out.Script
                                  : a == "--screenshots" ? out.Screenshots
                                  : a == "--log"         ? out.LogFile
                                  : a == "--settings"    ? out.Settings
                                  : a == "--data-dir"    ? out.DataDir
                                  : a == "--art-cache"   ? out.ArtCache
                                                         : out.AudioOut;
            target = *v;
        } else if (a == "--size") {
            if ((v = value(i)) == nullptr) {
                return false;
            }
            int w = 0;
            int h = 0;
            if (std::sscanf(v->c_str(), "%dx%d", &w, &h) != 2 || w <= 0 || h <= 0 || w > 16384 || h > 16384) {
                error = "--size takes WIDTHxHEIGHT, e.g. 1280x720";
                return false;
            }
            out.Width = w;
            out.Height = h;
        } else if (a == "--frame-time" || a == "--seconds") {
            if ((v = value(i)) == nullptr) {
                return false;
            }
            double d = 0.0;
            if (!ParseDouble(*v, d) || d < 0.0) {
                error = a + " takes a number of seconds";
                return false;
            }
            if (a == "--frame-time") {
                out.FrameTime = d;
            } else {
                out.Seconds = d;
            }
        } else if (a == "--seed") {
            if ((v = value(i)) == nullptr) {
                return false;
            }
            char* end = nullptr;
            unsigned long long seed = std::strtoull(v->c_str(), &end, 10);
            if (end == v->c_str() || *end != '\0') {
                error = "--seed takes a whole number";
                return false;
            }
            out.Seed = seed;
        } else {
            error = "unknown argument " + a;
            return false;
        }
    }
    return true;
}

int Play(const PlayOptions& options) {
    // What the run needs is checked before anything is written, in the home folder or elsewhere.
    std::error_code ec;
    if (!std::filesystem::is_directory(options.Content, ec)) {
        std::fprintf(stderr, "panelworks play: the content folder %s is missing\n", options.Content.c_str());
        return 1;
    }
    if (!std::filesystem::is_regular_file(options.Content + "/project.json", ec)) {
        std::fprintf(stderr, "panelworks play: the content folder %s has no project.json\n",
                     options.Content.c_str());
        return 1;
    }
    if (!options.Script.empty() && !std::filesystem::is_regular_file(options.Script, ec)) {
        std::fprintf(stderr, "panelworks play: the input script %s is missing\n", options.Script.c_str());
        return 1;
    }
    // A settings file asked for by name must be a file: a folder, a device or a FIFO given by
    // mistake is refused here, before anything is played (the store would only keep away from it).
    if (!options.Settings.empty()) {
        std::filesystem::file_status status = std::filesystem::status(options.Settings, ec);
        const char* kind =
            std::filesystem::is_directory(status) ? "a folder"
            : std::filesystem::is_fifo(status)    ? "a FIFO"
            : std::filesystem::is_character_file(status) || std::filesystem::is_block_file(status)
                ? "a device"
            : std::filesystem::is_socket(status) ? "a socket"
                                                 : nullptr;
        if (kind != nullptr) {
            std::fprintf(stderr, "panelworks play: --settings %s is %s, not a settings file\n",
                         options.Settings.c_str(), kind);
            return 1;
        }
    }
    if (!options.LogFile.empty() && !Log::OpenFile(options.LogFile)) {
        std::fprintf(stderr, "panelworks: cannot write the log file %s\n", options.LogFile.c_str());
        return 1;
    }
    bool headless =
        options.Headless || (std::getenv("DISPLAY") == nullptr && std::getenv("WAYLAND_DISPLAY") == nullptr);
    WorldOptions wo;
    wo.ContentDir = options.Content;
    wo.FixedFrameTime = options.FrameTime;
    if (headless && wo.FixedFrameTime <= 0.0) {
        wo.FixedFrameTime = 1.0 / 60.0;
    }
    wo.SettingsFile = options.Settings.empty() ? SettingsStore::DefaultPath() : options.Settings;
    wo.DataDir = options.DataDir.empty() ? DataFolder() : options.DataDir;
    wo.Headless = headless;
    wo.Trace = options.Trace;
    wo.Seed = options.Seed;
    wo.ArtCacheDir = options.ArtCache.empty()     ? CacheFolder() + "/art"
                     : options.ArtCache == "none" ? std::string()
                                                  : options.ArtCache;
    // Generated sounds beside the pictures; under a folder given by --art-cache, inside it, so
    // that nothing is written outside the folder named.
    wo.ClipCacheDir = options.ArtCache.empty()     ? CacheFolder() + "/sounds"
                      : options.ArtCache == "none" ? std::string()
                                                   : options.ArtCache + "/sounds";
#ifdef PW_DEVELOPMENT_BUILD
    wo.Development = true;
#else
    wo.Development = options.Development;
#endif

    // Made before the world, so that it is let go only after the world's last save.
    std::optional<StoreLock> storeLock;
    World world(wo);
    world.LoadProject();
    const std::vector<std::string>& scenes = world.Scenes().BuildList();
    if (scenes.empty()) {
        std::fprintf(stderr, "panelworks play: the build list in %s/project.json is empty\n",
                     options.Content.c_str());
        Log::CloseFile();
        return 1;
    }
    if (!options.Scene.empty() && world.Scenes().BuildIndexOf(options.Scene) < 0) {
        std::string names;
        for (const std::string& name : scenes) {
            names += (names.empty() ? "" : ", ") + name;
        }
        std::fprintf(stderr, "panelworks play: no scene %s in the build list; its scenes are: %s\n",
                     options.Scene.c_str(), names.c_str());
        Log::CloseFile();
        return 1;
    }
    // One game per settings file: each writes its whole store, so a second one would write its
    // own progress over the first's.
    storeLock.emplace(wo.SettingsFile);
    if (storeLock->Result() == StoreLock::Outcome::HeldElsewhere) {
        std::string holder = storeLock->Holder() > 0
                                 ? " (process " + std::to_string(storeLock->Holder()) + ")"
                                 : std::string();
        std::string text = "another game is already playing with the settings file " + wo.SettingsFile +
                           holder +
                           "; close it first, or give this one a settings file of its own (--settings FILE)";
        Log::Error(text);
        std::fprintf(stderr, "panelworks play: %s\n", text.c_str());
        Log::CloseFile();
        return 1;
    }
    if (storeLock->Result() == StoreLock::Outcome::Unavailable) {
        Log::Warning("Settings store: " + storeLock->Reason() +
                     "; a second game on the same settings file is not kept out");
    }
    // Only a run that starts leaves a log and a crash report behind.
    KeepRunRecords(options.LogFile.empty());
    std::filesystem::create_directories(wo.DataDir, ec);
    // What runs killed while writing the art cache left is cleared now, not at the first picture.
    if (!wo.ArtCacheDir.empty()) {
        ArtCache(wo.ArtCacheDir).Prepare();
    }
    world.Scenes().Load(options.Scene.empty() ? scenes.front() : options.Scene);
    if (!options.Screenshots.empty()) {
        std::filesystem::create_directories(options.Screenshots, ec);
    }

    Input& input = world.Get<Input>();
    Renderer& renderer = world.Get<Renderer>();
    Display& display = renderer.GetDisplay();
    // The keyboard and gamepad stand in for the pointer.
    world.Get<game::KeyControls>();
    game::WindowControls& window = world.Get<game::WindowControls>();
    bool drawing = false;
    if (!headless) {
        drawing = display.OpenWindow(options.Width, options.Height, "Panelworks");
        if (!drawing) {
            Log::Warning("No window could be opened; playing headless");
            headless = true;
        }
    }
    if (headless && options.NoDraw) {
        // Nothing is shown, so frames are drawn only when a screenshot asks for one, and the
        // drawing context is opened only when the first one does.
        display.OpenHeadlessOnDemand(options.Width, options.Height);
        renderer.DrawFrames = false;
        drawing = display.IsOpen();
    } else if (headless) {
        drawing = display.OpenHeadless(options.Width, options.Height);
    }
    if (!drawing) {
        display.Resize(options.Width, options.Height); // the screen's size still holds for the pointer
    }
    if (!headless && SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        Log::Warning(std::string("No gamepads: ") + SDL_GetError());
    }
    if (!headless || options.Watch) {
        world.Get<ContentWatcher>();
    }
    SoundEngine& sound = world.Get<SoundEngine>();
    if (headless) {
        sound.OpenNullDevice();
    } else {
        sound.OpenSdlDevice();
    }
    if (!options.AudioOut.empty()) {
        sound.SetOutputFile(options.AudioOut);
    }
    if (!options.Script.empty() && !input.LoadScript(options.Script)) {
        std::fprintf(stderr, "panelworks play: the input script %s has errors (see the log)\n",
                     options.Script.c_str());
        sound.Close();
        Log::CloseFile();
        return 1;
    }
    bool screenshotWarned = false;
    // A screenshot takes longer to compress than the frames between two of them take to play
    // with nothing drawn, so a second writer keeps up where there are cores to spare (one more
    // frame held while it works).
    ScreenshotWriter screenshots(std::thread::hardware_concurrency() >= 4 ? 2 : 1);
    input.OnScreenshot = [&](const std::string& name) {
        if (options.Screenshots.empty() || !drawing) {
            if (!screenshotWarned) {
                Log::Warning(drawing ? "Screenshots are not written: no --screenshots folder given"
                                     : "Screenshots are not written: nothing is drawn");
                screenshotWarned = true;
            }
            return;
        }
        if (!display.IsOpen()) {
            drawing = false; // the deferred frame could not be opened (logged)
            return;
        }
        // The shot is this frame as it is drawn at the drawing moment (so a shot at 0.00 is the
        // first frame, not the nothing before it); it is read once the rasteriser is done with
        // it (before the context is next used), and its compression and file go to the
        // writer's thread.
        std::string file = options.Screenshots + "/" + name + ".png";
        display.CaptureFrame([&screenshots, file](std::shared_ptr<Texture> frame) {
            if (frame) {
                screenshots.Write(std::move(frame), file);
            } else {
                Log::Error("Renderer: no screenshot written to " + file);
            }
        });
    };

    // Without a script or a time limit, a headless run plays a few seconds and stops.
    std::optional<double> limit = options.Seconds;
    if (!limit && headless && options.Script.empty()) {
        limit = 5.0;
    }
    double scriptEnded = -1.0;
    auto frameStart = std::chrono::steady_clock::now();
    while (!world.QuitRequested()) {
        if (!headless) {
            SDL_Event event;
            while (SDL_PollEvent(&event)) {
                if (event.type == SDL_QUIT) {
                    world.Quit();
                } else if (event.type == SDL_WINDOWEVENT &&
                           event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                    display.Resize(event.window.data1, event.window.data2);
                } else if (event.type == SDL_WINDOWEVENT &&
                           event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                    window.OnFocusLost();
                } else if (event.type == SDL_WINDOWEVENT &&
                           event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
                    window.OnFocusGained();
                } else if (event.type == SDL_KEYDOWN && event.key.repeat == 0 &&
                           window.OnKey(SDL_GetKeyName(event.key.keysym.sym),
                                        (event.key.keysym.mod & KMOD_ALT) != 0)) {
                    continue; // the full-screen switch is the window's, not the game's
                }
                input.FeedSdlEvent(event);
            }
        }
        world.Frame();
        if (limit && world.GetTime().RealTime + 1e-9 >= *limit) {
            break;
        }
        // A headless script without "quit" (and no --seconds) would play for ever: it ends a
        // little after its last action.
        if (headless && !limit && !options.Script.empty() && input.ScriptFinished()) {
            constexpr double grace = 2.0;
            if (scriptEnded < 0.0) {
                scriptEnded = world.GetTime().RealTime;
            } else if (world.GetTime().RealTime >= scriptEnded + grace) {
                Log::Warning("The input script " + options.Script + " ended without quit; stopping");
                break;
            }
        }
        int rate = world.GetTime().TargetFrameRate;
        if (!headless && rate > 0) {
            frameStart += std::chrono::microseconds(1000000 / rate);
            auto now = std::chrono::steady_clock::now();
            if (frameStart > now) {
                std::this_thread::sleep_until(frameStart);
            } else {
                frameStart = now;
            }
        }
    }
    display.SettleScreenRead();
    screenshots.Finish();
    if (!options.Screenshots.empty() && drawing) {
        // Says what was written, not what was asked for: a full disk fails every one.
        std::printf("%d screenshots written to %s", screenshots.Written(), options.Screenshots.c_str());
        if (screenshots.Failed() > 0) {
            std::printf("; %d could not be written (see the log)", screenshots.Failed());
        }
        std::printf("\n");
    }
    world.NotifyQuit();
    if (world.Settings().IsDirty()) {
        world.Settings().Save(); // one more try at quit, back-off or not
    }
    sound.Close();
    Log::CloseFile();
    return 0;
}

int Validate(const ValidateOptions& options) {
    ValidationReport report = ValidateContent(options.Content);
    const int errors = report.Count(Problem::Level::Error);
    const int warnings = report.Count(Problem::Level::Warning);
    if (options.Json) {
        std::printf("%s\n", ReportJson(report).dump(1).c_str());
    } else {
        for (const Problem& p : report.Problems) {
            std::printf("%s\n", FormatProblem(p).c_str());
        }
        if (errors == 0 && warnings == 0) {
            std::printf("%s: no problems\n", options.Content.c_str());
        } else {
            std::printf("%s: %d error(s), %d warning(s)\n", options.Content.c_str(), errors, warnings);
        }
    }
    // Warnings are worth a look; only errors fail the check.
    return errors > 0 ? 1 : 0;
}

int Types() {
    std::vector<const TypeInfo*> types = TypeRegistry::All();
    const struct {
        TypeKind Kind;
        const char* Title;
    } sections[] = {{TypeKind::Component, "Components"},
                    {TypeKind::Action, "State-machine actions"},
                    {TypeKind::Asset, "Data assets"},
                    {TypeKind::Other, "Other types"}};
    std::cout << "# Registered types\n\nGenerated by `panelworks types` from the reflection.\n";
    for (const auto& section : sections) {
        std::cout << "\n## " << section.Title << "\n";
        for (const TypeInfo* type : types) {
            if (type->Kind != section.Kind) {
                continue;
            }
            std::cout << "\n### " << type->Name << "\n\n";
            if (type->Base != nullptr) {
                std::cout << "Base: " << type->Base->Name << "\n\n";
            }
            std::shared_ptr<Reflected> sample = type->Create ? type->Create() : nullptr;
            std::vector<const FieldInfo*> fields = type->AllFields();
            if (!fields.empty()) {
                std::cout << "| Field | Type | Default |\n|---|---|---|\n";
                WriteContext wc;
                for (const FieldInfo* f : fields) {
                    std::string def = sample ? f->Write(*sample, wc).dump() : "";
                    const std::string role =
                        f->Role.What == FieldRole::Kind::Calls ? std::string() : f->Role.Describe();
                    std::cout << "| `" << f->Name << "` | " << f->TypeName()
                              << (role.empty() ? "" : "; " + role) << " | `" << def << "` |\n";
                }
            }
            std::vector<const MethodInfo*> methods = type->AllMethods();
            if (!methods.empty()) {
                std::cout << "\nOperations:\n";
                for (const MethodInfo* m : methods) {
                    std::cout << "- `" << m->Name << "(";
                    for (std::size_t i = 0; i < m->ParamTypes.size(); ++i) {
                        std::cout << (i ? ", " : "") << m->ParamTypes[i]();
                        if (i < m->ParamRoles.size() && m->ParamRoles[i]) {
                            std::cout << " (" << m->ParamRoles[i].Describe() << ")";
                        }
                    }
                    std::cout << ")`\n";
                }
            }
        }
    }
    return 0;
}

} // namespace pw::app
