#include "platform/render/Renderer.h"

#include "platform/core/ClipFrames.h"
#include "platform/core/DebugLines.h"
#include "platform/core/Log.h"
#include "platform/render/Camera.h"
#include "platform/render/Drawable.h"
#include "platform/render/GpuDevice.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace pw {

namespace {

// Our targets hold rows top to bottom, so world views are drawn upside down in clip space.
const Mat4 kFlipY = Mat4(Vec4(1, 0, 0, 0), Vec4(0, -1, 0, 0), Vec4(0, 0, 1, 0), Vec4(0, 0, 0, 1));

// The whole target in clip space; clip y -1 is row 0, the top, where v = 0.
const Vertex2D kFullQuad[4] = {{{-1, -1, 0}, {0, 0}, Color::White()},
                               {{1, -1, 0}, {1, 0}, Color::White()},
                               {{1, 1, 0}, {1, 1}, Color::White()},
                               {{-1, 1, 0}, {0, 1}, Color::White()}};

// How many of the latest state records a new item is compared with.
constexpr std::size_t kStatesLookedBack = 4;

} // namespace

Renderer::SortEntry Renderer::SortEntryOf(int sortingLayer, int order, float distance, std::uint32_t item) {
    // Signed keys as unsigned ones of the same order; a distance as the bits of a float that
    // compare as its value does, turned round for farther first (both zeros alike).
    auto key = [](int value) { return static_cast<std::uint32_t>(value) ^ 0x80000000u; };
    std::uint32_t bits = std::bit_cast<std::uint32_t>(distance == 0.0f ? 0.0f : distance);
    std::uint32_t ascending = (bits & 0x80000000u) != 0 ? ~bits : bits | 0x80000000u;
    return {(static_cast<std::uint64_t>(key(sortingLayer)) << 32) | key(order),
            (static_cast<std::uint64_t>(~ascending) << 32) | item};
}

void Renderer::AddEntry(int sortingLayer, int order, float distance, std::uint32_t item) {
    // Entries are added in item order, so their places order ties as the items do.
    _sortEntries.push_back(
        SortEntryOf(sortingLayer, order, distance, static_cast<std::uint32_t>(_entryItems.size())));
    _entryItems.push_back(item);
}

void Renderer::OrderEntries(const void* list) {
    KeptOrder* kept = nullptr;
    for (KeptOrder& k : _keptOrders) {
        if (k.List == list) {
            kept = &k;
            break;
        }
    }
    if (kept == nullptr) {
        kept = &_keptOrders.emplace_back();
        kept->List = list;
    }
    kept->Used = true;
    std::size_t count = _sortEntries.size();
    _order.resize(count);
    // Every key is unique (the place breaks ties), so a strictly rising walk through the last
    // order is this frame's sorted order.
    bool same = kept->Places.size() == count;
    for (std::size_t n = 1; same && n < count; ++n) {
        same = _sortEntries[kept->Places[n - 1]] < _sortEntries[kept->Places[n]];
    }
    if (!same) {
        std::sort(_sortEntries.begin(), _sortEntries.end());
        kept->Places.resize(count);
        for (std::size_t n = 0; n < count; ++n) {
            kept->Places[n] = static_cast<std::uint32_t>(_sortEntries[n].Rest);
        }
    }
    for (std::size_t n = 0; n < count; ++n) {
        _order[n] = _entryItems[kept->Places[n]];
    }
}

Renderer::Renderer(World& world) : _world(world), _display(world.Get<pw::Display>()) {}

Renderer::~Renderer() = default;

