#pragma once

#include "platform/core/World.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/ScreenMode.h"
#include "platform/render/Texture.h"

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace pw {

class GpuDevice;

// The screen: a window or a headless frame, its size and display modes, presenting what was
// drawn, and reading pixels back (the screen, screenshots, render textures). It draws nothing
// itself; the Renderer draws into the context it holds. Without an open screen the game runs
// on and nothing is drawn or read.
class Display : public Service {
public:
    // Before the renderer, which draws into it: it is made first and goes last.
    static constexpr int ServicePriority = 490;
    explicit Display(World& world);
    ~Display() override;
    Display(const Display&) = delete;
    Display& operator=(const Display&) = delete;

    // A window with an OpenGL ES 3.0 context (desktop GL 3.3 where ES is missing). False after
    // a logged error.
    bool OpenWindow(int width, int height, const std::string& title);
    // Drawing into an offscreen frame through EGL's surfaceless platform. False after a logged error.
    bool OpenHeadless(int width, int height);
    // A headless frame whose drawing context is opened at the first moment something must be
    // drawn or read (a screenshot, a copy into a render texture): a run that never draws never
    // loads the GL driver. Until then the display counts as open; an open that fails then is
    // logged once and the display is closed.
    void OpenHeadlessOnDemand(int width, int height);
    // True while an on-demand headless frame has not needed its context yet.
    bool IsDeferred() const { return _deferred; }
    bool IsOpen() const;
    bool IsHeadless() const;
    void Close();
    // Sets the screen (window or headless frame) size; also allowed while nothing is open. The
    // pointer's space (ScreenSize) follows.
    void Resize(int width, int height);
    int Width() const { return _width; }
    int Height() const { return _height; }

    // Screen modes. A window offers its display's modes; a headless frame (or nothing open)
    // offers the size it was opened with, or the modes given to OfferModes. Ascending by width,
    // height, then refresh rate.
    std::vector<Resolution> Resolutions() const;
    Resolution CurrentResolution() const { return {_width, _height, _refreshRate}; }
    bool IsFullScreen() const { return _fullScreen; }
    // The screen takes the size and mode; the next drawn frame has them (a window may settle on
    // the display's nearest mode). A size that is not positive is refused with a logged error.
    void SetResolution(int width, int height, bool fullScreen);
    void SetFullScreen(bool fullScreen) { SetResolution(_width, _height, fullScreen); }
    // A page's canvas goes full screen only while the browser handles the player's key or tap,
    // so the app says whether this frame's live input holds one (a key, button or finger
    // pressed or let go); a switch to full screen in a frame without one (a stored or first-run
    // setting applied as a scene starts) leaves the page as it is, or the browser would hold it
    // back and go full screen at some later tap. A desktop window switches at any moment.
    void SetPlayerGesture(bool gesture) { _playerGesture = gesture; }
    // Takes the window's full-screen state where it changed without the game (the browser's Esc,
    // a request the browser did not grant). True when IsFullScreen changed.
    bool FollowWindow();
    // Whether a switch to full screen was held back for want of the player's key or tap since the
    // last call: the page stays windowed, and the game's setting should say so (a returning
    // player's stored full screen cannot be taken up as the page opens).
    bool TakeHeldBackFullScreen() { return std::exchange(_heldBackFullScreen, false); }
    // The modes a headless frame offers instead of its own size (tests, a simulated display).
    void OfferModes(std::vector<Resolution> modes) { _offeredModes = std::move(modes); }

    // The drawing context for whoever draws or reads now, opened at this moment when it was
    // deferred. A frame held back by ReadScreenLater is read first, since what comes next may
    // draw over it. nullptr when nothing can be drawn.
    GpuDevice* Context();
    // Context() for the start of a drawn frame: the frame follows the window's size, the
    // pointer's space follows the frame, and GL objects of freed textures go.
    GpuDevice* BeginFrame();
    // The context if one is open, without opening a deferred one; nullptr otherwise.
    GpuDevice* Device() const { return _device.get(); }
    // Shows the frame in a window. Headless, shown false sends it to the rasteriser without
    // waiting (a frame drawn only to be read), and the read that wants it waits for it.
    void Present(bool shown = true);

    // The last drawn frame, rows top to bottom, RGBA8; nullptr when nothing is open.
    std::shared_ptr<Texture> ReadScreen();
    // ReadScreen's frame handed to done later, so that the software rasteriser finishes the
    // frame while the game goes on: at the latest just before anything next uses the drawing
    // context (a draw, a copy, a read, a resize, Close), or at SettleScreenRead. A second call
    // before then reads the first frame at once. done gets nullptr when the read fails (logged).
    void ReadScreenLater(std::function<void(std::shared_ptr<Texture>)> done);
    // Reads a frame ReadScreenLater is holding back, now.
    void SettleScreenRead();
    // PNG of the last drawn frame. False after a logged error naming the file.
    bool SaveScreenshot(const std::string& file);

    // The frame being made, as it is drawn: done gets it after this frame's drawing moment (a
    // capture asked for after that moment gets the next frame's), read as ReadScreenLater reads,
    // so the rasteriser finishes it while the game goes on. The drawing moment draws a frame a
    // capture waits for even when the renderer's DrawFrames is off. This is how a script's
    // screenshot shows the frame of its moment, the first one too; ReadScreen only gives what was
    // drawn last, which before the first drawing moment is nothing. done gets nullptr when the
    // frame could not be drawn or read (logged).
    void CaptureFrame(std::function<void(std::shared_ptr<Texture>)> done);
    bool IsCaptureWaiting() const { return !_captures.empty(); }
    // Called by the renderer once this frame is drawn and presented: hands the waiting captures
    // their frame.
    void FrameDrawn();

    // The pixels of a render texture into a new CPU texture (RGBA8).
    std::shared_ptr<Texture> ReadPixels(const std::shared_ptr<RenderTexture>& source);
    // The pixels of a render texture into a CPU texture of the same size, in its format; false
    // after a logged error when nothing is open or the sizes differ. Call Apply yourself.
    bool ReadPixels(const std::shared_ptr<RenderTexture>& source, Texture& into);

private:
    void SetSize(int width, int height);

    World& _world;
    std::unique_ptr<GpuDevice> _device;
    bool _deferred = false;
    std::function<void(std::shared_ptr<Texture>)> _screenRead;            // ReadScreenLater's, until read
    std::vector<std::function<void(std::shared_ptr<Texture>)>> _captures; // until the frame is drawn
    // The screen size, also while nothing is open (cameras convert points with it).
    int _width = 1280;
    int _height = 720;
    int _refreshRate = 60;
    bool _fullScreen = false;
    bool _playerGesture = false;
    bool _heldBackFullScreen = false;
    std::vector<Resolution> _offeredModes;
};

} // namespace pw
