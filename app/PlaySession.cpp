#include "app/PlaySession.h"

#include "game/controls/FocusNavigator.h"
#include "game/controls/WindowControls.h"

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/hotreload/ContentWatcher.h"
#include "platform/input/Input.h"
#include "platform/render/Renderer.h"
#include "platform/render/ScreenshotWriter.h"
#include "platform/sound/SoundEngine.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <thread>

namespace pw::app {

namespace {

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

std::string DefaultCacheDir() {
    const char* cache = std::getenv("XDG_CACHE_HOME");
    if (cache != nullptr && *cache != '\0') {
        return std::string(cache) + "/panelworks";
    }
    const char* home = std::getenv("HOME");
    return std::string(home != nullptr ? home : ".") + "/.cache/panelworks";
}

} // namespace

PlaySession::PlaySession(PlayOptions options) : _options(std::move(options)) {}

PlaySession::~PlaySession() = default;

int PlaySession::Start() {
    const PlayOptions& options = _options;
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
    if (!options.LogFile.empty() && !Log::OpenFile(options.LogFile)) {
        std::fprintf(stderr, "panelworks: cannot write the log file %s\n", options.LogFile.c_str());
        return 1;
    }
    // A browser page always has its canvas to draw on.
    _headless = !options.Browser && (options.Headless || (std::getenv("DISPLAY") == nullptr &&
                                                          std::getenv("WAYLAND_DISPLAY") == nullptr));
    WorldOptions wo;
    wo.ContentDir = options.Content;
    wo.FixedFrameTime = options.FrameTime;
    if (_headless && wo.FixedFrameTime <= 0.0) {
        wo.FixedFrameTime = 1.0 / 60.0;
    }
    wo.SettingsFile = options.Settings.empty() ? SettingsStore::DefaultPath() : options.Settings;
    wo.DataDir = options.DataDir.empty() ? DefaultDataDir() : options.DataDir;
    wo.Headless = _headless;
    wo.Trace = options.Trace;
    wo.Seed = options.Seed;
    wo.ArtCacheDir = options.ArtCache.empty()     ? DefaultCacheDir() + "/art"
                     : options.ArtCache == "none" ? std::string()
                                                  : options.ArtCache;
#ifdef PW_DEVELOPMENT_BUILD
    wo.Development = true;
#else
    wo.Development = options.Development;
#endif

    _world = std::make_unique<World>(wo);
    World& world = *_world;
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
    std::filesystem::create_directories(wo.DataDir, ec);
    world.Scenes().Load(options.Scene.empty() ? scenes.front() : options.Scene);
    if (!options.Screenshots.empty()) {
        std::filesystem::create_directories(options.Screenshots, ec);
    }

    // Input first: services run in the order they were made, and input is sampled first.
    _input = &world.Get<Input>();
    _renderer = &world.Get<Renderer>();
    Renderer& renderer = *_renderer;
    // The keyboard and gamepad stand in for the pointer right after input is sampled.
    world.Get<game::FocusNavigator>();
    _window = &world.Get<game::WindowControls>();
    if (!_headless) {
        _drawing = renderer.OpenWindow(options.Width, options.Height, "Panelworks");
        if (!_drawing) {
            Log::Warning("No window could be opened; playing headless");
            _headless = true;
        }
    }
    if (_headless && options.NoDraw) {
        // Nothing is shown, so frames are drawn only when a screenshot asks for one, and the
        // drawing context is opened only when the first one does.
        renderer.OpenHeadlessOnDemand(options.Width, options.Height);
        renderer.DrawFrames = false;
        _drawing = renderer.IsOpen();
    } else if (_headless) {
        _drawing = renderer.OpenHeadless(options.Width, options.Height);
    }
    if (!_drawing) {
        renderer.Resize(options.Width, options.Height); // the screen's size still holds for the pointer
    }
    if (!_headless && SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        Log::Warning(std::string("No gamepads: ") + SDL_GetError());
    }
    // A page's content is packed into it: there are no files to watch.
    if (!options.Browser && (!_headless || options.Watch)) {
        world.Get<ContentWatcher>();
    }
    _sound = &world.Get<SoundEngine>();
    SoundEngine& sound = *_sound;
    if (_headless) {
        sound.OpenNullDevice();
    } else {
        sound.OpenSdlDevice();
    }
    if (!options.AudioOut.empty()) {
        sound.SetOutputFile(options.AudioOut);
    }
    if (!options.Script.empty() && !_input->LoadScript(options.Script)) {
        std::fprintf(stderr, "panelworks play: the input script %s has errors (see the log)\n",
                     options.Script.c_str());
        sound.Close();
        Log::CloseFile();
        return 1;
    }
    // A screenshot takes longer to compress than the frames between two of them take to play
    // with nothing drawn, so a second writer keeps up where there are cores to spare (one more
    // frame held while it works).
    _screenshots = std::make_unique<ScreenshotWriter>(std::thread::hardware_concurrency() >= 4 ? 2 : 1);
    _input->OnScreenshot = [this](const std::string& name) {
        Renderer& screen = *_renderer;
        if (_options.Screenshots.empty() || !_drawing) {
            if (!_screenshotWarned) {
                Log::Warning(_drawing ? "Screenshots are not written: no --screenshots folder given"
                                      : "Screenshots are not written: nothing is drawn");
                _screenshotWarned = true;
            }
            return;
        }
        if (!screen.DrawFrames) {
            screen.DrawNow();
        }
        if (!screen.IsOpen()) {
            _drawing = false; // the deferred frame could not be opened (logged)
            return;
        }
        // The frame is read once the rasteriser is done with it (before the context is next
        // used), and its compression and file go to the writer's thread.
        std::string file = _options.Screenshots + "/" + name + ".png";
        screen.ReadScreenLater([writer = _screenshots.get(), file](std::shared_ptr<Texture> frame) {
            if (frame) {
                writer->Write(std::move(frame), file);
            } else {
                Log::Error("Renderer: no screenshot written to " + file);
            }
        });
    };

    // Without a script or a time limit, a headless run plays a few seconds and stops.
    _limit = options.Seconds;
    if (!_limit && _headless && options.Script.empty()) {
        _limit = 5.0;
    }
    return 0;
}

void PlaySession::PumpWindowEvents() {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        if (event.type == SDL_QUIT) {
            _world->Quit();
        } else if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
            _renderer->Resize(event.window.data1, event.window.data2);
        } else if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
            _window->OnFocusLost();
        } else if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
            _window->OnFocusGained();
        } else if (event.type == SDL_KEYDOWN && event.key.repeat == 0 &&
                   _window->OnKey(SDL_GetKeyName(event.key.keysym.sym),
                                  (event.key.keysym.mod & KMOD_ALT) != 0)) {
            continue; // the full-screen switch is the window's, not the game's
        }
        _input->FeedSdlEvent(event);
    }
}