void Renderer::SubmitDebugLines() {
    DebugLines* lines = _world.Find<DebugLines>();
    if (lines == nullptr) {
        return;
    }
    // About one and a half pixels either side under the main camera.
    float halfWidth = 0.02f;
    if (Camera* main = Camera::Main(_world);
        main != nullptr && main->OrthographicSize > 0.0f && _display.Height() > 0) {
        halfWidth = 1.5f * 2.0f * main->OrthographicSize / static_cast<float>(_display.Height());
    }
    DrawItem item;
    item.SortingLayer = DebugSortingLayer;
    item.OnPage = true; // over everything, panels' frames or not
    for (const DebugLine& line : lines->Lines()) {
        Vec2 along = line.To - line.From;
        float length = glm::length(along);
        if (!(length > 0.0f) || !std::isfinite(length)) {
            continue;
        }
        Vec2 side = Vec2(-along.y, along.x) / length * halfWidth;
        item.Vertices = {{Vec3(line.From - side, 0.0f), Vec2(0.0f), line.Tint},
                         {Vec3(line.To - side, 0.0f), Vec2(0.0f), line.Tint},
                         {Vec3(line.To + side, 0.0f), Vec2(0.0f), line.Tint},
                         {Vec3(line.From + side, 0.0f), Vec2(0.0f), line.Tint}};
        Submit(item);
    }
}

std::uint32_t Renderer::StateFor(const std::shared_ptr<pw::Texture>& texture,
                                 const std::shared_ptr<pw::Material>& material,
                                 const std::shared_ptr<const MaterialProperties>& properties, bool clip,
                                 const Vec4& clipRect) {
    // Neighbours in submission order mostly share everything, or take turns among a few states
    // (sprites of a few pictures): a look at the last records finds most of them.
    std::size_t count = _states.size();
    for (std::size_t back = 1; back <= kStatesLookedBack && back <= count; ++back) {
        const ItemState& s = _states[count - back];
        if (s.Texture == texture && s.Material == material && s.Properties == properties && s.Clip == clip &&
            (!clip || s.ClipRect == clipRect)) {
            return static_cast<std::uint32_t>(count - back);
        }
    }
    _states.push_back({texture, material, properties, clip, clipRect});
    return static_cast<std::uint32_t>(_states.size() - 1);
}

bool Renderer::SameBatch(std::uint32_t a, std::uint32_t b) const {
    if (a == b) {
        return true;
    }
    const ItemState& x = _states[a];
    const ItemState& y = _states[b];
    // Renderers whose blocks hold equal values draw together.
    bool sameProperties =
        x.Properties == y.Properties || (x.Properties && y.Properties && *x.Properties == *y.Properties);
    return x.Texture == y.Texture && x.Material == y.Material && sameProperties && x.Clip == y.Clip &&
           (!x.Clip || x.ClipRect == y.ClipRect);
}

void Renderer::Submit(const DrawItem& item) {
    if (item.Vertices.empty()) {
        return;
    }
    FrameItem f;
    f.FirstVertex = static_cast<std::uint32_t>(_frameVertices.size());
    if (item.Indices.empty()) {
        // Quads: whole groups of four; a short rest draws nothing.
        std::size_t count = item.Vertices.size() / 4 * 4;
        if (count == 0) {
            return;
        }
        f.VertexCount = static_cast<std::uint32_t>(count);
        _frameVertices.insert(_frameVertices.end(), item.Vertices.begin(),
                              item.Vertices.begin() + static_cast<std::ptrdiff_t>(count));
    } else {
        f.VertexCount = static_cast<std::uint32_t>(item.Vertices.size());
        f.FirstIndex = static_cast<std::uint32_t>(_frameIndices.size());
        f.IndexCount = static_cast<std::uint32_t>(item.Indices.size());
        _frameVertices.insert(_frameVertices.end(), item.Vertices.begin(), item.Vertices.end());
        _frameIndices.insert(_frameIndices.end(), item.Indices.begin(), item.Indices.end());
    }
    if (item.HasSortPoint) {
        f.SortPoint = item.SortPoint;
    } else {
        Vec3 sum(0.0f);
        for (const Vertex2D& v : item.Vertices) {
            sum += v.Position;
        }
        f.SortPoint = sum / static_cast<float>(item.Vertices.size());
    }
    f.Frame = item.ScreenSpace || item.OnPage ? -1 : FrameOf(item.Owner, f.SortPoint);
    const std::shared_ptr<pw::Material>& material =
        item.Material || item.ScreenSpace ? item.Material : WorldMaterial();
    // Only screen items clip.
    bool clip = item.Clip && item.ScreenSpace;
    f.State = StateFor(item.Texture, material, item.Properties, clip, clip ? item.ClipRect : Vec4(0.0f));
    f.SortingLayer = item.SortingLayer;
    f.Order = item.Order;
    f.ObjectLayer = item.ObjectLayer;
    f.ScreenSpace = item.ScreenSpace;
    _frameItems.push_back(f);
}

