/*
 * Holds the one OpenGL context, in a window or headless, and the GL work done through it. Drawing
 * goes into an offscreen frame or a render texture: BindTarget picks it, MapVertices and
 * MapIndices hand out room in streaming buffers, Bind sets program, uniforms and textures, and
 * DrawQuads or DrawIndexed draws; Present then copies the frame to the window. Textures, targets
 * and programs are made on first use and stamped with the context's generation number, so names
 * from a closed context are not taken for live ones. Freed names wait in a shared queue until
 * CollectGarbage.
 */
#include "platform/render/GpuDevice.h"
#include "platform/render/PageFullScreen.h"

#include "platform/core/Log.h"
#include "platform/render/Renderer.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GLES3/gl3.h>
#include <SDL2/SDL.h>

#include <algorithm>
#include <cstring>
#include <mutex>

#ifndef GL_TEXTURE_MAX_ANISOTROPY_EXT
#define GL_TEXTURE_MAX_ANISOTROPY_EXT 0x84FE
#endif

namespace pw {

namespace {

// Browsers' WebGL maps no buffers: Emscripten stands in with a copy uploaded at unmap, which it
// offers for write-and-invalidate-buffer access only. Its copy never overwrites what queued draws
// read, so that access means the same there.
#ifdef __EMSCRIPTEN__
constexpr GLbitfield StreamMapAccess = GL_MAP_WRITE_BIT | GL_MAP_INVALIDATE_BUFFER_BIT;
#else
// The flags promise GL that nothing queued reads the mapped bytes, so mapping need not wait.
// MapVertices and MapIndices keep that promise by moving a head forward and taking fresh storage
// when full.
constexpr GLbitfield StreamMapAccess =
    GL_MAP_WRITE_BIT | GL_MAP_INVALIDATE_RANGE_BIT | GL_MAP_UNSYNCHRONIZED_BIT;
#endif

// WebGL takes a shader's version only on its very first line, where desktop drivers let comments
// and blank lines come first (a content shader's stage starts with the file's header comment).
// The version line moves to the top, and a line directive keeps the numbers errors give.
void MoveVersionFirst(std::string& text) {
    std::size_t at = text.find("#version");
    if (at == std::string::npos || at == 0) {
        return;
    }
    std::size_t lines = 0;
    for (std::size_t start = 0; start < at; ++lines) {
        std::size_t end = text.find('\n', start);
        std::size_t first = text.find_first_not_of(" \t\r", start);
        if (end == std::string::npos || end > at) {
            return; // something on the version's own line before it
        }
        if (first < end && text.compare(first, 2, "//") != 0) {
            return; // code before the version: left for the compiler to report
        }
        start = end + 1;
    }
    std::size_t end = text.find('\n', at);
    std::string version = text.substr(at, end == std::string::npos ? std::string::npos : end - at);
    std::string rest = end == std::string::npos ? std::string() : text.substr(end + 1);
    text = version + "\n#line " + std::to_string(lines + 2) + "\n" + rest;
}

#ifdef __EMSCRIPTEN__
constexpr bool WindowHasDisplayModes = false;
#else
constexpr bool WindowHasDisplayModes = true;
#endif

// Counts the contexts opened. The first is 1 and 0 stands for none, so a stamp of 0 never matches
// a live context.
std::uint64_t g_generation = 0;
bool g_live = false;

// Names waiting for deletion. GL calls need the context current on the calling thread, so an owner
// going away only queues its names here, under the lock.
struct Garbage {
    std::mutex Mutex;
    std::vector<unsigned> Textures;
    std::vector<unsigned> Framebuffers;
    std::vector<unsigned> Programs;
};
Garbage& TheGarbage() {
    static Garbage garbage;
    return garbage;
}

GLint WrapOf(WrapMode mode) {
    switch (mode) {
    case WrapMode::Repeat:
        return GL_REPEAT;
    case WrapMode::Mirror:
        return GL_MIRRORED_REPEAT;
    case WrapMode::Clamp:
        break;
    }
    return GL_CLAMP_TO_EDGE;
}

} // namespace

std::uint64_t GpuDevice::Generation() {
    return g_live ? g_generation : 0;
}

void GpuDevice::QueueDelete(unsigned texture, unsigned framebuffer, unsigned program,
                            std::uint64_t generation) {
    if (!g_live || generation != g_generation) {
        return; // the context that owned them is gone, and the names with it
    }
    Garbage& g = TheGarbage();
    std::lock_guard lock(g.Mutex);
    if (texture != 0) {
        g.Textures.push_back(texture);
    }
    if (framebuffer != 0) {
        g.Framebuffers.push_back(framebuffer);
    }
    if (program != 0) {
        g.Programs.push_back(program);
    }
}

// Needs the context current; Display::BeginFrame calls it at the start of a frame, before anything
// is drawn.
void GpuDevice::CollectGarbage() {
    Garbage& g = TheGarbage();
    std::lock_guard lock(g.Mutex);
    if (!g.Textures.empty()) {
        glDeleteTextures(static_cast<GLsizei>(g.Textures.size()), g.Textures.data());
    }
    if (!g.Framebuffers.empty()) {
        glDeleteFramebuffers(static_cast<GLsizei>(g.Framebuffers.size()), g.Framebuffers.data());
    }
    for (unsigned p : g.Programs) {
        // The record goes with the name, since GL may give the same number to a later program.
        // ProgramFor links again when it finds no record.
        _programs.erase(p);
        glDeleteProgram(p);
    }
    g.Textures.clear();
    g.Framebuffers.clear();
    g.Programs.clear();
}

std::unique_ptr<GpuDevice> GpuDevice::CreateHeadless(int width, int height) {
    if (g_live) {
        Log::Error("Renderer: a drawing context is already open");
        return nullptr;
    }
    auto getPlatformDisplay =
        reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (getPlatformDisplay == nullptr) {
        Log::Error("Renderer: EGL has no eglGetPlatformDisplayEXT; headless drawing is unavailable");
        return nullptr;
    }
    EGLDisplay display = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, nullptr, nullptr);
    EGLint major = 0;
    EGLint minor = 0;
    if (display == EGL_NO_DISPLAY || eglInitialize(display, &major, &minor) == EGL_FALSE) {
        Log::Error("Renderer: cannot open the surfaceless EGL display (error " +
                   std::to_string(eglGetError()) + ")");
        return nullptr;
    }
    eglBindAPI(EGL_OPENGL_ES_API);
    const EGLint attributes[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 0, EGL_NONE};
    EGLContext context = eglCreateContext(display, EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT, attributes);
    if (context == EGL_NO_CONTEXT ||
        eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, context) == EGL_FALSE) {
        Log::Error("Renderer: cannot make an OpenGL ES 3.0 context (EGL error " +
                   std::to_string(eglGetError()) + ")");
        if (context != EGL_NO_CONTEXT) {
            eglDestroyContext(display, context);
        }
        eglTerminate(display);
        return nullptr;
    }
    std::unique_ptr<GpuDevice> device(new GpuDevice());
    // The handles go into the device before InitCommon, so that if a later step fails the
    // destructor releases the context.
    device->_eglDisplay = display;
    device->_eglContext = context;
    if (!device->InitCommon() || !device->ResizeScreen(width, height)) {
        return nullptr;
    }
    return device;
}

