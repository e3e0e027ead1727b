#include "platform/render/Renderer.h"

#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/physics/Physics2D.h"
#include "platform/render/Camera.h"
#include "platform/render/Drawable.h"
#include "platform/render/GpuDevice.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

namespace pw {

namespace {

// Our targets hold rows top to bottom, so world views are drawn upside down in clip space.
const Mat4 kFlipY = Mat4(Vec4(1, 0, 0, 0), Vec4(0, -1, 0, 0), Vec4(0, 0, 1, 0), Vec4(0, 0, 0, 1));

bool SameProperties(const DrawItem& a, const DrawItem& b) {
    // Renderers whose blocks hold equal values draw together.
    return a.Properties == b.Properties || (a.Properties && b.Properties && *a.Properties == *b.Properties);
}

bool SameBatch(const DrawItem& a, const DrawItem& b) {
    return a.Texture == b.Texture && a.Material == b.Material && SameProperties(a, b) && a.Clip == b.Clip &&
           (!a.Clip || a.ClipRect == b.ClipRect);
}

Vec3 SortPointOf(const DrawItem& item) {
    if (item.HasSortPoint || item.Vertices.empty()) {
        return item.SortPoint;
    }
    Vec3 sum(0.0f);
    for (const Vertex2D& v : item.Vertices) {
        sum += v.Position;
    }
    return sum / static_cast<float>(item.Vertices.size());
}

} // namespace

Renderer::Renderer(World& world) : _world(world) {}

Renderer::~Renderer() {
    Close();
}

bool Renderer::OpenWindow(int width, int height, const std::string& title) {
    Close();
    _device = GpuDevice::CreateWindow(width, height, title);
    if (!_device) {
        return false;
    }
    _fullScreen = false;
    SetSize(width, height);
    return true;
}

bool Renderer::OpenHeadless(int width, int height) {
    Close();
    _device = GpuDevice::CreateHeadless(width, height);
    if (!_device) {
        return false;
    }
    if (_offeredModes.empty()) {
        _offeredModes = {{width, height, 60}};
    }
    SetSize(width, height);
    return true;
}

bool Renderer::IsOpen() const {
    return _device != nullptr;
}
bool Renderer::IsHeadless() const {
    return _device != nullptr && _device->IsHeadless();
}

void Renderer::Close() {
    _pool.clear();
    _device.reset();
}

void Renderer::Resize(int width, int height) {
    if (width < 1 || height < 1) {
        Log::Error("Renderer: bad screen size " + std::to_string(width) + "x" + std::to_string(height));
        return;
    }
    if (width == _width && height == _height) {
        return;
    }
    if (_device && !_device->ResizeScreen(width, height)) {
        return;
    }
    SetSize(width, height);
}

void Renderer::SetSize(int width, int height) {
    _width = width;
    _height = height;
    if (Input* input = _world.Find<Input>()) {
        input->SetScreenSize(width, height);
    }
}

std::vector<Resolution> Renderer::Resolutions() const {
    std::vector<Resolution> out;
    if (_device && !_device->IsHeadless()) {
        out = _device->DisplayModes();
    }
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

void Renderer::SetResolution(int width, int height, bool fullScreen) {
    if (width < 1 || height < 1) {
        Log::Error("Renderer: resolution must be positive, got " + std::to_string(width) + "x" +
                   std::to_string(height));
        return;
    }
    _fullScreen = fullScreen;
    for (const Resolution& mode : Resolutions()) {
        if (mode.Width == width && mode.Height == height) {
            _refreshRate = mode.RefreshRate;
            break;
        }
    }
    if (_device && !_device->IsHeadless()) {
        // The window answers with its new size, which the next frame's drawing takes.
        _device->SetWindowMode(width, height, fullScreen);
        return;
    }
    Resize(width, height);
}

void Renderer::SubmitDebugRays() {
    Physics2D* physics = _world.Find<Physics2D>();
    if (physics == nullptr) {
        return;
    }
    // About one and a half pixels either side under the main camera.
    float halfWidth = 0.02f;
    if (Camera* main = Camera::Main(_world);
        main != nullptr && main->OrthographicSize > 0.0f && _height > 0) {
        halfWidth = 1.5f * 2.0f * main->OrthographicSize / static_cast<float>(_height);
    }
    for (const DebugRay& ray : physics->DebugRays()) {
        float length = glm::length(ray.Direction);
        if (!(length > 0.0f) || !std::isfinite(length)) {
            continue;
        }
        Vec2 side = Vec2(-ray.Direction.y, ray.Direction.x) / length * halfWidth;
        Vec2 a = ray.Origin;
        Vec2 b = ray.Origin + ray.Direction;
        DrawItem item;
        item.Vertices = {{Vec3(a - side, 0.0f), Vec2(0.0f), ray.Tint},
                         {Vec3(b - side, 0.0f), Vec2(0.0f), ray.Tint},
                         {Vec3(b + side, 0.0f), Vec2(0.0f), ray.Tint},
                         {Vec3(a + side, 0.0f), Vec2(0.0f), ray.Tint}};
        item.SortingLayer = DebugSortingLayer;
        Submit(std::move(item));
    }
}

void Renderer::Submit(DrawItem item) {
    if (item.Vertices.empty()) {
        return;
    }
    if (item.Indices.empty()) {
        std::size_t quads = item.Vertices.size() / 4;
        item.Indices.reserve(quads * 6);
        for (std::uint32_t q = 0; q < quads; ++q) {
            std::uint32_t b = q * 4;
            item.Indices.insert(item.Indices.end(), {b, b + 1, b + 2, b, b + 2, b + 3});
        }
    }
    if (!item.Material && !item.ScreenSpace) {
        item.Material = WorldMaterial();
    }
    _items.push_back(std::move(item));
}

int Renderer::AddOverlay(std::function<void(Renderer&)> overlay) {
    _overlays.emplace_back(_nextOverlay, std::move(overlay));
    return _nextOverlay++;
}

void Renderer::RemoveOverlay(int handle) {
    std::erase_if(_overlays, [&](const auto& o) { return o.first == handle; });
}

std::shared_ptr<Material> Renderer::WorldMaterial() {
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
    _worldMaterialRead = true;
}

void Renderer::OnDraw() {
    if (!DrawFrames) {
        _drawCalls = 0;
        _itemsDrawn = 0;
        return;
    }
    DrawNow();
}

void Renderer::DrawNow() {
    _drawCalls = 0;
    _itemsDrawn = 0;
    // An input service made after the screen was sized learns it here.
    if (Input* input = _world.Find<Input>();
        input != nullptr && (input->ScreenWidth() != _width || input->ScreenHeight() != _height)) {
        input->SetScreenSize(_width, _height);
    }
    if (!_device) {
        return;
    }
    if (!_device->IsHeadless()) {
        int w = 0;
        int h = 0;
        _device->WindowSize(w, h);
        Resize(w, h);
    }
    _device->CollectGarbage();
    _items.clear();
    for (Object* o : _world.AllObjects(false)) {
        for (Drawable* d : o->GetAll<Drawable>()) {
            if (d->IsActiveAndEnabled()) {
                d->Submit(*this);
            }
        }
    }
    if (_world.Options().Development) {
        SubmitDebugRays();
    }
    for (const auto& overlay : std::vector(_overlays)) {
        overlay.second(*this);
    }
    std::vector<Camera*> cameras;
    for (Camera* c : _world.FindAll<Camera>()) {
        if (c->IsActiveAndEnabled()) {
            cameras.push_back(c);
        }
    }
    std::stable_sort(cameras.begin(), cameras.end(),
                     [](Camera* a, Camera* b) { return a->Depth < b->Depth; });
    int w = 0;
    int h = 0;
    _device->BindTarget(nullptr, w, h);
    _device->ClearTarget(Color::Black());
    for (Camera* c : cameras) {
        if (!c->DrawOverScreenUI) {
            DrawCameraItems(*c);
        }
    }
    DrawScreenItems();
    for (Camera* c : cameras) {
        if (c->DrawOverScreenUI) {
            DrawCameraItems(*c);
        }
    }
    // The items stay until the next frame's drawing, for RenderCamera.
    Present();
}

void Renderer::Present() {
    if (_device) {
        _device->Present();
    }
}

void Renderer::RenderCamera(Camera& camera) {
    if (!_device) {
        return;
    }
    DrawCameraItems(camera);
}

void Renderer::DrawCameraItems(Camera& camera) {
    int targetW = 0;
    int targetH = 0;
    _device->BindTarget(camera.TargetTexture.get(), targetW, targetH);
    Vec4 rect = camera.PixelRect();
    int x = static_cast<int>(rect.x + 0.5f);
    int y = static_cast<int>(rect.y + 0.5f);
    int rw = static_cast<int>(rect.z + 0.5f);
    int rh = static_cast<int>(rect.w + 0.5f);
    if (rw <= 0 || rh <= 0) {
        return;
    }
    _device->SetViewport(x, y, rw, rh);
    if (camera.Clear == CameraClear::Color) {
        _device->SetScissor(true, x, y, rw, rh);
        _device->ClearTarget(camera.ClearColor);
        _device->SetScissor(false, 0, 0, 0, 0);
    }
    struct Entry {
        const DrawItem* Item;
        float Distance;
    };
    std::vector<Entry> entries;
    Vec3 cameraPosition = camera.GetObject().Position();
    for (const DrawItem& item : _items) {
        if (item.ScreenSpace || !camera.Sees(item.ObjectLayer)) {
            continue;
        }
        Vec3 point = SortPointOf(item);
        float depth = camera.DepthOf(point);
        if (depth < camera.Near || depth > camera.Far) {
            continue;
        }
        float distance = camera.SortAlongViewAxis ? depth : glm::length(point - cameraPosition);
        entries.push_back({&item, distance});
    }
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        if (a.Item->SortingLayer != b.Item->SortingLayer) {
            return a.Item->SortingLayer < b.Item->SortingLayer;
        }
        if (a.Item->Order != b.Item->Order) {
            return a.Item->Order < b.Item->Order;
        }
        return a.Distance > b.Distance; // farther first, so nearer ones cover them
    });
    std::vector<const DrawItem*> list;
    list.reserve(entries.size());
    for (const Entry& e : entries) {
        list.push_back(e.Item);
    }
    Mat4 viewProjection = kFlipY * camera.ProjectionMatrix() * camera.ViewMatrix();
    DrawList(list, viewProjection, targetW, targetH);