void Renderer::SubmitQuad(const Vertex2D (&quad)[4], const std::shared_ptr<Texture>& texture,
                          const std::shared_ptr<Material>& material,
                          const std::shared_ptr<const MaterialProperties>& properties, int sortingLayer,
                          int order, int objectLayer, const Vec3& sortPoint, bool onPage,
                          const Object* owner) {
    // Filled in place: no record is built aside and copied.
    std::uint32_t state =
        StateFor(texture, material ? material : WorldMaterial(), properties, false, Vec4(0.0f));
    FrameItem& f = _frameItems.emplace_back();
    f.FirstVertex = static_cast<std::uint32_t>(_frameVertices.size());
    f.VertexCount = 4;
    f.State = state;
    f.SortingLayer = sortingLayer;
    f.Order = order;
    f.ObjectLayer = objectLayer;
    f.SortPoint = sortPoint;
    f.Frame = onPage ? -1 : FrameOf(owner, sortPoint);
    _frameVertices.insert(_frameVertices.end(), std::begin(quad), std::end(quad));
}

int Renderer::AddOverlay(std::function<void(Renderer&)> overlay) {
    _overlays.emplace_back(_nextOverlay, std::move(overlay));
    return _nextOverlay++;
}

void Renderer::RemoveOverlay(int handle) {
    std::erase_if(_overlays, [&](const auto& o) { return o.first == handle; });
}

const std::shared_ptr<Material>& Renderer::WorldMaterial() {
    if (!_worldMaterialRead) {
        _worldMaterialRead = true;
        const Value& project = _world.Project().Data;
        if (project.is_object() && project.contains("worldMaterial")) {
            const Value& path = project["worldMaterial"];
            if (path.is_string()) {
                _worldMaterial = _world.Assets().Load<Material>(path.get<std::string>());
            } else {
                Log::Error("project.json: worldMaterial: expected a material path");
            }
        }
    }
    return _worldMaterial;
}

void Renderer::SetWorldMaterial(std::shared_ptr<Material> material) {
    _worldMaterial = std::move(material);
    // Counts as read even when material is null; otherwise the next WorldMaterial call would load
    // the project's entry over it.
    _worldMaterialRead = true;
}

void Renderer::OnDraw() {
    if (!DrawFrames && !_display.IsCaptureWaiting()) {
        _drawCalls = 0;
        _itemsDrawn = 0;
        return;
    }
    DrawNow();
    _display.FrameDrawn();
}