std::unique_ptr<GpuDevice> GpuDevice::CreateWindow(int width, int height, const std::string& title) {
    if (g_live) {
        Log::Error("Renderer: a drawing context is already open");
        return nullptr;
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        Log::Error(std::string("Renderer: cannot start SDL video: ") + SDL_GetError());
        return nullptr;
    }
    std::unique_ptr<GpuDevice> device(new GpuDevice());
    // SDL reads these attributes when the window and context are created, so each attempt sets
    // them first and makes a window of its own.
    auto tryContext = [&](int profile, int major, int minor) {
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, profile);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, major);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, minor);
        SDL_Window* window =
            SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                             SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_SHOWN);
        if (window == nullptr) {
            return false;
        }
        SDL_GLContext context = SDL_GL_CreateContext(window);
        if (context == nullptr) {
            SDL_DestroyWindow(window);
            return false;
        }
        device->_window = window;
        device->_glContext = context;
        return true;
    };
    if (!tryContext(SDL_GL_CONTEXT_PROFILE_ES, 3, 0)) {
        // Desktop GL 3.3 runs the same shaders with a different version line.
        if (!tryContext(SDL_GL_CONTEXT_PROFILE_CORE, 3, 3)) {
            Log::Error(std::string("Renderer: cannot open a window with OpenGL ES 3.0 or GL 3.3: ") +
                       SDL_GetError());
            // No window is stored in the device at this point, so its destructor will not shut the
            // video subsystem down and it is done here.
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
            return nullptr;
        }
        device->_desktopGl = true;
    }
    SDL_GL_SetSwapInterval(1);
    if (!device->InitCommon() || !device->ResizeScreen(width, height)) {
        return nullptr;
    }
    return device;
}

// Needs a current context. Sets the state the rest of the class takes for granted: one vertex
// array bound, blending on, depth test and culling off, tightly packed pixel rows.
bool GpuDevice::InitCommon() {
    g_live = true;
    // A new number makes the stamps that textures, targets and shaders carry from an earlier
    // context out of date.
    ++g_generation;
    const char* extensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    _anisotropy = extensions != nullptr && std::strstr(extensions, "texture_filter_anisotropic") != nullptr;
    glGenVertexArrays(1, &_vao);
    glBindVertexArray(_vao);
    glGenBuffers(1, &_vbo);
    glGenBuffers(1, &_ibo);
    glGenBuffers(1, &_quadIbo);
    glBindBuffer(GL_ARRAY_BUFFER, _vbo);
    glEnableVertexAttribArray(0);
    glEnableVertexAttribArray(1);
    glEnableVertexAttribArray(2);
    // Locations 0, 1 and 2 match the names Link binds. The vertex array remembers _vbo by name, so
    // MapVertices can give that buffer new storage without setting the pointers again.
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex2D),
                          reinterpret_cast<void*>(offsetof(Vertex2D, Position)));
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex2D),
                          reinterpret_cast<void*>(offsetof(Vertex2D, UV)));
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex2D),
                          reinterpret_cast<void*>(offsetof(Vertex2D, Tint)));
    glGenTextures(1, &_white);
    glBindTexture(GL_TEXTURE_2D, _white);
    // Stands in for a missing texture: multiplying by white leaves a colour unchanged.
    const std::uint8_t white[4] = {255, 255, 255, 255};
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glEnable(GL_BLEND);
    // Alpha has its own factors so that coverage adds up: 0.5 drawn over 0.5 gives 0.5 + 0.5 * 0.5
    // = 0.75, where the colour factors would give 0.5.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    // Rows are packed without padding. A row of 3 RGB pixels is 9 bytes, and GL's default
    // alignment of 4 would step 12.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    return true;
}

