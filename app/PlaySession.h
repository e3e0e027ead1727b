#pragma once

#include "app/Commands.h"
#include "platform/core/StoreLock.h"

#include <chrono>
#include <memory>
#include <optional>

namespace pw {
class World;
class Input;
class Renderer;
class Display;
class SoundEngine;
class ScreenshotWriter;
namespace game {
class WindowControls;
}
} // namespace pw

namespace pw::app {

// One run of `play`, a frame at a time: Start sets the game up, Frame plays one frame (window
// events, then the world's frame) and says whether to go on, Finish settles what is still being
// written. The desktop calls Frame in a loop; the browser calls it before each repaint.
class PlaySession {
public:
    explicit PlaySession(PlayOptions options);
    ~PlaySession();
    PlaySession(const PlaySession&) = delete;
    PlaySession& operator=(const PlaySession&) = delete;

    // 0 when the game is ready to play; else the command's exit code (the reason printed).
    int Start();
    // False once the run is over: the game quit, the time limit or the script's end was reached.
    bool Frame();
    // The command's exit code.
    int Finish();

    // Frames a second a windowed desktop run waits for between frames; 0: as fast as it goes
    // (headless, fixed-frame runs).
    int PaceRate() const;

    // The running game, once Start has made it.
    World& GetWorld() { return *_world; }

private:
    void PumpWindowEvents();
    // --dev: once a second of real time, a log line with the frames played and what they cost.
    void LogFrameTimes(std::chrono::steady_clock::time_point start,
                       std::chrono::steady_clock::time_point end);

    PlayOptions _options;
    bool _headless = false;
    bool _drawing = false;
    bool _screenshotWarned = false;
    std::optional<double> _limit;
    double _scriptEnded = -1.0;
    // The frame-time log's second so far: its start on the steady clock, frames, work.
    std::chrono::steady_clock::time_point _statStart;
    int _statFrames = 0;
    double _statWork = 0.0;
    double _statLongest = 0.0;
    int _statDrawn = 0;
    int _statMade = 0;
    int _statRead = 0;
    // Made before the world and let go after it, so that its last save is still the only one.
    std::optional<StoreLock> _storeLock;
    std::unique_ptr<World> _world;
    std::unique_ptr<ScreenshotWriter> _screenshots;
    Input* _input = nullptr;
    Renderer* _renderer = nullptr;
    Display* _display = nullptr;
    SoundEngine* _sound = nullptr;
    game::WindowControls* _window = nullptr;
};

} // namespace pw::app
