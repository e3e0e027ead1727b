#include "app/PlaySession.h"

#include "app/CrashReport.h"
#include "app/Paths.h"
#include "game/controls/KeyControls.h"
#include "game/controls/WindowControls.h"

#include "platform/core/Log.h"
#include "platform/core/StoreLock.h"
#include "platform/core/World.h"
#include "platform/hotreload/ContentWatcher.h"
#include "platform/input/Input.h"
#include "platform/render/ArtCache.h"
#include "platform/render/Display.h"
#include "platform/render/Renderer.h"
#include "platform/render/ScreenshotWriter.h"
#include "platform/sound/ClipCache.h"
#include "platform/sound/GeneratedClip.h"
#include "platform/sound/SoundEngine.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <thread>

namespace pw::app {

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
    wo.DataDir = options.DataDir.empty() ? DataFolder() : options.DataDir;
    wo.Headless = _headless;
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
    // One game per settings file: each writes its whole store, so a second one would write its
    // own progress over the first's.
    _storeLock.emplace(wo.SettingsFile);
    if (_storeLock->Result() == StoreLock::Outcome::HeldElsewhere) {
        std::string holder = _storeLock->Holder() > 0
                                 ? " (process " + std::to_string(_storeLock->Holder()) + ")"
                                 : std::string();
        std::string text = "another game is already playing with the settings file " + wo.SettingsFile +
                           holder +
                           "; close it first, or give this one a settings file of its own (--settings FILE)";
        Log::Error(text);
        std::fprintf(stderr, "panelworks play: %s\n", text.c_str());
        Log::CloseFile();
        return 1;
    }
    if (_storeLock->Result() == StoreLock::Outcome::Unavailable) {
        Log::Warning("Settings store: " + _storeLock->Reason() +
                     "; a second game on the same settings file is not kept out");
    }
    // Only a run that starts leaves a log and a crash report behind.
    // A page has no state folder a player could open: its log goes to the browser's console.
    if (!options.Browser) {
        KeepRunRecords(options.LogFile.empty());
    }
    std::filesystem::create_directories(wo.DataDir, ec);
    // What runs killed while writing the art cache left is cleared now, not at the first picture.
    if (!wo.ArtCacheDir.empty()) {
        ArtCache(wo.ArtCacheDir).Prepare();
    }
    world.Scenes().Load(options.Scene.empty() ? scenes.front() : options.Scene);
    if (!options.Screenshots.empty()) {
        std::filesystem::create_directories(options.Screenshots, ec);
    }