// GL objects are deleted while the context is still there, then the context goes, then the window
// it belongs to.
GpuDevice::~GpuDevice() {
    if (_screenFbo != 0) {
        glDeleteFramebuffers(1, &_screenFbo);
        glDeleteTextures(1, &_screenColor);
    }
    for (auto& [name, program] : _programs) {
        glDeleteProgram(name);
    }
    if (_vao != 0) {
        glDeleteBuffers(1, &_vbo);
        glDeleteBuffers(1, &_ibo);
        glDeleteBuffers(1, &_quadIbo);
        glDeleteVertexArrays(1, &_vao);
        glDeleteTextures(1, &_white);
    }
    {
        // Queued names die with the context; left here, they could delete objects of the next one
        // that got the same numbers.
        Garbage& g = TheGarbage();
        std::lock_guard lock(g.Mutex);
        g.Textures.clear();
        g.Framebuffers.clear();
        g.Programs.clear();
    }
    g_live = false;
    if (_eglDisplay != nullptr) {
        auto display = static_cast<EGLDisplay>(_eglDisplay);
        eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        eglDestroyContext(display, static_cast<EGLContext>(_eglContext));
        // The display stays initialised: terminating it unloads the driver, and opening the
        // next headless frame (every test does) would load it all again.
    }
    if (_window != nullptr) {
        SDL_GL_DeleteContext(static_cast<SDL_GLContext>(_glContext));
        SDL_DestroyWindow(_window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
}

// Gives the offscreen frame new storage and clears it to opaque black, so the earlier picture is
// lost; on success that frame is left bound. A size outside 1..16384 is refused before anything
// changes.
bool GpuDevice::ResizeScreen(int width, int height) {
    if (width < 1 || height < 1 || width > 16384 || height > 16384) {
        Log::Error("Renderer: bad frame size " + std::to_string(width) + "x" + std::to_string(height));
        return false;
    }
    ForgetState();
    if (_screenFbo == 0) {
        glGenFramebuffers(1, &_screenFbo);
        glGenTextures(1, &_screenColor);
    }
    glBindTexture(GL_TEXTURE_2D, _screenColor);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, _screenFbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, _screenColor, 0);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        Log::Error("Renderer: the frame buffer is incomplete");
        return false;
    }
    _screenWidth = width;
    _screenHeight = height;
    if (_window != nullptr) {
        int w = 0;
        int h = 0;
        SDL_GetWindowSize(_window, &w, &h);
        if (w != width || h != height) {
            SDL_SetWindowSize(_window, width, height);
        }
    }
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    return true;
}

bool GpuDevice::FullScreenNeedsGesture() const {
    // WindowHasDisplayModes is false only in the browser build, so this answers true for a page's
    // window alone.
    return _window != nullptr && !WindowHasDisplayModes;
}

bool GpuDevice::WindowFullScreen(bool asked) const {
#ifdef __EMSCRIPTEN__
    if (_window != nullptr) {
        PageFullScreen::State state = PageFullScreen::Current();
        // A request still pending counts as full screen only if the game asked for it, so
        // FollowWindow does not report a change while the browser decides.
        return state == PageFullScreen::State::On || (asked && state == PageFullScreen::State::Asked);
    }
#endif
    return asked;
}

std::vector<Resolution> GpuDevice::DisplayModes() const {
    std::vector<Resolution> out;
    // A page's canvas takes the size the page gives it; the browser offers no modes to choose.
    if (_window == nullptr || !WindowHasDisplayModes) {
        return out;
    }
    int display = std::max(0, SDL_GetWindowDisplayIndex(_window));
    int count = SDL_GetNumDisplayModes(display);
    for (int i = 0; i < count; ++i) {
        SDL_DisplayMode mode;
        if (SDL_GetDisplayMode(display, i, &mode) == 0 && mode.w > 0 && mode.h > 0) {
            // SDL gives a refresh rate of 0 when it is unknown; 60 is put in its place.
            out.push_back({mode.w, mode.h, mode.refresh_rate > 0 ? mode.refresh_rate : 60});
        }
    }
    return out;
}