    if (camera.ImagePass) {
        std::shared_ptr<RenderTexture> image = GetTemporary(rw, rh);
        if (image) {
            _device->CopyRegion(camera.TargetTexture.get(), x, y, rw, rh, *image);
            _device->BindTarget(camera.TargetTexture.get(), targetW, targetH);
            _device->SetViewport(x, y, rw, rh);
            DrawItem pass;
            pass.Texture = image;
            pass.Material = camera.ImagePass.Shared();
            pass.Vertices = {{{-1, -1, 0}, {0, 0}, Color::White()},
                             {{1, -1, 0}, {1, 0}, Color::White()},
                             {{1, 1, 0}, {1, 1}, Color::White()},
                             {{-1, 1, 0}, {0, 1}, Color::White()}};
            pass.Indices = {0, 1, 2, 0, 2, 3};
            _device->SetBlending(false);
            Flush(pass, Mat4(1.0f), targetW, targetH);
            _device->SetBlending(true);
            ReleaseTemporary(image);
        }
    }
    _device->BindTarget(nullptr, targetW, targetH);
}

void Renderer::DrawScreenItems() {
    int w = 0;
    int h = 0;
    _device->BindTarget(nullptr, w, h);
    std::vector<const DrawItem*> list;
    for (const DrawItem& item : _items) {
        if (item.ScreenSpace) {
            list.push_back(&item);
        }
    }
    // Screen canvases layer by sorting layer and order; within one, submission order holds.
    std::stable_sort(list.begin(), list.end(), [](const DrawItem* a, const DrawItem* b) {
        return a->SortingLayer != b->SortingLayer ? a->SortingLayer < b->SortingLayer : a->Order < b->Order;
    });
    // Pixels from the top-left: x 0..w to clip -1..1, and y 0..h to rows 0..h (top first).
    Mat4 viewProjection(1.0f);
    viewProjection[0][0] = 2.0f / static_cast<float>(w);
    viewProjection[1][1] = 2.0f / static_cast<float>(h);
    viewProjection[3][0] = -1.0f;
    viewProjection[3][1] = -1.0f;
    DrawList(list, viewProjection, w, h);
}