void Renderer::DrawNow() {
    _drawCalls = 0;
    _itemsDrawn = 0;
    _device = _display.BeginFrame();
    if (_device == nullptr) {
        return;
    }
    // The lists keep their room from frame to frame.
    _states.clear();
    _frameItems.clear();
    _frameVertices.clear();
    _frameIndices.clear();
    // Orders of lists that were not drawn since the last frame (cameras gone or turned off).
    std::erase_if(_keptOrders, [](const KeptOrder& k) { return !k.Used; });
    for (KeptOrder& k : _keptOrders) {
        k.Used = false;
    }
    // One walk over the objects finds the drawables and the cameras, by the registered type
    // (a pointer walk up the type's bases) rather than a dynamic_cast each.
    const TypeInfo& drawableType = Drawable::StaticType();
    const TypeInfo& cameraType = Camera::StaticType();
    std::vector<Camera*> cameras;
    // The frames first: items take theirs as they are submitted.
    if (const ClipFrames* frames = _world.Find<ClipFrames>()) {
        frames->Collect(_clipFrames, &_heldByFrames);
    } else {
        _clipFrames.clear();
        _heldByFrames.clear();
    }
    _objects = _world.AllObjects(false);
    for (Object* o : _objects) {
        const std::vector<std::shared_ptr<Component>>& components = o->Components();
        for (std::size_t i = 0; i < components.size(); ++i) {
            Component* c = components[i].get();
            if (c->IsDestroyed()) {
                continue;
            }
            const TypeInfo& type = c->GetType();
            if (type.IsA(drawableType)) {
                auto* d = static_cast<Drawable*>(c);
                if (d->IsActiveAndEnabled()) {
                    d->Submit(*this);
                }
            } else if (type.IsA(cameraType)) {
                cameras.push_back(static_cast<Camera*>(c));
            }
        }
    }
    if (_world.Options().Development) {
        SubmitDebugLines();
    }
    for (const auto& overlay : std::vector(_overlays)) {
        overlay.second(*this);
    }
    std::erase_if(cameras, [](Camera* c) { return !c->IsActiveAndEnabled(); });
    std::stable_sort(cameras.begin(), cameras.end(),
                     [](Camera* a, Camera* b) { return a->Depth < b->Depth; });
    // The whole frame is recorded before anything of it is drawn: the passes hold what the
    // cameras were, so the replay reads no scene object.
    _passes.clear();
    _passItems.clear();
    for (Camera* c : cameras) {
        if (!c->DrawOverScreenUI) {
            RecordCameraPass(*c);
        }
    }
    RecordScreenPass();
    for (Camera* c : cameras) {
        if (c->DrawOverScreenUI) {
            RecordCameraPass(*c);
        }
    }
    int w = 0;
    int h = 0;
    _device->BindTarget(nullptr, w, h);
    _device->ClearTarget(Color::Black());
    for (const Pass& pass : _passes) {
        ReplayPass(pass);
    }
    // The items stay until the next frame's drawing, for RenderCamera. A frame drawn on demand
    // is not shown: it is sent to the rasteriser, and the read that wants it waits for it, so
    // the game can go on meanwhile.
    _display.Present(DrawFrames);
}

void Renderer::RenderCamera(Camera& camera) {
    _device = _display.Context();
    if (_device == nullptr) {
        return;
    }
    // Recorded after the frame's own passes, so those stay as they were.
    std::size_t frameOnes = _passes.size();
    std::size_t frameItems = _passItems.size();
    RecordCameraPass(camera);
    if (_passes.size() > frameOnes) {
        ReplayPass(_passes.back());
    }
    _passes.resize(frameOnes);
    _passItems.resize(frameItems);
}

void Renderer::RecordCameraPass(Camera& camera) {
    Pass pass;
    pass.List = &camera;
    pass.Target = camera.TargetTexture;
    Vec4 rect = camera.PixelRect();
    pass.X = static_cast<int>(rect.x + 0.5f);
    pass.Y = static_cast<int>(rect.y + 0.5f);
    pass.Width = static_cast<int>(rect.z + 0.5f);
    pass.Height = static_cast<int>(rect.w + 0.5f);
    if (pass.Width <= 0 || pass.Height <= 0) {
        return;
    }
    pass.ClearTarget = camera.Clear == CameraClear::Color;
    pass.ClearColor = camera.ClearColor;
    pass.ClipToFrames = camera.ClipToFrames;
    pass.ImagePass = camera.ImagePass.Shared();
    _sortEntries.clear();
    _entryItems.clear();
    // What Camera::DepthOf works out, once for all items.
    Vec3 cameraPosition = camera.GetObject().Position();
    Vec3 cameraForward = camera.GetObject().Forward();
    for (std::uint32_t i = 0; i < _frameItems.size(); ++i) {
        const FrameItem& item = _frameItems[i];
        if (item.ScreenSpace || !camera.Sees(item.ObjectLayer)) {
            continue;
        }
        float depth = glm::dot(item.SortPoint - cameraPosition, cameraForward);
        if (depth < camera.Near || depth > camera.Far) {
            continue;
        }
        float distance = camera.SortAlongViewAxis ? depth : glm::length(item.SortPoint - cameraPosition);
        AddEntry(item.SortingLayer, item.Order, distance, i);
    }
    // Farther first, so nearer ones cover them; submission order breaks ties, so the order is
    // the same as a stable sort's.
    OrderEntries(&camera);
    pass.ViewProjection = kFlipY * camera.ProjectionMatrix() * camera.ViewMatrix();
    pass.FirstItem = static_cast<std::uint32_t>(_passItems.size());
    pass.ItemCount = static_cast<std::uint32_t>(_order.size());
    _passItems.insert(_passItems.end(), _order.begin(), _order.end());
    _passes.push_back(std::move(pass));
}