    _input = &world.Get<Input>();
    _renderer = &world.Get<Renderer>();
    Renderer& renderer = *_renderer;
    _display = &renderer.GetDisplay();
    Display& display = *_display;
    // The keyboard and gamepad stand in for the pointer.
    world.Get<game::KeyControls>();
    _window = &world.Get<game::WindowControls>();
    if (!_headless) {
        _drawing = display.OpenWindow(options.Width, options.Height, "Panelworks");
        if (!_drawing) {
            Log::Warning("No window could be opened; playing _headless");
            _headless = true;
        }
    }
    if (_headless && options.NoDraw) {
        // Nothing is shown, so frames are drawn only when a screenshot asks for one, and the
        // drawing context is opened only when the first one does.
        display.OpenHeadlessOnDemand(options.Width, options.Height);
        renderer.DrawFrames = false;
        _drawing = display.IsOpen();
    } else if (_headless) {
        _drawing = display.OpenHeadless(options.Width, options.Height);
    } else if (options.Browser && options.NoDraw && _drawing) {
        // A page played for a test draws only the frames its screenshots need, as the desktop's
        // headless run does; the canvas keeps the last frame drawn.
        renderer.DrawFrames = false;
    }
    if (!_drawing) {
        display.Resize(options.Width, options.Height); // the screen's size still holds for the pointer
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
        if (_options.Screenshots.empty() || !_drawing) {
            if (!_screenshotWarned) {
                Log::Warning(_drawing ? "Screenshots are not written: no --screenshots folder given"
                                      : "Screenshots are not written: nothing is drawn");
                _screenshotWarned = true;
            }
            return;
        }
        if (!_display->IsOpen()) {
            _drawing = false; // the deferred frame could not be opened (logged)
            return;
        }
        // The shot is this frame as it is drawn at the drawing moment (so a shot at 0.00 is the
        // first frame, not the nothing before it); it is read once the rasteriser is done with
        // it (before the context is next used), and its compression and file go to the
        // writer's thread.
        std::string file = _options.Screenshots + "/" + name + ".png";
        _display->CaptureFrame([writer = _screenshots.get(), file](std::shared_ptr<Texture> frame) {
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
    // Whatever this frame does to the screen (F11, the settings screen's switch) comes of the
    // player's press in it only when its input holds one.
    _display->SetPlayerGesture(false);
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        if (event.type == SDL_KEYDOWN || event.type == SDL_KEYUP || event.type == SDL_MOUSEBUTTONDOWN ||
            event.type == SDL_MOUSEBUTTONUP || event.type == SDL_FINGERDOWN || event.type == SDL_FINGERUP) {
            _display->SetPlayerGesture(true);
        }
        if (event.type == SDL_QUIT) {
            _world->Quit();
        } else if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
            _display->Resize(event.window.data1, event.window.data2);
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
    if (_display->FollowWindow()) {
        _window->OnFullScreenChanged(_display->IsFullScreen());
    } else if (_display->TakeHeldBackFullScreen()) {
        _window->OnFullScreenHeldBack();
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
    if (_options.Development) {
        auto start = std::chrono::steady_clock::now();
        world.Frame();
        LogFrameTimes(start, std::chrono::steady_clock::now());
    } else {
        world.Frame();
    }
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

void PlaySession::LogFrameTimes(std::chrono::steady_clock::time_point start,
                                std::chrono::steady_clock::time_point now) {
    if (_statFrames == 0) {
        _statStart = start;
    }
    double workSeconds = std::chrono::duration<double>(now - start).count();
    ++_statFrames;
    _statWork += workSeconds;
    _statLongest = std::max(_statLongest, workSeconds);
    double elapsed = std::chrono::duration<double>(now - _statStart).count();
    if (elapsed < 1.0) {
        return;
    }
    // The work is the frame itself (game, drawing, the swap); the rest of the second went to
    // pacing, window events and the system. What was made meanwhile tells a slow second's cause.
    int drawn = ArtCache::BackgroundDrawn();
    int made = GeneratedClip::SynthesisedCount();
    int read = ClipCache::DiskReads();
    char line[300];
    std::snprintf(line, sizeof line,
                  "Frame times: %d frames in %.2f s (%.1f a second), work %.1f ms a frame on average, "
                  "longest %.1f ms; %d pictures drawn, %d sounds made, %d read meanwhile",
                  _statFrames, elapsed, _statFrames / elapsed, 1000.0 * _statWork / _statFrames,
                  1000.0 * _statLongest, drawn - _statDrawn, made - _statMade, read - _statRead);
    Log::Info(line);
    _statDrawn = drawn;
    _statMade = made;
    _statRead = read;
    _statStart = now;
    _statFrames = 0;
    _statWork = 0.0;
    _statLongest = 0.0;
}

int PlaySession::PaceRate() const {
    return _headless ? 0 : _world->GetTime().TargetFrameRate;
}

int PlaySession::Finish() {
    _display->SettleScreenRead();
    _screenshots->Finish();
    if (!_options.Screenshots.empty() && _drawing) {
        // Says what was written, not what was asked for: a full disk fails every one.
        std::printf("%d screenshots written to %s", _screenshots->Written(), _options.Screenshots.c_str());
        if (_screenshots->Failed() > 0) {
            std::printf("; %d could not be written (see the log)", _screenshots->Failed());
        }
        std::printf("\n");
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