bool PlaySession::Frame() {
    World& world = *_world;
    if (world.QuitRequested()) {
        return false;
    }
    if (!_headless) {
        PumpWindowEvents();
    }
    world.Frame();
    if (_limit && world.GetTime().RealTime + 1e-9 >= *_limit) {
        return false;
    }
    // A headless script without "quit" (and no --seconds) would play for ever: it ends a little
    // after its last action.
    if (_headless && !_limit && !_options.Script.empty() && _input->ScriptFinished()) {
        constexpr double grace = 2.0;
        if (_scriptEnded < 0.0) {
            _scriptEnded = world.GetTime().RealTime;
        } else if (world.GetTime().RealTime >= _scriptEnded + grace) {
            Log::Warning("The input script " + _options.Script + " ended without quit; stopping");
            return false;
        }
    }
    return !world.QuitRequested();
}

int PlaySession::PaceRate() const {
    return _headless ? 0 : _world->GetTime().TargetFrameRate;
}

int PlaySession::Finish() {
    _renderer->SettleScreenRead();
    _screenshots->Finish();
    if (!_options.Screenshots.empty() && _drawing) {
        std::printf("screenshots written to %s\n", _options.Screenshots.c_str());
    }
    _world->NotifyQuit();
    if (_world->Settings().IsDirty()) {
        _world->Settings().Save(); // one more try at quit, back-off or not
    }
    _sound->Close();
    Log::CloseFile();
    return 0;
}

} // namespace pw::app