void Renderer::RecordScreenPass() {
    Pass pass;
    pass.List = this;
    pass.Screen = true;
    _sortEntries.clear();
    _entryItems.clear();
    for (std::uint32_t i = 0; i < _frameItems.size(); ++i) {
        const FrameItem& item = _frameItems[i];
        if (item.ScreenSpace) {
            AddEntry(item.SortingLayer, item.Order, 0.0f, i);
        }
    }
    // Screen canvases layer by sorting layer and order; within one, submission order holds.
    OrderEntries(this);
    pass.FirstItem = static_cast<std::uint32_t>(_passItems.size());
    pass.ItemCount = static_cast<std::uint32_t>(_order.size());
    _passItems.insert(_passItems.end(), _order.begin(), _order.end());
    _passes.push_back(std::move(pass));
}

void Renderer::ReplayPass(const Pass& pass) {
    int targetW = 0;
    int targetH = 0;
    const std::uint32_t* order = _passItems.data() + pass.FirstItem;
    if (pass.Screen) {
        _device->BindTarget(nullptr, targetW, targetH);
        // Pixels from the top-left: x 0..w to clip -1..1, and y 0..h to rows 0..h (top first).
        Mat4 viewProjection(1.0f);
        viewProjection[0][0] = 2.0f / static_cast<float>(targetW);
        viewProjection[1][1] = 2.0f / static_cast<float>(targetH);
        viewProjection[3][0] = -1.0f;
        viewProjection[3][1] = -1.0f;
        DrawList(order, pass.ItemCount, viewProjection, targetW, targetH,
                 Vec4(0.0f, 0.0f, static_cast<float>(targetW), static_cast<float>(targetH)), false);
        return;
    }
    const int x = pass.X;
    const int y = pass.Y;
    const int rw = pass.Width;
    const int rh = pass.Height;
    _device->BindTarget(pass.Target.get(), targetW, targetH);
    _device->SetViewport(x, y, rw, rh);
    if (pass.ClearTarget) {
        _device->SetScissor(true, x, y, rw, rh);
        _device->ClearTarget(pass.ClearColor);
        _device->SetScissor(false, 0, 0, 0, 0);
    }
    DrawList(
        order, pass.ItemCount, pass.ViewProjection, targetW, targetH,
        Vec4(static_cast<float>(x), static_cast<float>(y), static_cast<float>(rw), static_cast<float>(rh)),
        pass.ClipToFrames);
    if (pass.ImagePass) {
        std::shared_ptr<RenderTexture> image = GetTemporary(rw, rh);
        if (image) {
            _device->CopyRegion(pass.Target.get(), x, y, rw, rh, *image);
            _device->BindTarget(pass.Target.get(), targetW, targetH);
            _device->SetViewport(x, y, rw, rh);
            DrawFullQuad(image, pass.ImagePass, kFullQuad, targetW, targetH);
            ReleaseTemporary(image);
        }
    }
    _device->BindTarget(nullptr, targetW, targetH);
}

