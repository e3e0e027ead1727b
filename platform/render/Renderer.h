#pragma once

#include "platform/core/ClipFrames.h"
#include "platform/core/World.h"
#include "platform/render/Display.h"
#include "platform/render/Material.h"
#include "platform/render/RenderTexture.h"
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
    // World items: drawn on the page, never clipped to a clip frame (see Renderer).
    bool OnPage = false;
    // The object that draws it, for the clip frames that hold objects; may be null.
    const Object* Owner = nullptr;
};

// The drawing of every frame: the frame's items from the Drawables and overlays, their sorting
// and batching, the cameras' passes (image passes, copies through materials, temporary targets).
// It draws into the Display's context; the screen itself (window, headless frame, size, modes,
// presenting, reading pixels back) is the Display's. With no screen open the game runs on and
// nothing is drawn.
//
// Clip frames (ClipFrames, a comic's panel frames) hold the world's pictures: a world item that
// is not OnPage belongs to the frame that holds its object or one above it, if a frame holds
// objects (ClipFrames::Add), else to the frame that holds its sort point, else to the frame whose width
// spans the point's x (what rises out of the top or bottom of a panel), else to the frame nearest
// across, and every camera with ClipToFrames draws it only inside that frame as the camera sees
// it, whatever it scrolls or zooms. With no frames nothing is clipped.
class Renderer : public Service {
public:
    static constexpr int ServicePriority = 500;

    explicit Renderer(World& world);
    ~Renderer() override;

    // Collects this frame's items from the Drawables and the overlays (and, in development
    // builds, the DebugLines of the frame, as thin lines over everything on layer 0), draws the
    // cameras and the screen items, then has the display present. Called at the drawing moment
    // of the frame.
    void OnDraw() override;
    // Off: the drawing moment draws only the frames a capture waits for (Display::CaptureFrame;
    // a headless run that only needs screenshots). DrawNow draws the world as it stands. Default on.
    bool DrawFrames = true;
    void DrawNow();

    // Adds an item to this frame's list (from Drawable::Submit). The vertices and indices are
    // copied into the frame's one vertex list; the item itself is not kept.
    void Submit(const DrawItem& item);
    // Adds one world quad (bottom-left, bottom-right, top-right, top-left) without building a
    // DrawItem, as sprites do; sortPoint is its distance-sorting point, owner the object that
    // draws it (as DrawItem::Owner). A null material takes the world material.
    void SubmitQuad(const Vertex2D (&quad)[4], const std::shared_ptr<Texture>& texture,
                    const std::shared_ptr<Material>& material,
                    const std::shared_ptr<const MaterialProperties>& properties, int sortingLayer, int order,
                    int objectLayer, const Vec3& sortPoint, bool onPage = false,
                    const Object* owner = nullptr);
    // Something drawn over everything by a service rather than a scene object (the focus ring,
    // the keyboard cursor): called in every drawn frame after the Drawables have submitted.
    // Returns a handle for RemoveOverlay.
    int AddOverlay(std::function<void(Renderer&)> overlay);
    void RemoveOverlay(int handle);

    // Render textures: copies source into target (nullptr: the screen) through the material
    // (nullptr: a plain copy); the material sees source as _MainTex.
    void Copy(const std::shared_ptr<Texture>& source, const std::shared_ptr<RenderTexture>& target,
              const std::shared_ptr<Material>& material = nullptr);
    // (Reading a render texture's pixels back is the Display's: Display::ReadPixels.)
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
    pw::Display& GetDisplay() const { return _display; }

    // The sorting layer of debug lines: above the game's own.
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
        std::int32_t Frame = -1; // the clip frame it keeps inside; -1: none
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
        std::int32_t Frame = -1;
        std::uint32_t VertexCount = 0;
        std::uint32_t IndexCount = 0;
        std::uint32_t FirstVertex = 0;
        std::uint32_t FirstIndex = 0;
    };

    void SubmitDebugLines();
    // The clip frame a world item of that owner and sort point keeps inside; -1: none.
    std::int32_t FrameOf(const Object* owner, const Vec3& point) const;
    // A clip frame as a scissor rectangle of the target, (x, y from the top-left, width, height).
    Vec4 FrameScissor(std::int32_t frame, const Mat4& viewProjection, const Vec4& viewport) const;
    std::uint32_t StateFor(const std::shared_ptr<pw::Texture>& texture,
                           const std::shared_ptr<pw::Material>& material,
                           const std::shared_ptr<const MaterialProperties>& properties, bool clip,
                           const Vec4& clipRect);
    bool SameBatch(std::uint32_t a, std::uint32_t b) const;
    std::vector<std::pair<int, std::function<void(Renderer&)>>> _overlays;
    int _nextOverlay = 1;
    // One list of the frame drawn into one target: a camera's (what it was at the drawing moment)
    // or the screen items'. A frame is recorded as passes first and then replayed, so that the
    // replay reads nothing of the scene's objects, only the frame's lists and these.
    struct Pass {
        const void* List = nullptr; // whose kept order it is: the camera, or this renderer
        bool Screen = false;
        std::shared_ptr<RenderTexture> Target; // nullptr: the screen
        int X = 0;                             // the part of the target drawn into, pixels from the top-left
        int Y = 0;
        int Width = 0;
        int Height = 0;
        bool ClearTarget = false;
        Color ClearColor;
        bool ClipToFrames = true;
        Mat4 ViewProjection{1.0f};
        std::shared_ptr<pw::Material> ImagePass;
        std::uint32_t FirstItem = 0; // its sorted items, in _passItems
        std::uint32_t ItemCount = 0;
    };
    // Adds the camera's pass (nothing when its part of the target is empty).
    void RecordCameraPass(Camera& camera);
    void RecordScreenPass();
    void ReplayPass(const Pass& pass);
    // Draws order (indices into _frameItems).
    // viewport: the target's part the matrix maps onto; clip frames are cut to it, and applied
    // only when clipFrames is set.
    void DrawList(const std::uint32_t* order, std::uint32_t count, const Mat4& viewProjection,
                  int targetWidth, int targetHeight, const Vec4& viewport, bool clipFrames);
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
    std::vector<Pass> _passes;
    std::vector<std::uint32_t> _passItems;
    std::vector<Vec4> _clipFrames;               // this frame's, from ClipFrames
    std::vector<ClipFrames::Held> _heldByFrames; // and the objects they hold
    std::vector<Object*> _objects;

    World& _world;
    pw::Display& _display;
    // The context being drawn into, from the display, while a frame or a pass is drawn.
    GpuDevice* _device = nullptr;
    std::vector<std::shared_ptr<RenderTexture>> _pool;
    std::uint64_t _poolGeneration = 0; // the context the pooled targets were made in
    MaterialProperties _globals;
    std::shared_ptr<Material> _worldMaterial;
    bool _worldMaterialRead = false;
    int _drawCalls = 0;
    int _itemsDrawn = 0;
};

} // namespace pw
