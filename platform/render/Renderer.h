#pragma once

#include "platform/core/World.h"
#include "platform/render/Material.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/ScreenMode.h"
#include "platform/render/Texture.h"
#include "platform/render/Vertex2D.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace pw {

class Camera;
class GpuDevice;

// One piece of geometry to draw this frame. World items use world units and are drawn by every
// camera whose culling mask has ObjectLayer, sorted by SortingLayer, then Order, then distance
// along the view axis (farther first); screen items use pixels from the top-left of the screen
// and are drawn after all cameras in submission order. Items that share texture, material and
// properties and follow each other in that order are drawn in one call.
struct DrawItem {
    std::vector<Vertex2D> Vertices;
    std::vector<std::uint32_t> Indices;     // triangles; empty: the vertices are quads (0 1 2, 0 2 3)
    std::shared_ptr<pw::Texture> Texture;   // nullptr: plain white
    std::shared_ptr<pw::Material> Material; // nullptr: the default textured, tinted shader
    std::shared_ptr<const MaterialProperties> Properties; // laid over the material's values
    int SortingLayer = 0;
    int Order = 0;
    int ObjectLayer = 0;
    bool ScreenSpace = false;
    // For screen items: only pixels inside (x, y, width, height) are drawn when Clip is set.
    bool Clip = false;
    Vec4 ClipRect{0.0f};
    // Distance-sorting point; by default the mean of the vertices.
    bool HasSortPoint = false;
    Vec3 SortPoint{0.0f};
};

// The window (or the headless frame) and the drawing of every frame. Without an open target the
// game runs on and draws nothing.
class Renderer : public Service {
public:
    static constexpr int ServicePriority = 500;

    explicit Renderer(World& world);
    ~Renderer() override;

    // A window with an OpenGL ES 3.0 context (desktop GL 3.3 where ES is missing). False after
    // a logged error.
    bool OpenWindow(int width, int height, const std::string& title);
    // Drawing into an offscreen frame through EGL's surfaceless platform. False after a logged error.
    bool OpenHeadless(int width, int height);
    // A headless frame whose drawing context is opened at the first moment something must be
    // drawn or read (a screenshot, a copy into a render texture): a run that never draws never
    // loads the GL driver. Until then the renderer counts as open; an open that fails then is
    // logged once and the renderer is closed.
    void OpenHeadlessOnDemand(int width, int height);
    // True while an on-demand headless frame has not needed its context yet.
    bool IsDeferred() const { return _deferred; }
    bool IsOpen() const;
    bool IsHeadless() const;
    void Close();
    // Sets the screen (window or headless frame) size; also allowed while nothing is open. The
    // input service's pointer space follows.
    void Resize(int width, int height);
    int Width() const { return _width; }
    int Height() const { return _height; }
    int ScreenWidth() const { return _width; }
    int ScreenHeight() const { return _height; }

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
    // The modes a headless frame offers instead of its own size (tests, a simulated display).
    void OfferModes(std::vector<Resolution> modes) { _offeredModes = std::move(modes); }

    // Collects this frame's items from the Drawables (and, in development builds, the physics
    // debug rays of Physics2D::DrawRay, as thin lines over everything on layer 0), draws the
    // cameras and the screen items, then presents. Called at the drawing moment of the frame.
    void OnDraw() override;
    void Present();
    // Off: the drawing moment draws nothing (a headless run that only needs screenshots);
    // DrawNow draws the world as it stands, e.g. just before a screenshot. Default on.
    bool DrawFrames = true;
    void DrawNow();