std::int32_t Renderer::FrameOf(const Object* owner, const Vec3& point) const {
    if (_clipFrames.empty()) {
        return -1;
    }
    // Few frames hold objects, and those few objects: a walk up the owner's parents is cheap.
    if (!_heldByFrames.empty()) {
        for (const Object* o = owner; o != nullptr; o = o->Parent()) {
            for (const ClipFrames::Held& held : _heldByFrames) {
                if (held.Root == o) {
                    return held.Frame;
                }
            }
        }
    }
    auto spansX = [&](const Vec4& f) { return point.x >= f.x && point.x <= f.x + f.z; };
    for (std::size_t i = 0; i < _clipFrames.size(); ++i) {
        const Vec4& f = _clipFrames[i];
        if (spansX(f) && point.y >= f.y && point.y <= f.y + f.w) {
            return static_cast<std::int32_t>(i);
        }
    }
    // Out of the top or bottom of a panel (a car coming down the road), or past its side (an arm
    // reaching into the gutter): the panel it leaves.
    std::int32_t best = -1;
    float bestDistance = 0.0f;
    for (std::size_t i = 0; i < _clipFrames.size(); ++i) {
        const Vec4& f = _clipFrames[i];
        float across =
            spansX(f) ? 0.0f : std::min(std::fabs(point.x - f.x), std::fabs(point.x - (f.x + f.z)));
        float up = point.y >= f.y && point.y <= f.y + f.w
                       ? 0.0f
                       : std::min(std::fabs(point.y - f.y), std::fabs(point.y - (f.y + f.w)));
        // Across weighs far more than up: what spans a panel's width is that panel's.
        float distance = across * 1000.0f + up;
        if (best < 0 || distance < bestDistance) {
            best = static_cast<std::int32_t>(i);
            bestDistance = distance;
        }
    }
    return best;
}

Vec4 Renderer::FrameScissor(std::int32_t frame, const Mat4& viewProjection, const Vec4& viewport) const {
    const Vec4& f = _clipFrames[static_cast<std::size_t>(frame)];
    Vec2 lo(0.0f);
    Vec2 hi(0.0f);
    for (int corner = 0; corner < 4; ++corner) {
        Vec4 world(f.x + ((corner & 1) != 0 ? f.z : 0.0f), f.y + ((corner & 2) != 0 ? f.w : 0.0f), 0.0f,
                   1.0f);
        Vec4 clip = viewProjection * world;
        float w = clip.w != 0.0f ? clip.w : 1.0f;
        // Clip y -1 is the target's top row (world views are drawn upside down).
        Vec2 pixel(viewport.x + (clip.x / w + 1.0f) * 0.5f * viewport.z,
                   viewport.y + (clip.y / w + 1.0f) * 0.5f * viewport.w);
        lo = corner == 0 ? pixel : glm::min(lo, pixel);
        hi = corner == 0 ? pixel : glm::max(hi, pixel);
    }
    lo = glm::max(lo, Vec2(viewport.x, viewport.y));
    hi = glm::min(hi, Vec2(viewport.x + viewport.z, viewport.y + viewport.w));
    Vec2 a(std::round(lo.x), std::round(lo.y));
    Vec2 b(std::round(hi.x), std::round(hi.y));
    return {a.x, a.y, std::max(0.0f, b.x - a.x), std::max(0.0f, b.y - a.y)};
}