void Renderer::DrawList(const std::vector<const DrawItem*>& items, const Mat4& viewProjection,
                        int targetWidth, int targetHeight) {
    _batchVertices.clear();
    _batchIndices.clear();
    const DrawItem* first = nullptr;
    for (const DrawItem* item : items) {
        if (first != nullptr && (!Batching || !SameBatch(*first, *item))) {
            Flush(*first, viewProjection, targetWidth, targetHeight);
            _batchVertices.clear();
            _batchIndices.clear();
            first = nullptr;
        }
        if (first == nullptr) {
            first = item;
        }
        auto base = static_cast<std::uint32_t>(_batchVertices.size());
        _batchVertices.insert(_batchVertices.end(), item->Vertices.begin(), item->Vertices.end());
        for (std::uint32_t i : item->Indices) {
            _batchIndices.push_back(base + i);
        }
        ++_itemsDrawn;
    }
    if (first != nullptr) {
        Flush(*first, viewProjection, targetWidth, targetHeight);
    }
    _batchVertices.clear();
    _batchIndices.clear();
}

void Renderer::Flush(const DrawItem& first, const Mat4& viewProjection, int targetWidth, int targetHeight) {
    const std::vector<Vertex2D>& vertices = _batchVertices.empty() ? first.Vertices : _batchVertices;
    const std::vector<std::uint32_t>& indices = _batchIndices.empty() ? first.Indices : _batchIndices;
    GpuDevice::DrawState state;
    state.Program =
        first.Material && first.Material->GetShader() ? first.Material->GetShader().get() : nullptr;
    state.ViewProjection = &viewProjection;
    state.MainTexture = first.Texture.get();
    state.Block = first.Properties.get();
    state.Mat = first.Material.get();
    state.Globals = &_globals;
    if (first.Material) {
        state.MainTextureST = Vec4(first.Material->MainTextureScale, first.Material->MainTextureOffset);
    }
    auto t = static_cast<float>(_world.GetTime().GameTime);
    state.Time = Vec4(t / 20.0f, t, t * 2.0f, t * 3.0f);
    state.ScreenSize = Vec4(static_cast<float>(targetWidth), static_cast<float>(targetHeight),
                            1.0f / static_cast<float>(targetWidth), 1.0f / static_cast<float>(targetHeight));
    if (first.Clip && first.ScreenSpace) {
        _device->SetScissor(true, static_cast<int>(first.ClipRect.x), static_cast<int>(first.ClipRect.y),
                            static_cast<int>(first.ClipRect.z), static_cast<int>(first.ClipRect.w));
    }
    _device->Draw(state, vertices, indices);
    if (first.Clip && first.ScreenSpace) {
        _device->SetScissor(false, 0, 0, 0, 0);
    }
    ++_drawCalls;
}