void GpuDevice::SetWindowMode(int width, int height, bool fullScreen) {
    if (_window == nullptr) {
        return;
    }
#ifdef __EMSCRIPTEN__
    // A page cannot change the display's mode: its canvas goes full screen as it is, through the
    // browser's own full-screen API.
    if (fullScreen) {
        PageFullScreen::Request();
        return;
    }
    PageFullScreen::Leave();
    SDL_SetWindowSize(_window, width, height);
#else
    if (fullScreen) {
        SDL_DisplayMode wanted{};
        wanted.w = width;
        wanted.h = height;
        SDL_DisplayMode nearest{};
        int display = std::max(0, SDL_GetWindowDisplayIndex(_window));
        // The result is null when no mode is large enough; the window then keeps the display mode
        // it had.
        if (SDL_GetClosestDisplayMode(display, &wanted, &nearest) != nullptr) {
            SDL_SetWindowDisplayMode(_window, &nearest);
        }
        if (SDL_SetWindowFullscreen(_window, SDL_WINDOW_FULLSCREEN) != 0) {
            Log::Warning(std::string("Renderer: cannot switch to full screen: ") + SDL_GetError());
        }
        return;
    }
    // Full screen is left before the size is set, so that the size applies to the window.
    if (SDL_SetWindowFullscreen(_window, 0) != 0) {
        Log::Warning(std::string("Renderer: cannot leave full screen: ") + SDL_GetError());
    }
    SDL_SetWindowSize(_window, width, height);
#endif
}

// Makes a render texture's GL side on first use or after a context change, cleared to transparent
// black. A newly made texture stays bound to the active unit.
bool GpuDevice::EnsureTarget(RenderTexture& target) {
    if (target.GpuGeneration() == g_generation && target.GpuFramebuffer != 0) {
        return true;
    }
    unsigned texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, target.Width(), target.Height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 nullptr);
    // GL's default minifying filter wants mipmaps, which a target has none of; without a plain
    // filter the texture would be incomplete and could not be sampled.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // A target first used as a source while another one is bound: clear it, then give the
    // bound target back, or the draw would land in this one.
    GLint bound = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
    // Clearing respects the scissor, so it is switched off to reach the whole target and put back
    // afterwards.
    GLboolean scissor = glIsEnabled(GL_SCISSOR_TEST);
    glDisable(GL_SCISSOR_TEST);
    unsigned fbo = 0;
    glGenFramebuffers(1, &fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT);
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(bound));
    if (scissor) {
        glEnable(GL_SCISSOR_TEST);
    }
    target.SetGpuHandle(texture, target.Version(), g_generation);
    target.GpuFramebuffer = fbo;
    return true;
}

// Must come before SetViewport and SetScissor for a target, since it sets the viewport to the
// whole target, turns the scissor off and hands back the size. A null target means the offscreen
// frame.
void GpuDevice::BindTarget(RenderTexture* target, int& width, int& height) {
    ForgetState();
    if (target == nullptr) {
        glBindFramebuffer(GL_FRAMEBUFFER, _screenFbo);
        width = _screenWidth;
        height = _screenHeight;
    } else {
        EnsureTarget(*target);
        glBindFramebuffer(GL_FRAMEBUFFER, target->GpuFramebuffer);
        width = target->Width();
        height = target->Height();
    }
    glViewport(0, 0, width, height);
    glDisable(GL_SCISSOR_TEST);
}

void GpuDevice::SetViewport(int x, int y, int width, int height) {
    glViewport(x, y, width, height);
}

void GpuDevice::SetScissor(bool on, int x, int y, int width, int height) {
    if (on) {
        glEnable(GL_SCISSOR_TEST);
        // GL rejects negative sizes, so they become zero, a box that lets nothing through.
        glScissor(x, y, width < 0 ? 0 : width, height < 0 ? 0 : height);
    } else {
        glDisable(GL_SCISSOR_TEST);
    }
}

void GpuDevice::ClearTarget(const Color& color) {
    glClearColor(color.r, color.g, color.b, color.a);
    glClear(GL_COLOR_BUFFER_BIT);
}

