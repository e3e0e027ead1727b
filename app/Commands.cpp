#include "app/Commands.h"

#include "game/controls/FocusNavigator.h"
#include "game/controls/WindowControls.h"
#include "platform/core/Log.h"
#include "platform/core/ObjectReader.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/render/Renderer.h"
#include "platform/sound/SoundEngine.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <set>
#include <thread>

namespace pw::app {

namespace {

bool ParseDouble(const std::string& text, double& out) {
    char* end = nullptr;
    out = std::strtod(text.c_str(), &end);
    return end != text.c_str() && *end == '\0';
}

std::string DefaultDataDir() {
    const char* data = std::getenv("XDG_DATA_HOME");
    std::string base;
    if (data != nullptr && *data != '\0') {
        base = data;
    } else {
        const char* home = std::getenv("HOME");
        base = std::string(home != nullptr ? home : ".") + "/.local/share";
    }
    return base + "/panelworks";
}

} // namespace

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
        } else if (a == "--dev") {
            out.Development = true;
        } else if (a == "--content" || a == "--scene" || a == "--script" || a == "--screenshots" ||
                   a == "--log" || a == "--settings" || a == "--data-dir" || a == "--audio-out") {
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
            (a == "--frame-time" ? out.FrameTime : out.Seconds) = d;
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
    wo.DataDir = options.DataDir.empty() ? DefaultDataDir() : options.DataDir;
    wo.Headless = headless;
    wo.Trace = options.Trace;
    wo.Seed = options.Seed;
#ifdef PW_DEVELOPMENT_BUILD
    wo.Development = true;
#else
    wo.Development = options.Development;
#endif
    std::error_code ec;
    std::filesystem::create_directories(wo.DataDir, ec);

    World world(wo);
    world.LoadProject();
    std::string first = options.Scene;
    if (first.empty()) {
        first = world.Scenes().NameAt(0);
    }
    if (first.empty()) {
        Log::Error("No scene to start: the build list in " + options.Content + "/project.json is empty");
    } else {
        world.Scenes().Load(first);
    }
    if (!options.Screenshots.empty()) {
        std::filesystem::create_directories(options.Screenshots, ec);
    }

    // Input first: services run in the order they were made, and input is sampled first.
    Input& input = world.Get<Input>();
    Renderer& renderer = world.Get<Renderer>();
    // The keyboard and gamepad stand in for the pointer right after input is sampled.
    world.Get<game::FocusNavigator>();
    game::WindowControls& window = world.Get<game::WindowControls>();
    bool drawing = false;
    if (!headless) {
        drawing = renderer.OpenWindow(options.Width, options.Height, "Panelworks");
        if (!drawing) {
            Log::Warning("No window could be opened; playing headless");
            headless = true;
        }
    }
    if (headless) {
        drawing = renderer.OpenHeadless(options.Width, options.Height);
    }
    if (!drawing) {
        renderer.Resize(options.Width, options.Height); // the screen's size still holds for the pointer
    }
    if (!headless && SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        Log::Warning(std::string("No gamepads: ") + SDL_GetError());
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
    if (!options.Script.empty()) {
        input.LoadScript(options.Script);
    }
    bool screenshotWarned = false;
    input.OnScreenshot = [&](const std::string& name) {
        if (options.Screenshots.empty() || !drawing) {
            if (!screenshotWarned) {
                Log::Warning(drawing ? "Screenshots are not written: no --screenshots folder given"
                                     : "Screenshots are not written: nothing is drawn");
                screenshotWarned = true;
            }
            return;
        }
        renderer.SaveScreenshot(options.Screenshots + "/" + name + ".png");
    };

    // Without a script or a time limit, a headless run plays a few seconds and stops.
    double limit = options.Seconds;
    if (limit <= 0.0 && headless && options.Script.empty()) {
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
                    renderer.Resize(event.window.data1, event.window.data2);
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
        if (limit > 0.0 && world.GetTime().RealTime + 1e-9 >= limit) {
            break;
        }
        // A headless script without "quit" (and no --seconds) would play for ever: it ends a
        // little after its last action.
        if (headless && limit <= 0.0 && !options.Script.empty() && input.ScriptFinished()) {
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
    if (!options.Screenshots.empty() && drawing) {
        std::printf("screenshots written to %s\n", options.Screenshots.c_str());
    }
    world.NotifyQuit();
    if (world.Settings().IsDirty()) {
        world.Settings().Save(); // one more try at quit, back-off or not
    }
    sound.Close();
    Log::CloseFile();
    return 0;
}

int Validate(const std::string& contentDir) {
    int problems = 0;
    int sink =
        Log::AddSink([&](LogLevel level, std::string_view) { problems += level == LogLevel::Error ? 1 : 0; });
    {
        WorldOptions wo;
        wo.ContentDir = contentDir;
        wo.FixedFrameTime = 1.0 / 60.0;
        wo.Development = true; // objects for development builds only are checked too
        World world(wo);
        if (!std::filesystem::exists(contentDir + "/project.json")) {
            Log::Error(contentDir + "/project.json: missing");
        }
        world.LoadProject();
        std::set<std::string> listed;
        for (const std::string& name : world.Scenes().BuildList()) {
            listed.insert(world.Scenes().ScenePath(name));
            if (!std::filesystem::exists(world.Assets().FullPath(world.Scenes().ScenePath(name)))) {
                Log::Error("project.json: buildList: scene " + name + " has no file " +
                           world.Scenes().ScenePath(name));
            }
        }
        Scene* scratch = world.Scenes().Create("Validate");
        for (const std::string& path : world.Assets().List("scenes", ".json")) {
            std::string text;
            ReadTextFile(world.Assets().FullPath(path), text);
            Value data = Value::parse(text, nullptr, false);
            if (data.is_discarded() || !data.is_object() || !data.contains("objects")) {
                Log::Error(path + ": not a scene file ({\"objects\": [...]})");
                continue;
            }
            ObjectReader reader(world, path);
            std::vector<Object*> roots = reader.ReadObjects(data["objects"], scratch, nullptr);
            reader.Finish(false);
            for (Object* root : roots) {
                for (Component* c : root->GetAllInChildren<Component>(true)) {
                    c->OnValidate();
                }
                world.DestroyImmediate(root);
            }
        }
        for (const std::string& path : world.Assets().List("", ".json")) {
            if (path.rfind("scenes/", 0) == 0 || path == "project.json") {
                continue;
            }
            std::shared_ptr<Asset> asset = world.Assets().Load(path, nullptr);
            auto* templ = dynamic_cast<Template*>(asset.get());
            if (templ == nullptr) {
                continue;
            }
            ObjectReader reader(world, path);
            Object* root = reader.ReadObject(templ->Data, scratch, nullptr);
            reader.Finish(false);
            if (root != nullptr) {
                world.DestroyImmediate(root);
            }
        }
    }
    Log::RemoveSink(sink);
    if (problems > 0) {
        std::printf("%d problem(s) in %s\n", problems, contentDir.c_str());
        return 1;
    }
    std::printf("%s: no problems\n", contentDir.c_str());
    return 0;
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
                    std::cout << "| `" << f->Name << "` | " << f->TypeName() << " | `" << def << "` |\n";
                }
            }
            std::vector<const MethodInfo*> methods = type->AllMethods();
            if (!methods.empty()) {
                std::cout << "\nOperations:\n";
                for (const MethodInfo* m : methods) {
                    std::cout << "- `" << m->Name << "(";
                    for (std::size_t i = 0; i < m->ParamTypes.size(); ++i) {
                        std::cout << (i ? ", " : "") << m->ParamTypes[i]();
                    }
                    std::cout << ")`\n";
                }
            }
        }
    }
    return 0;
}

} // namespace pw::app