void Renderer::DrawList(const std::uint32_t* order, std::uint32_t count, const Mat4& viewProjection,
                        int targetWidth, int targetHeight, const Vec4& viewport, bool clipFrames) {
    if (count == 0) {
        return;
    }
    // Runs of items in one state become one call each; every item is its own with batching off.
    _batches.clear();
    std::size_t vertexTotal = 0;
    std::size_t indexTotal = 0;
    for (std::uint32_t n = 0; n < count; ++n) {
        const FrameItem& item = _frameItems[order[n]];
        const std::int32_t frame = clipFrames ? item.Frame : -1;
        if (_batches.empty() || !Batching || !SameBatch(_batches.back().State, item.State) ||
            _batches.back().Frame != frame) {
            if (!_batches.empty()) {
                // Every call starts on a whole quad of the stream.
                vertexTotal += (_batches.back().VertexCount + 3u) / 4u * 4u;
            }
            Batch b;
            b.Begin = n;
            b.State = item.State;
            b.Frame = frame;
            _batches.push_back(b);
        }
        Batch& b = _batches.back();
        b.End = n + 1;
        b.VertexCount += item.VertexCount;
        b.IndexCount += item.IndexCount == 0 ? item.VertexCount / 4 * 6 : item.IndexCount;
        b.Quads = b.Quads && item.IndexCount == 0;
    }
    vertexTotal += (_batches.back().VertexCount + 3u) / 4u * 4u;
    for (const Batch& b : _batches) {
        indexTotal += b.Quads ? 0 : b.IndexCount;
    }
    _itemsDrawn += static_cast<int>(count);

    // The sorted geometry goes straight into the device's stream: vertices item by item, and
    // indices only for calls that are not all quads (quads draw through the shared quad indices).
    std::uint32_t vertexBase = 0;
    Vertex2D* vertices = _device->MapVertices(vertexTotal, vertexBase);
    if (vertices == nullptr) {
        return;
    }
    std::uint32_t indexBase = 0;
    std::uint32_t* indices = nullptr;
    if (indexTotal > 0) {
        indices = _device->MapIndices(indexTotal, indexBase);
        if (indices == nullptr) {
            _device->UnmapVertices();
            return;
        }
    }
    std::uint32_t at = 0;
    std::uint32_t indexAt = 0;
    for (Batch& b : _batches) {
        b.FirstVertex = vertexBase + at;
        b.FirstIndex = indexBase + indexAt;
        for (std::uint32_t n = b.Begin; n < b.End; ++n) {
            const FrameItem& item = _frameItems[order[n]];
            const Vertex2D* from = _frameVertices.data() + item.FirstVertex;
            if (item.VertexCount == 4) {
                // A sprite's quad: a copy of known size, without a call.
                std::copy_n(from, 4, vertices + at);
            } else {
                std::copy_n(from, item.VertexCount, vertices + at);
            }
            if (!b.Quads) {
                std::uint32_t first = vertexBase + at;
                if (item.IndexCount == 0) {
                    for (std::uint32_t q = 0; q < item.VertexCount; q += 4) {
                        WriteQuadIndices(indices + indexAt, first + q);
                        indexAt += 6;
                    }
                } else {
                    const std::uint32_t* in = _frameIndices.data() + item.FirstIndex;
                    for (std::uint32_t k = 0; k < item.IndexCount; ++k) {
                        indices[indexAt + k] = first + in[k];
                    }
                    indexAt += item.IndexCount;
                }
            }
            at += item.VertexCount;
        }
        at = (at + 3u) / 4u * 4u;
    }
    _device->UnmapVertices();
    if (indices != nullptr) {
        _device->UnmapIndices();
    }

    // State changes only where the batch's state does.
    _device->ForgetState();
    for (const Batch& b : _batches) {
        const ItemState& state = _states[b.State];
        if (!BindState(state, viewProjection, targetWidth, targetHeight)) {
            continue;
        }
        if (state.Clip) {
            _device->SetScissor(true, static_cast<int>(state.ClipRect.x), static_cast<int>(state.ClipRect.y),
                                static_cast<int>(state.ClipRect.z), static_cast<int>(state.ClipRect.w));
        } else if (b.Frame >= 0) {
            Vec4 r = FrameScissor(b.Frame, viewProjection, viewport);
            _device->SetScissor(true, static_cast<int>(r.x), static_cast<int>(r.y), static_cast<int>(r.z),
                                static_cast<int>(r.w));
        }
        if (b.Quads) {
            _device->DrawQuads(b.FirstVertex, b.VertexCount / 4);
        } else {
            _device->DrawIndexed(b.FirstIndex, b.IndexCount);
        }
        if (state.Clip || b.Frame >= 0) {
            _device->SetScissor(false, 0, 0, 0, 0);
        }
        ++_drawCalls;
    }
}