// Binds the texture to the active unit, uploading first when its version or context stamp is out
// of date, and returns its GL name. The caller picks the unit beforehand, as Bind does.
unsigned GpuDevice::TextureHandle(Texture& texture) {
    if (texture.IsRenderTarget()) {
        EnsureTarget(static_cast<RenderTexture&>(texture));
        glBindTexture(GL_TEXTURE_2D, texture.GpuHandle());
    } else if (texture.GpuGeneration() != g_generation || texture.GpuVersion() != texture.Version()) {
        // In the same context the name is kept and only its contents change; a stamp from another
        // context means a fresh name.
        unsigned name = texture.GpuGeneration() == g_generation ? texture.GpuHandle() : 0;
        if (name == 0) {
            glGenTextures(1, &name);
        }
        glBindTexture(GL_TEXTURE_2D, name);
        bool rgb = texture.Format() == TextureFormat::RGB8;
        std::size_t expected =
            static_cast<std::size_t>(texture.Width()) * texture.Height() * texture.BytesPerPixel();
        // A buffer of another length is not handed to GL, which could read past its end; null
        // allocates storage with undefined contents. A 4x2 RGB8 texture must hold 24 bytes.
        const void* data = texture.Pixels().size() == expected ? texture.Pixels().data() : nullptr;
        int rx = 0, ry = 0, rw = 0, rh = 0;
        if (name == texture.GpuHandle() && data != nullptr && texture.PendingRect(rx, ry, rw, rh)) {
            // Only a part changed: copy those rows and columns straight out of the whole buffer.
            glPixelStorei(GL_UNPACK_ROW_LENGTH, texture.Width());
            // In a texture 8 wide, a change at column 2, row 1 starts reading at pixel 1 * 8 + 2 =
            // 10 and steps 8 pixels a row.
            glPixelStorei(GL_UNPACK_SKIP_PIXELS, rx);
            glPixelStorei(GL_UNPACK_SKIP_ROWS, ry);
            glTexSubImage2D(GL_TEXTURE_2D, 0, rx, ry, rw, rh, rgb ? GL_RGB : GL_RGBA, GL_UNSIGNED_BYTE, data);
            // Back to zero, or the next upload would be read with this texture's stride and
            // offsets.
            glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
            glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
            glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
            _lastUploadPixels = static_cast<std::size_t>(rw) * rh;
        } else {
            glTexImage2D(GL_TEXTURE_2D, 0, rgb ? GL_RGB8 : GL_RGBA8, texture.Width(), texture.Height(), 0,
                         rgb ? GL_RGB : GL_RGBA, GL_UNSIGNED_BYTE, data);
            _lastUploadPixels = static_cast<std::size_t>(texture.Width()) * texture.Height();
        }
        texture.MarkUploaded();
        if (texture.Filter == FilterMode::Trilinear) {
            // The smaller levels are built from level 0, so they must be made again after an
            // upload.
            glGenerateMipmap(GL_TEXTURE_2D);
        }
        texture.SetGpuHandle(name, texture.Version(), g_generation);
        if (texture.DropAfterUpload()) {
            texture.DropCpuCopy();
        }
    } else {
        glBindTexture(GL_TEXTURE_2D, texture.GpuHandle());
    }
    // Set on each call and not just after an upload, because the filter, wrap mode and anisotropy
    // are plain fields that can change without a new version.
    GLint minFilter = GL_LINEAR;
    GLint magFilter = GL_LINEAR;
    if (texture.Filter == FilterMode::Point) {
        minFilter = magFilter = GL_NEAREST;
    } else if (texture.Filter == FilterMode::Trilinear && !texture.IsRenderTarget()) {
        // Render targets have no smaller levels, so trilinear falls back to linear for them.
        minFilter = GL_LINEAR_MIPMAP_LINEAR;
    }
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, minFilter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, magFilter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, WrapOf(texture.Wrap));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, WrapOf(texture.Wrap));
    if (_anisotropy) {
        int level = texture.AnisoLevel < 1 ? 1 : (texture.AnisoLevel > 16 ? 16 : texture.AnisoLevel);
        glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MAX_ANISOTROPY_EXT, static_cast<float>(level));
    }
    return texture.GpuHandle();
}

