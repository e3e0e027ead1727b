#pragma once

#include "platform/render/Material.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/ScreenMode.h"
#include "platform/render/Shader.h"
#include "platform/render/Texture.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

struct SDL_Window;

namespace pw {

struct Vertex2D;

// The GL context and the GL objects behind textures, shaders and targets. Inside the render
// package only: the rest of the game talks to Renderer. Every frame is drawn into an offscreen
// "screen" framebuffer, rows top to bottom, so headless and windowed drawing share one path; a
// window gets that image copied onto it when presented.
class GpuDevice {
public:
    ~GpuDevice();
    static std::unique_ptr<GpuDevice> CreateHeadless(int width, int height);
    static std::unique_ptr<GpuDevice> CreateWindow(int width, int height, const std::string& title);

    bool IsHeadless() const { return _window == nullptr; }
    bool ResizeScreen(int width, int height);
    // The window's display's modes, in SDL's order; empty when headless.
    std::vector<Resolution> DisplayModes() const;
    // Full screen takes the display mode nearest to the size; windowed sizes the window. The frame
    // follows the window's new size at the next drawing. Nothing happens when headless.
    void SetWindowMode(int width, int height, bool fullScreen);
    // True for a page's canvas: the browser grants full screen only while it handles the
    // player's key or tap.
    bool FullScreenNeedsGesture() const;
    // Whether the window is full screen now, given whether the game last asked for it: a page
    // can leave full screen by itself (the browser's Esc) or not grant it; a desktop window
    // is as the game asked.
    bool WindowFullScreen(bool asked) const;
    int ScreenWidth() const { return _screenWidth; }
    int ScreenHeight() const { return _screenHeight; }

    // Binds the screen (nullptr) or a render texture as the target, sets the viewport to the
    // whole target. Returns the target's size.
    void BindTarget(RenderTexture* target, int& width, int& height);
    void SetViewport(int x, int y, int width, int height);
    void SetScissor(bool on, int x, int y, int width, int height);
    void ClearTarget(const Color& color);

    // One draw call over the vertices and indices.
    struct DrawState {
        const Shader* Program = nullptr;
        const Mat4* ViewProjection = nullptr;
        Texture* MainTexture = nullptr;
        const MaterialProperties* Block = nullptr;
        const Material* Mat = nullptr;
        const MaterialProperties* Globals = nullptr;
        Vec4 MainTextureST{1.0f, 1.0f, 0.0f, 0.0f};
        Vec4 Time{0.0f};
        Vec4 ScreenSize{0.0f};
    };
    // Compiles and links the shader now rather than at its first draw. False after a logged
    // error naming the shader.
    bool Prepare(const Shader& shader) { return ProgramFor(shader) != nullptr; }
    // Program, uniforms and textures for the next draws; nothing is set again while the state
    // equals the one bound last (its matrix compared by value). False when no shader links.
    bool Bind(const DrawState& state);
    // Forgets what Bind set, so the next Bind sets everything (a target, a copy or GL calls of
    // someone else came in between, or material values may have changed).
    void ForgetState();

    // Geometry streams through one vertex buffer and one index buffer that are kept from frame to
    // frame and filled front to back; when one is full it starts over on fresh storage, so draws
    // still queued keep their data. Map returns room for count elements until the matching
    // Unmap, and the position of the first (vertices: a multiple of 4); nullptr when count is 0.
    Vertex2D* MapVertices(std::size_t count, std::uint32_t& first);
    void UnmapVertices();
    std::uint32_t* MapIndices(std::size_t count, std::uint32_t& first);
    void UnmapIndices();
    // Draws quads (corners 0 1 2, 0 2 3) of the vertex stream from firstVertex (a multiple of 4)
    // through the index buffer of quads made once for the whole stream.
    void DrawQuads(std::uint32_t firstVertex, std::uint32_t quads);
    // Draws triangles of the index stream (values are positions in the vertex stream).
    void DrawIndexed(std::uint32_t firstIndex, std::uint32_t count);

    // Copies a region of the screen (nullptr) or a render texture into the whole of dest.
    void CopyRegion(RenderTexture* source, int x, int y, int width, int height, RenderTexture& dest);
    void SetBlending(bool on);
    // The window's drawable size (the screen size when headless).
    void WindowSize(int& width, int& height) const;
    // Rows top to bottom, RGBA8.
    bool ReadTarget(RenderTexture* source, int width, int height, std::vector<std::uint8_t>& rgba);
    // Shows the frame in a window. Headless, wait waits for the rasteriser to finish the frame;
    // otherwise it is only sent on its way, and whatever reads the screen next waits for it.
    void Present(bool wait = true);

    // A texture's GL name, uploading its pixels when they changed.
    unsigned TextureHandle(Texture& texture);
    // Pixels copied by the latest texture upload (a changed rectangle, or the whole picture).
    std::size_t LastUploadPixels() const { return _lastUploadPixels; }
    bool EnsureTarget(RenderTexture& target);
    // Deletes GL objects of textures that were freed (the context must be current).
    void CollectGarbage();

    // The context generation that GL names belong to; names of an older one are stale.
    static std::uint64_t Generation();
    static void QueueDelete(unsigned texture, unsigned framebuffer, unsigned program,
                            std::uint64_t generation);

private:
    GpuDevice() = default;
    bool InitCommon();
    void BindElements(unsigned buffer);
    struct Program {
        unsigned Name = 0;
        struct Uniform {
            std::string Name;
            int Location = -1;
            unsigned Type = 0;
            int Unit = -1;
        };
        std::vector<Uniform> Uniforms;
        int ViewProjection = -1;
    };
    Program* ProgramFor(const Shader& shader);
    Program* Link(const Shader& shader);
    unsigned Compile(unsigned stage, const std::string& source, const std::string& name);

    SDL_Window* _window = nullptr;
    void* _glContext = nullptr; // SDL_GLContext
    void* _eglDisplay = nullptr;
    void* _eglContext = nullptr;
    bool _desktopGl = false;
    bool _anisotropy = false;
    int _screenWidth = 0;
    int _screenHeight = 0;
    unsigned _screenFbo = 0;
    unsigned _screenColor = 0;
    unsigned _vao = 0;
    unsigned _vbo = 0;
    unsigned _ibo = 0;
    unsigned _quadIbo = 0;
    unsigned _boundElements = 0;
    std::size_t _vertexCapacity = 0; // vertices
    std::size_t _vertexHead = 0;
    std::size_t _indexCapacity = 0; // indices
    std::size_t _indexHead = 0;
    DrawState _bound;
    Mat4 _boundViewProjection{1.0f};
    bool _boundValid = false;
    unsigned _white = 0;
    std::map<unsigned, Program> _programs; // by GL program name
    std::size_t _lastUploadPixels = 0;
};

} // namespace pw