    // Adds an item to this frame's list (from Drawable::Submit). The vertices and indices are
    // copied into the frame's one vertex list; the item itself is not kept.
    void Submit(const DrawItem& item);
    // Adds one world quad (bottom-left, bottom-right, top-right, top-left) without building a
    // DrawItem, as sprites do; sortPoint is its distance-sorting point. A null material takes
    // the world material.
    void SubmitQuad(const Vertex2D (&quad)[4], const std::shared_ptr<Texture>& texture,
                    const std::shared_ptr<Material>& material,
                    const std::shared_ptr<const MaterialProperties>& properties, int sortingLayer, int order,
                    int objectLayer, const Vec3& sortPoint);
    // Something drawn over everything by a service rather than a scene object (the focus ring,
    // the keyboard cursor): called in every drawn frame after the Drawables have submitted.
    // Returns a handle for RemoveOverlay.
    int AddOverlay(std::function<void(Renderer&)> overlay);
    void RemoveOverlay(int handle);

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

    // Render textures: copies source into target (nullptr: the screen) through the material
    // (nullptr: a plain copy); the material sees source as _MainTex.
    void Copy(const std::shared_ptr<Texture>& source, const std::shared_ptr<RenderTexture>& target,
              const std::shared_ptr<Material>& material = nullptr);
    // The pixels of a render texture into a new CPU texture (RGBA8).
    std::shared_ptr<Texture> ReadPixels(const std::shared_ptr<RenderTexture>& source);
    // The pixels of a render texture into a CPU texture of the same size, in its format; false
    // after a logged error when nothing is open or the sizes differ. Call Apply yourself.
    bool ReadPixels(const std::shared_ptr<RenderTexture>& source, Texture& into);
    // A render texture of that size from the pool of temporary ones; give it back with Release.
    std::shared_ptr<RenderTexture> GetTemporary(int width, int height);
    void ReleaseTemporary(const std::shared_ptr<RenderTexture>& texture);
    std::size_t PoolSize() const { return _pool.size(); }
    // Draws one camera now with the items of the last frame's drawing (for a camera that renders
    // into a texture on request); the frame's drawing already draws every enabled camera.
    void RenderCamera(Camera& camera);

    // Values every shader sees unless its material or a property block sets the same name.
    MaterialProperties& Globals() { return _globals; }

    // The material of world items that name none: the project's look. Taken at the first
    // drawing from project.json's "worldMaterial" (a material path) unless set before; nullptr:
    // the default shader. Screen items never take it.
    const std::shared_ptr<Material>& WorldMaterial();
    void SetWorldMaterial(std::shared_ptr<Material> material);

    // Counters of the last frame.
    int DrawCalls() const { return _drawCalls; }
    int ItemsDrawn() const { return _itemsDrawn; }
    // Off: every item is its own draw call (for measuring).
    bool Batching = true;

    World& GetWorld() const { return _world; }
    GpuDevice* Device() const { return _device.get(); }