// Returns 0 after logging when the stage does not compile; otherwise the caller has to delete the
// shader.
unsigned GpuDevice::Compile(unsigned stage, const std::string& source, const std::string& name) {
    std::string text = source;
    MoveVersionFirst(text);
    if (_desktopGl) {
        auto at = text.find("#version 300 es");
        if (at != std::string::npos) {
            text.replace(at, 15, "#version 330 core");
        }
    }
    unsigned shader = glCreateShader(stage);
    const char* src = text.c_str();
    glShaderSource(shader, 1, &src, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok == 0) {
        char log[2048] = {};
        glGetShaderInfoLog(shader, sizeof(log) - 1, nullptr, log);
        Log::Error("Shader " + name + ": the " + (stage == GL_VERTEX_SHADER ? "vertex" : "fragment") +
                   " stage does not compile: " + log);
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

// Builds a program and the list of uniforms Bind fills, recorded in _programs under the GL name.
// Returns nullptr after a logged error, with its shaders and program deleted.
GpuDevice::Program* GpuDevice::Link(const Shader& shader) {
    unsigned vs = Compile(GL_VERTEX_SHADER, shader.VertexSource(), shader.Name());
    unsigned fs = vs != 0 ? Compile(GL_FRAGMENT_SHADER, shader.FragmentSource(), shader.Name()) : 0;
    if (vs == 0 || fs == 0) {
        if (vs != 0) {
            glDeleteShader(vs);
        }
        return nullptr;
    }
    unsigned name = glCreateProgram();
    glAttachShader(name, vs);
    glAttachShader(name, fs);
    // Locations take effect at the link, so they are bound before it; they are the ones InitCommon
    // set the pointers for.
    glBindAttribLocation(name, 0, "aPosition");
    glBindAttribLocation(name, 1, "aUV");
    glBindAttribLocation(name, 2, "aColor");
    glLinkProgram(name);
    // GL puts the deletion off while the program still has the shaders attached, so they go with
    // it.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(name, GL_LINK_STATUS, &ok);
    if (ok == 0) {
        char log[2048] = {};
        glGetProgramInfoLog(name, sizeof(log) - 1, nullptr, log);
        Log::Error("Shader " + shader.Name() + ": the program does not link: " + log);
        glDeleteProgram(name);
        return nullptr;
    }
    Program program;
    program.Name = name;
    GLint count = 0;
    glGetProgramiv(name, GL_ACTIVE_UNIFORMS, &count);
    int unit = 0;
    for (GLint i = 0; i < count; ++i) {
        char uniformName[256] = {};
        GLint size = 0;
        GLenum type = 0;
        glGetActiveUniform(name, static_cast<GLuint>(i), sizeof(uniformName) - 1, nullptr, &size, &type,
                           uniformName);
        Program::Uniform u;
        u.Name = uniformName;
        u.Location = glGetUniformLocation(name, uniformName);
        u.Type = type;
        if (type == GL_SAMPLER_2D) {
            // Samplers get units 0, 1, 2 in the order GL lists them; other uniforms do not use one
            // up.
            u.Unit = unit++;
        }
        // Kept out of the list because it comes from the draw state and not from a property
        // lookup.
        if (u.Name == "uViewProj") {
            program.ViewProjection = u.Location;
            continue;
        }
        program.Uniforms.push_back(u);
    }
    return &(_programs[name] = std::move(program));
}

// Shaders cache their GL name in themselves, hence the const_cast. A failed link is remembered
// until the context changes, so the error is logged once and not at each draw.
GpuDevice::Program* GpuDevice::ProgramFor(const Shader& shader) {
    auto& s = const_cast<Shader&>(shader);
    if (s.GpuGeneration != g_generation) {
        s.GpuProgram = 0;
        s.GpuFailed = false;
        s.GpuGeneration = g_generation;
    }
    if (s.GpuFailed) {
        return nullptr;
    }
    // CollectGarbage may have taken the record out; the shader is then linked again.
    if (s.GpuProgram != 0) {
        auto it = _programs.find(s.GpuProgram);
        if (it != _programs.end()) {
            return &it->second;
        }
    }
    Program* program = Link(shader);
    if (program == nullptr) {
        s.GpuFailed = true;
        return nullptr;
    }
    s.GpuProgram = program->Name;
    return program;
}

// Sends program, uniforms and textures for the next draws, or nothing when the state equals the
// last one. Shaders, textures, blocks, materials and globals are compared by address, so one
// changed in place goes unnoticed until something else differs or ForgetState is called. The
// vectors and the view matrix are compared by value. False means that not even the default shader
// links.
bool GpuDevice::Bind(const DrawState& state) {
    if (_boundValid && state.Program == _bound.Program && state.MainTexture == _bound.MainTexture &&
        state.Block == _bound.Block && state.Mat == _bound.Mat && state.Globals == _bound.Globals &&
        state.MainTextureST == _bound.MainTextureST && state.Time == _bound.Time &&
        state.ScreenSize == _bound.ScreenSize && *state.ViewProjection == _boundViewProjection) {
        return true;
    }
    Program* program = state.Program != nullptr ? ProgramFor(*state.Program) : nullptr;
    if (program == nullptr) {
        program = ProgramFor(*Shader::Default());
        if (program == nullptr) {
            return false;
        }
    }
    glUseProgram(program->Name);
    if (program->ViewProjection >= 0) {
        glUniformMatrix4fv(program->ViewProjection, 1, GL_FALSE, &(*state.ViewProjection)[0][0]);
    }
    // The first set holding the name wins: the block, then the material, then the globals. A
    // _Color in both block and material is taken from the block.
    auto find = [&](const std::string& name) -> const MaterialProperties::Property* {
        for (const MaterialProperties* set :
             {state.Block, state.Mat != nullptr ? &state.Mat->Values() : nullptr, state.Globals}) {
            if (set != nullptr) {
                auto it = set->All().find(name);
                if (it != set->All().end()) {
                    return &it->second;
                }
            }
        }
        return nullptr;
    };
    for (const Program::Uniform& u : program->Uniforms) {
        if (u.Type == GL_SAMPLER_2D) {
            glActiveTexture(GL_TEXTURE0 + static_cast<unsigned>(u.Unit));
            Texture* texture = nullptr;
            if (u.Name == "_MainTex" && state.MainTexture != nullptr) {
                texture = state.MainTexture;
            } else if (const auto* p = find(u.Name)) {
                if (const auto* t = std::get_if<std::shared_ptr<Texture>>(p)) {
                    texture = t->get();
                }
            }
            // Covers both a name no set holds and a property whose texture pointer is null.
            if (texture != nullptr) {
                TextureHandle(*texture);
            } else {
                glBindTexture(GL_TEXTURE_2D, _white);
            }
            glUniform1i(u.Location, u.Unit);
            continue;
        }
        // Uniform values stay in a program between draws, so one without a value is written as
        // zero and not skipped; otherwise the last material's value would show.
        Vec4 v(0.0f);
        bool isInt = false;
        int iv = 0;
        // This name and the next two are taken from the draw state even when a property of the
        // same name exists.
        if (u.Name == "_MainTex_ST") {
            v = state.MainTextureST;
        } else if (u.Name == "_Time") {
            v = state.Time;
        } else if (u.Name == "_ScreenSize") {
            v = state.ScreenSize;
        } else if (const auto* p = find(u.Name)) {
            if (const auto* f = std::get_if<float>(p)) {
                // A number fills all four components, so 0.5 sent to a vec4 is (0.5, 0.5, 0.5,
                // 0.5); an integer uniform gets it cut towards zero, 2.7 as 2.
                v = Vec4(*f);
                iv = static_cast<int>(*f);
            } else if (const auto* i = std::get_if<int>(p)) {
                v = Vec4(static_cast<float>(*i));
                iv = *i;
                isInt = true;
            } else if (const auto* vec = std::get_if<Vec4>(p)) {
                v = *vec;
            } else if (const auto* c = std::get_if<Color>(p)) {
                v = c->ToVec4();
            }
        } else if (u.Name == "_Color") {
            // A shader multiplying by _Color would draw nothing with the zero default, so white is
            // used when no set holds it.
            v = Vec4(1.0f);
        }
        (void)isInt;
        switch (u.Type) {
        case GL_FLOAT:
            glUniform1f(u.Location, v.x);
            break;
        case GL_FLOAT_VEC2:
            glUniform2f(u.Location, v.x, v.y);
            break;
        case GL_FLOAT_VEC3:
            glUniform3f(u.Location, v.x, v.y, v.z);
            break;
        case GL_FLOAT_VEC4:
            glUniform4f(u.Location, v.x, v.y, v.z, v.w);
            break;
        case GL_INT:
        case GL_BOOL:
            glUniform1i(u.Location, iv);
            break;
        default:
            break;
        }
    }
    // Code that binds textures without choosing a unit, such as ResizeScreen, then works on unit
    // 0.
    glActiveTexture(GL_TEXTURE0);
    _bound = state;
    _boundViewProjection = *state.ViewProjection;
    // The caller's matrix may be gone by the next call, so the record points at its own copy.
    _bound.ViewProjection = &_boundViewProjection;
    _boundValid = true;
    return true;
}

// Makes the next Bind and BindElements send everything again. Needed after GL bindings change
// outside them.
void GpuDevice::ForgetState() {
    _boundValid = false;
    _boundElements = 0;
}

void GpuDevice::BindElements(unsigned buffer) {
    // The element buffer belongs to the vertex array, which stays bound.
    if (_boundElements != buffer) {
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffer);
        _boundElements = buffer;
    }
}

// Hands out room for count vertices at the stream's head and puts the index of the first one in
// first. Write them, call UnmapVertices, then draw. A null return, for zero vertices or a failed
// map, leaves first untouched.
Vertex2D* GpuDevice::MapVertices(std::size_t count, std::uint32_t& first) {
    if (count == 0) {
        return nullptr;
    }
    glBindVertexArray(_vao);
    glBindBuffer(GL_ARRAY_BUFFER, _vbo);
    // Rounded up to whole quads, 5 becoming 8, so that each list starts at a multiple of 4, as
    // DrawQuads needs.
    std::size_t room = (count + 3) / 4 * 4;
    if (room > _vertexCapacity) {
        // Room for twice the longest list so far; the quad indices cover all of it.
        std::size_t capacity = std::size_t{1} << 14;
        // For 10000 vertices 16384 is short of 20000, so the capacity becomes 32768.
        while (capacity < room * 2) {
            capacity *= 2;
        }
        _vertexCapacity = capacity;
        _vertexHead = 0;
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity * sizeof(Vertex2D)), nullptr,
                     GL_STREAM_DRAW);
        // Six indices for each four vertices: capacity 32768 gives 49152. They name vertices from
        // the buffer's start, so they are written once per capacity and serve a list at whatever
        // quad it starts.
        std::vector<std::uint32_t> quads(capacity / 4 * 6);
        for (std::uint32_t q = 0; q < capacity / 4; ++q) {
            WriteQuadIndices(quads.data() + static_cast<std::size_t>(q) * 6, q * 4);
        }
        BindElements(_quadIbo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(quads.size() * sizeof(std::uint32_t)),
                     quads.data(), GL_STATIC_DRAW);
    } else if (_vertexHead + room > _vertexCapacity) {
        // Full: fresh storage; the queued draws keep the old one.
        _vertexHead = 0;
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(_vertexCapacity * sizeof(Vertex2D)), nullptr,
                     GL_STREAM_DRAW);
    }
    // Unsynchronised: nothing queued reads the range ahead of the head.
    void* p = glMapBufferRange(GL_ARRAY_BUFFER, static_cast<GLintptr>(_vertexHead * sizeof(Vertex2D)),
                               static_cast<GLsizeiptr>(count * sizeof(Vertex2D)), StreamMapAccess);
    if (p == nullptr) {
        Log::Error("Renderer: cannot map the vertex buffer (GL error " + std::to_string(glGetError()) + ")");
        return nullptr;
    }
    first = static_cast<std::uint32_t>(_vertexHead);
    _vertexHead += room;
    return static_cast<Vertex2D*>(p);
}

