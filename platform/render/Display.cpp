/*
 * Owns the one drawing device and the screen size around it, and settles when pixels are read
 * back. Drawing and reading reach the device through Context, which first finishes a held-back
 * screen read and then opens a deferred headless device. BeginFrame starts a frame, Present shows
 * it, and FrameDrawn hands the waiting captures one shared read. SetSize keeps the width, the
 * height and the world's ScreenSize in step, while a window's own size changes are picked up at
 * the next BeginFrame.
 */
#include "platform/render/Display.h"

#include "platform/core/Log.h"
#include "platform/core/ScreenSize.h"
#include "platform/render/GpuDevice.h"

#include <algorithm>
#include <filesystem>

namespace pw {

// The messages keep the "Renderer:" prefix players and scripts have always seen in the log: the
// display is the screen half of what was one renderer.

Display::Display(World& world) : _world(world) {}

Display::~Display() {
    Close();
}

bool Display::OpenWindow(int width, int height, const std::string& title) {
    // The old device must go first: GpuDevice refuses to open a second context while one is live.
    Close();
    _device = GpuDevice::CreateWindow(width, height, title);
    if (!_device) {
        return false;
    }
    _fullScreen = false;
    SetSize(width, height);
    return true;
}

bool Display::OpenHeadless(int width, int height) {
    Close();
    _device = GpuDevice::CreateHeadless(width, height);
    if (!_device) {
        return false;
    }
    // Modes given to OfferModes earlier are kept; otherwise the opening size at 60 Hz is the one
    // mode offered.
    if (_offeredModes.empty()) {
        _offeredModes = {{width, height, 60}};
    }
    SetSize(width, height);
    return true;
}

void Display::OpenHeadlessOnDemand(int width, int height) {
    Close();
    // The size is checked now, with the limits ResizeScreen has, since the device that would
    // refuse it opens much later.
    if (width < 1 || height < 1 || width > 16384 || height > 16384) {
        Log::Error("Renderer: bad frame size " + std::to_string(width) + "x" + std::to_string(height));
        return;
    }
    _deferred = true;
    if (_offeredModes.empty()) {
        _offeredModes = {{width, height, 60}};
    }
    SetSize(width, height);
}

GpuDevice* Display::Context() {
    SettleScreenRead(); // whatever comes next may draw over the frame held back
    if (_device) {
        return _device.get();
    }
    if (!_deferred) {
        return nullptr;
    }
    // Cleared before the attempt, so a failed open is logged once and IsOpen then answers false.
    _deferred = false;
    _device = GpuDevice::CreateHeadless(_width, _height);
    if (!_device) {
        Log::Error("Renderer: the headless frame could not be opened; nothing more is drawn");
        return nullptr;
    }
    return _device.get();
}

GpuDevice* Display::BeginFrame() {
    // A pointer space made or set after the screen was sized learns the screen's size here.
    ScreenSize& screen = _world.Get<ScreenSize>();
    if (screen.Width() != _width || screen.Height() != _height) {
        screen.Set(_width, _height);
    }
    GpuDevice* device = Context();
    if (device == nullptr) {
        return nullptr;
    }
    // A headless frame keeps its size; a window may have been resized by the player, and Resize
    // returns early when nothing changed.
    if (!device->IsHeadless()) {
        int w = 0;
        int h = 0;
        device->WindowSize(w, h);
        Resize(w, h);
    }
    device->CollectGarbage();
    return device;
}

bool Display::IsOpen() const {
    return _device != nullptr || _deferred;
}

bool Display::IsHeadless() const {
    return _deferred || (_device != nullptr && _device->IsHeadless());
}

void Display::Close() {
    // The held-back read needs the device, so it is settled before the device goes.
    SettleScreenRead();
    _device.reset();
    _deferred = false;
}

void Display::Resize(int width, int height) {
    if (width < 1 || height < 1) {
        Log::Error("Renderer: bad screen size " + std::to_string(width) + "x" + std::to_string(height));
        return;
    }
    if (width == _width && height == _height) {
        return;
    }
    // ResizeScreen replaces the frame's pixels, so a frame still waiting to be read is read first.
    // If the resize fails, the old size stands.
    SettleScreenRead();
    if (_device && !_device->ResizeScreen(width, height)) {
        return;
    }
    SetSize(width, height);
}

void Display::SetSize(int width, int height) {
    _width = width;
    _height = height;
    _world.Get<ScreenSize>().Set(width, height);
}

std::vector<Resolution> Display::Resolutions() const {
    std::vector<Resolution> out;
    if (_device && !_device->IsHeadless()) {
        out = _device->DisplayModes();
    }
    // Falls back from the window's modes to the offered ones, then to the current size, so the
    // list is never empty.
    if (out.empty()) {
        out = _offeredModes;
    }
    if (out.empty()) {
        out = {CurrentResolution()};
    }
    std::stable_sort(out.begin(), out.end(), [](const Resolution& a, const Resolution& b) {
        if (a.Width != b.Width) {
            return a.Width < b.Width;
        }
        if (a.Height != b.Height) {
            return a.Height < b.Height;
        }
        return a.RefreshRate < b.RefreshRate;
    });
    return out;
}

void Display::SetResolution(int width, int height, bool fullScreen) {
    if (width < 1 || height < 1) {
        Log::Error("Renderer: resolution must be positive, got " + std::to_string(width) + "x" +
                   std::to_string(height));
        return;
    }
    bool window = _device && !_device->IsHeadless();
    // Only a change from windowed to full screen can be held back; a size change while already
    // full screen passes.
    if (fullScreen && !_fullScreen && window && _device->FullScreenNeedsGesture() && !_playerGesture) {
        Log::Info("Renderer: full screen waits for the player's key or tap (F11, Alt+Enter or the settings "
                  "screen); the page stays as it is");
        fullScreen = false;
        _heldBackFullScreen = true;
    }
    _fullScreen = fullScreen;
    // The list ascends by refresh rate within a size, so the first match is the lowest: with
    // 1920x1080 at 60 and 144, 60 is taken. Without a match the old rate stays.
    for (const Resolution& mode : Resolutions()) {
        if (mode.Width == width && mode.Height == height) {
            _refreshRate = mode.RefreshRate;
            break;
        }
    }
    if (window) {
        // The window answers with its new size, which the next frame's drawing takes.
        _device->SetWindowMode(width, height, fullScreen);
        return;
    }
    Resize(width, height);
}

bool Display::FollowWindow() {
    if (!_device || _device->IsHeadless()) {
        return false;
    }
    // WindowFullScreen hands back the asked state outside the browser, so only a page can report a
    // change here.
    bool now = _device->WindowFullScreen(_fullScreen);
    if (now == _fullScreen) {
        return false;
    }
    _fullScreen = now;
    return true;
}

void Display::Present(bool shown) {
    if (_device) {
        _device->Present(shown);
    }
}

std::shared_ptr<Texture> Display::ReadScreen() {
    GpuDevice* device = Context();
    if (device == nullptr) {
        Log::Error("Renderer: nothing is open to read the screen from");
        return nullptr;
    }
    auto texture = Texture::Create(_width, _height);
    if (!texture || !device->ReadTarget(nullptr, _width, _height, texture->Pixels())) {
        Log::Error("Renderer: reading the screen failed");
        return nullptr;
    }
    return texture;
}

void Display::ReadScreenLater(std::function<void(std::shared_ptr<Texture>)> done) {
    // Context settles an earlier pending read before the new callback takes its place.
    if (Context() == nullptr) {
        Log::Error("Renderer: nothing is open to read the screen from");
        done(nullptr);
        return;
    }
    _screenRead = std::move(done);
}

void Display::SettleScreenRead() {
    if (!_screenRead) {
        return;
    }
    // Moved out and emptied before ReadScreen, which comes back here through Context: a callback
    // still stored would start the same read again without end.
    std::function<void(std::shared_ptr<Texture>)> done = std::move(_screenRead);
    _screenRead = nullptr;
    done(ReadScreen());
}

bool Display::SaveScreenshot(const std::string& file) {
    std::shared_ptr<Texture> image = ReadScreen();
    if (!image) {
        Log::Error("Renderer: no screenshot written to " + file);
        return false;
    }
    std::error_code ec;
    std::filesystem::path parent = std::filesystem::path(file).parent_path();
    // A bare file name has no parent folder to make.
    if (!parent.empty()) {
        std::filesystem::create_directories(parent, ec);
    }
    return image->SavePng(file);
}

void Display::CaptureFrame(std::function<void(std::shared_ptr<Texture>)> done) {
    if (done) {
        _captures.push_back(std::move(done));
    }
}

void Display::FrameDrawn() {
    // Without a waiting capture no pixels are read, so ordinary frames do not pay for a read.
    if (_captures.empty()) {
        return;
    }
    // Every capture of the frame shares one read; nobody changes a captured frame.
    ReadScreenLater([captures = std::move(_captures)](std::shared_ptr<Texture> frame) {
        for (const auto& done : captures) {
            done(frame);
        }
    });
    _captures.clear();
}

std::shared_ptr<Texture> Display::ReadPixels(const std::shared_ptr<RenderTexture>& source) {
    if (!source) {
        Log::Error("Renderer: ReadPixels has no source");
        return nullptr;
    }
    auto texture = Texture::Create(source->Width(), source->Height());
    if (!texture || !ReadPixels(source, *texture)) {
        return nullptr;
    }
    return texture;
}

bool Display::ReadPixels(const std::shared_ptr<RenderTexture>& source, Texture& into) {
    // Context may open a deferred device, so it is asked only when there is a source to read.
    GpuDevice* device = source ? Context() : nullptr;
    if (device == nullptr) {
        Log::Error("Renderer: ReadPixels needs an open window or headless frame and a source");
        return false;
    }
    if (into.Width() != source->Width() || into.Height() != source->Height() || !into.IsReadable()) {
        Log::Error("Renderer: ReadPixels into a texture of another size (" + std::to_string(into.Width()) +
                   "x" + std::to_string(into.Height()) + " for " + std::to_string(source->Width()) + "x" +
                   std::to_string(source->Height()) + ")");
        return false;
    }
    std::vector<std::uint8_t> rgba;
    if (!device->ReadTarget(source.get(), source->Width(), source->Height(), rgba)) {
        Log::Error("Renderer: reading a render texture failed");
        return false;
    }
    // ReadTarget gives four bytes a pixel. An RGBA8 texture takes the buffer whole; otherwise
    // three are kept and alpha is dropped, so pixel 2 moves from byte 8 to byte 6.
    if (into.Format() == TextureFormat::RGBA8) {
        into.Pixels() = std::move(rgba);
    } else {
        std::vector<std::uint8_t>& out = into.Pixels();
        for (std::size_t i = 0, o = 0; i < rgba.size(); i += 4, o += 3) {
            out[o] = rgba[i];
            out[o + 1] = rgba[i + 1];
            out[o + 2] = rgba[i + 2];
        }
    }
    return true;
}

} // namespace pw