bool Renderer::BindState(const ItemState& item, const Mat4& viewProjection, int targetWidth,
                         int targetHeight) {
    GpuDevice::DrawState state;
    state.Program = item.Material && item.Material->GetShader() ? item.Material->GetShader().get() : nullptr;
    state.ViewProjection = &viewProjection;
    state.MainTexture = item.Texture.get();
    state.Block = item.Properties.get();
    state.Mat = item.Material.get();
    state.Globals = &_globals;
    if (item.Material) {
        state.MainTextureST = Vec4(item.Material->MainTextureScale, item.Material->MainTextureOffset);
    }
    auto t = static_cast<float>(_world.GetTime().GameTime);
    state.Time = Vec4(t / 20.0f, t, t * 2.0f, t * 3.0f);
    state.ScreenSize = Vec4(static_cast<float>(targetWidth), static_cast<float>(targetHeight),
                            1.0f / static_cast<float>(targetWidth), 1.0f / static_cast<float>(targetHeight));
    return _device->Bind(state);
}

void Renderer::DrawFullQuad(const std::shared_ptr<Texture>& source,
                            const std::shared_ptr<pw::Material>& material, const Vertex2D (&quad)[4],
                            int targetWidth, int targetHeight) {
    std::uint32_t first = 0;
    Vertex2D* vertices = _device->MapVertices(4, first);
    if (vertices == nullptr) {
        return;
    }
    std::copy(std::begin(quad), std::end(quad), vertices);
    _device->UnmapVertices();
    ItemState state{source, material, nullptr, false, Vec4(0.0f)};
    const Mat4 identity(1.0f);
    _device->ForgetState();
    _device->SetBlending(false);
    if (BindState(state, identity, targetWidth, targetHeight)) {
        _device->DrawQuads(first, 1);
        ++_drawCalls;
    }
    _device->SetBlending(true);
    _device->ForgetState();
}

void Renderer::Copy(const std::shared_ptr<Texture>& source, const std::shared_ptr<RenderTexture>& target,
                    const std::shared_ptr<Material>& material) {
    _device = _display.Context();
    if (_device == nullptr) {
        Log::Error("Renderer: Copy needs an open window or headless frame");
        return;
    }
    if (!source) {
        Log::Error("Renderer: Copy has no source texture");
        return;
    }
    if (source == target) {
        Log::Error("Renderer: Copy cannot read and write the same texture; copy through a temporary one");
        return;
    }
    int w = 0;
    int h = 0;
    _device->BindTarget(target.get(), w, h);
    DrawFullQuad(source, material, kFullQuad, w, h);
    _device->BindTarget(nullptr, w, h);
}

std::shared_ptr<RenderTexture> Renderer::GetTemporary(int width, int height) {
    // Targets of a context that was closed are dropped rather than kept for one that may never come.
    if (_poolGeneration != GpuDevice::Generation()) {
        _poolGeneration = GpuDevice::Generation();
        std::erase_if(_pool, [](const std::shared_ptr<RenderTexture>& t) { return !t->InUse; });
    }
    for (const auto& t : _pool) {
        if (!t->InUse && t->Width() == width && t->Height() == height) {
            t->InUse = true;
            return t;
        }
    }
    auto texture = RenderTexture::Create(width, height);
    if (!texture) {
        return nullptr;
    }
    texture->InUse = true;
    _pool.push_back(texture);
    return texture;
}

void Renderer::ReleaseTemporary(const std::shared_ptr<RenderTexture>& texture) {
    if (texture) {
        // The texture stays in the pool for the next request of its size, so the caller must stop
        // using it here although its pointer remains valid.
        texture->InUse = false;
    }
}

} // namespace pw