void GpuDevice::UnmapVertices() {
    glBindBuffer(GL_ARRAY_BUFFER, _vbo);
    glUnmapBuffer(GL_ARRAY_BUFFER);
}

// Works as MapVertices does, but without rounding, since an index list may start anywhere. Call
// UnmapIndices before drawing from it.
std::uint32_t* GpuDevice::MapIndices(std::size_t count, std::uint32_t& first) {
    if (count == 0) {
        return nullptr;
    }
    glBindVertexArray(_vao);
    BindElements(_ibo);
    if (count > _indexCapacity) {
        std::size_t capacity = std::size_t{1} << 14;
        while (capacity < count * 2) {
            capacity *= 2;
        }
        _indexCapacity = capacity;
        _indexHead = 0;
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity * sizeof(std::uint32_t)),
                     nullptr, GL_STREAM_DRAW);
    } else if (_indexHead + count > _indexCapacity) {
        _indexHead = 0;
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(_indexCapacity * sizeof(std::uint32_t)),
                     nullptr, GL_STREAM_DRAW);
    }
    void* p =
        glMapBufferRange(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLintptr>(_indexHead * sizeof(std::uint32_t)),
                         static_cast<GLsizeiptr>(count * sizeof(std::uint32_t)), StreamMapAccess);
    if (p == nullptr) {
        Log::Error("Renderer: cannot map the index buffer (GL error " + std::to_string(glGetError()) + ")");
        return nullptr;
    }
    first = static_cast<std::uint32_t>(_indexHead);
    _indexHead += count;
    return static_cast<std::uint32_t*>(p);
}