    // The sorting layer of debug rays: above the game's own.
    static constexpr int DebugSortingLayer = 1 << 20;

private:
    // What the items of one draw call share. Items with the same texture, material and block
    // submitted close together share one state record.
    struct ItemState {
        std::shared_ptr<pw::Texture> Texture;
        std::shared_ptr<pw::Material> Material;
        std::shared_ptr<const MaterialProperties> Properties;
        bool Clip = false;
        Vec4 ClipRect{0.0f};
    };
    // One submitted item: where its vertices (and indices, when it is not made of quads) sit in
    // the frame's lists, its state, and what it sorts by.
    struct FrameItem {
        std::uint32_t State = 0;
        std::uint32_t FirstVertex = 0;
        std::uint32_t VertexCount = 0;
        std::uint32_t FirstIndex = 0;
        std::uint32_t IndexCount = 0; // 0: quads, VertexCount / 4 of them
        int SortingLayer = 0;
        int Order = 0;
        int ObjectLayer = 0;
        bool ScreenSpace = false;
        Vec3 SortPoint{0.0f};
    };
    // An item's sort keys packed so that comparing two numbers orders items by sorting layer,
    // order, distance (farther first) and submission order.
    struct SortEntry {
        std::uint64_t Group; // sorting layer, order
        std::uint64_t Rest;  // distance, place in the list (the low 32 bits; grows with the item)
        bool operator<(const SortEntry& other) const {
            return Group != other.Group ? Group < other.Group : Rest < other.Rest;
        }
    };
    static SortEntry SortEntryOf(int sortingLayer, int order, float distance, std::uint32_t item);
    // The drawing order a list (a camera's, or the screen's) had in the last frame: places in its
    // entry list, sorted.
    struct KeptOrder {
        const void* List = nullptr;
        std::vector<std::uint32_t> Places;
        bool Used = false; // since the last frame's drawing began; unused ones are dropped
    };
    // Adds an item to the entry list being made.
    void AddEntry(int sortingLayer, int order, float distance, std::uint32_t item);
    // Sorts the entry list into _order. The list's last order is tried first: most frames draw
    // the same items in the same order as the one before, which one pass over them confirms.
    void OrderEntries(const void* list);
    // A run of sorted items drawn in one call, and where its geometry went in the device's
    // vertex (and index) stream.
    struct Batch {
        std::uint32_t Begin = 0;
        std::uint32_t End = 0;
        std::uint32_t State = 0;
        bool Quads = true;
        std::uint32_t VertexCount = 0;
        std::uint32_t IndexCount = 0;
        std::uint32_t FirstVertex = 0;
        std::uint32_t FirstIndex = 0;
    };

    void SetSize(int width, int height);
    // Opens the deferred headless context; false when nothing can be drawn.
    bool EnsureDevice();
    void SubmitDebugRays();
    std::uint32_t StateFor(const std::shared_ptr<pw::Texture>& texture,
                           const std::shared_ptr<pw::Material>& material,
                           const std::shared_ptr<const MaterialProperties>& properties, bool clip,
                           const Vec4& clipRect);
    bool SameBatch(std::uint32_t a, std::uint32_t b) const;
    std::vector<std::pair<int, std::function<void(Renderer&)>>> _overlays;
    int _nextOverlay = 1;
    void DrawCameraItems(Camera& camera);
    void DrawScreenItems();
    // Draws _order (indices into _frameItems).
    void DrawList(const Mat4& viewProjection, int targetWidth, int targetHeight);
    // Sets the device's state for one draw call of items in that state; false when nothing can
    // draw (no shader links).
    bool BindState(const ItemState& state, const Mat4& viewProjection, int targetWidth, int targetHeight);
    // One quad through a material, blending off (copies and image passes).
    void DrawFullQuad(const std::shared_ptr<Texture>& source, const std::shared_ptr<pw::Material>& material,
                      const Vertex2D (&quad)[4], int targetWidth, int targetHeight);

    std::vector<ItemState> _states;
    std::vector<FrameItem> _frameItems;
    std::vector<Vertex2D> _frameVertices;
    std::vector<std::uint32_t> _frameIndices;
    std::vector<SortEntry> _sortEntries;
    std::vector<std::uint32_t> _entryItems; // the item of each entry
    std::vector<KeptOrder> _keptOrders;
    std::vector<std::uint32_t> _order;
    std::vector<Batch> _batches;
    std::vector<Object*> _objects;

    World& _world;
    std::unique_ptr<GpuDevice> _device;
    bool _deferred = false;
    std::function<void(std::shared_ptr<Texture>)> _screenRead; // ReadScreenLater's, until read
    // The screen size, also while nothing is open (cameras convert points with it).
    int _width = 1280;
    int _height = 720;
    int _refreshRate = 60;
    bool _fullScreen = false;
    std::vector<Resolution> _offeredModes;
    std::vector<std::shared_ptr<RenderTexture>> _pool;
    MaterialProperties _globals;
    std::shared_ptr<Material> _worldMaterial;
    bool _worldMaterialRead = false;
    int _drawCalls = 0;
    int _itemsDrawn = 0;
};

} // namespace pw