std::shared_ptr<Texture> Renderer::ReadScreen() {
    if (!_device) {
        Log::Error("Renderer: nothing is open to read the screen from");
        return nullptr;
    }
    auto texture = Texture::Create(_width, _height);
    if (!texture || !_device->ReadTarget(nullptr, _width, _height, texture->Pixels())) {
        Log::Error("Renderer: reading the screen failed");
        return nullptr;
    }
    return texture;
}

bool Renderer::SaveScreenshot(const std::string& file) {
    std::shared_ptr<Texture> image = ReadScreen();
    if (!image) {
        Log::Error("Renderer: no screenshot written to " + file);
        return false;
    }
    std::error_code ec;
    std::filesystem::path parent = std::filesystem::path(file).parent_path();
    if (!parent.empty()) {
        std::filesystem::create_directories(parent, ec);
    }
    return image->SavePng(file);
}

void Renderer::Copy(const std::shared_ptr<Texture>& source, const std::shared_ptr<RenderTexture>& target,
                    const std::shared_ptr<Material>& material) {
    if (!_device) {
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
    DrawItem item;
    item.Texture = source;
    item.Material = material;
    // Clip y -1 is row 0, the top, where v = 0.
    item.Vertices = {{{-1, -1, 0}, {0, 0}, Color::White()},
                     {{1, -1, 0}, {1, 0}, Color::White()},
                     {{1, 1, 0}, {1, 1}, Color::White()},
                     {{-1, 1, 0}, {0, 1}, Color::White()}};
    item.Indices = {0, 1, 2, 0, 2, 3};
    _batchVertices.clear();
    _batchIndices.clear();
    _device->SetBlending(false);
    Flush(item, Mat4(1.0f), w, h);
    _device->SetBlending(true);
    _device->BindTarget(nullptr, w, h);
}

std::shared_ptr<Texture> Renderer::ReadPixels(const std::shared_ptr<RenderTexture>& source) {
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

bool Renderer::ReadPixels(const std::shared_ptr<RenderTexture>& source, Texture& into) {
    if (!_device || !source) {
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
    if (!_device->ReadTarget(source.get(), source->Width(), source->Height(), rgba)) {
        Log::Error("Renderer: reading a render texture failed");
        return false;
    }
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

std::shared_ptr<RenderTexture> Renderer::GetTemporary(int width, int height) {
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
        texture->InUse = false;
    }
}

} // namespace pw