void GpuDevice::UnmapIndices() {
    BindElements(_ibo);
    glUnmapBuffer(GL_ELEMENT_ARRAY_BUFFER);
}

// firstVertex must be a multiple of 4, as MapVertices gives. Vertex 8 is quad 2, whose indices
// start at 2 * 6 * 4 = 48 bytes.
void GpuDevice::DrawQuads(std::uint32_t firstVertex, std::uint32_t quads) {
    if (quads == 0) {
        return;
    }
    BindElements(_quadIbo);
    std::size_t offset = static_cast<std::size_t>(firstVertex) / 4 * 6 * sizeof(std::uint32_t);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(quads * 6), GL_UNSIGNED_INT,
                   reinterpret_cast<const void*>(offset));
}

// No base vertex is added, so the indices must count from the start of the vertex buffer: with
// first 8 from MapVertices, the list's first vertex is 8.
void GpuDevice::DrawIndexed(std::uint32_t firstIndex, std::uint32_t count) {
    if (count == 0) {
        return;
    }
    BindElements(_ibo);
    std::size_t offset = static_cast<std::size_t>(firstIndex) * sizeof(std::uint32_t);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(count), GL_UNSIGNED_INT,
                   reinterpret_cast<const void*>(offset));
}

// Leaves the source bound with a full viewport and no scissor, so a caller in the middle of
// drawing must bind its own target again. Asking for more than the target holds fails before
// anything is read.
bool GpuDevice::ReadTarget(RenderTexture* source, int width, int height, std::vector<std::uint8_t>& rgba) {
    int w = 0;
    int h = 0;
    BindTarget(source, w, h);
    if (width > w || height > h) {
        return false;
    }
    rgba.resize(static_cast<std::size_t>(width) * height * 4);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    return glGetError() == GL_NO_ERROR;
}

// Scales the rectangle to fill dest. Both targets are made ready before the framebuffers are
// bound, as EnsureTarget rebinds them. The offscreen frame is bound at the end, whatever was bound
// before.
void GpuDevice::CopyRegion(RenderTexture* source, int x, int y, int width, int height, RenderTexture& dest) {
    ForgetState();
    EnsureTarget(dest);
    if (source != nullptr) {
        EnsureTarget(*source);
    }
    glBindFramebuffer(GL_READ_FRAMEBUFFER, source != nullptr ? source->GpuFramebuffer : _screenFbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, dest.GpuFramebuffer);
    glDisable(GL_SCISSOR_TEST);
    glBlitFramebuffer(x, y, x + width, y + height, 0, 0, dest.Width(), dest.Height(), GL_COLOR_BUFFER_BIT,
                      GL_LINEAR);
    glBindFramebuffer(GL_FRAMEBUFFER, _screenFbo);
}

// Blending is not part of what Bind compares or sets, so it holds until the next call here.
void GpuDevice::SetBlending(bool on) {
    if (on) {
        glEnable(GL_BLEND);
    } else {
        glDisable(GL_BLEND);
    }
}

// A window answers in SDL's window units, which can differ from the pixels Present draws to on
// high-density displays. Headless, it is the frame's own size.
void GpuDevice::WindowSize(int& width, int& height) const {
    width = _screenWidth;
    height = _screenHeight;
    if (_window != nullptr) {
        SDL_GetWindowSize(_window, &width, &height);
    }
}

void GpuDevice::Present(bool wait) {
    if (_window == nullptr) {
        if (wait) {
            glFinish();
            // Every draw has read its geometry: the next frame writes the streams from their
            // start again, into the same storage (fresh storage is fresh memory for a software
            // driver to fault in).
            _vertexHead = 0;
            _indexHead = 0;
        } else {
            // Not waited for: the streams go on past what the pending draws still read.
            glFlush();
        }
        return;
    }
    int w = 0;
    int h = 0;
    SDL_GL_GetDrawableSize(_window, &w, &h);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, _screenFbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    // Our rows run top to bottom; the window's run bottom to top.
    glBlitFramebuffer(0, 0, _screenWidth, _screenHeight, 0, h, w, 0, GL_COLOR_BUFFER_BIT, GL_LINEAR);
    SDL_GL_SwapWindow(_window);
    // Leaves the offscreen frame bound again, so that later clears or reads do not fall on the
    // window.
    glBindFramebuffer(GL_FRAMEBUFFER, _screenFbo);
}

} // namespace pw
