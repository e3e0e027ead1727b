// Drawing 10,000 sprites of 8 x 8 pixels on screen, 4 textures, a frame, headless: batched (one
// call per run of sprites that share a texture) beside the baseline of one draw call per sprite;
// and our renderer beside a minimal hand-written GLES batch of the same sprites. Each iteration
// draws one frame of both sides, and the ratio of their times is a counter.
#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "platform/render/SpriteRenderer.h"

#include <GLES3/gl3.h>
#include <benchmark/benchmark.h>

#include <chrono>

#include <memory>
#include <vector>

namespace {

using namespace pw;

// The scene lays these out as 100 columns by 100 rows. With four textures used in turn, each
// texture gets 2,500 sprites.
constexpr int SpriteCount = 10000;
constexpr int TextureCount = 4;

// The world owns the renderer that Drawing points to, so the pointer holds only as long as
// TheWorld does. Centres and TextureOf run in parallel: entry i of both describes sprite i, and
// the texture number is an index into Textures.
struct Scene {
    std::unique_ptr<World> TheWorld;
    Renderer* Drawing = nullptr;
    // What a hand-written batch would keep: each sprite's centre and texture, and the pixels.
    std::vector<Vec2> Centres;
    std::vector<int> TextureOf;
    std::vector<std::shared_ptr<Texture>> Textures;
    float HalfSize = 0.0f;
};

// Built on the first call and then shared by both benchmarks, so a renderer switch that one of
// them changes stays changed for the other until it is set again.
Scene& TheScene() {
    static Scene scene = [] {
        Scene s;
        WorldOptions options;
        options.FixedFrameTime = 1.0 / 60.0;
        options.ContentDir = "/nonexistent";
        s.TheWorld = std::make_unique<World>(options);
        World& w = *s.TheWorld;
        // The qualified name is needed because the Scene struct above hides the one from pw in
        // this namespace.
        pw::Scene* main = w.Scenes().Create("Bench");
        s.Drawing = &w.Get<Renderer>();
        // The hand-written batch repeats this size in its target, viewport and scale, so they must
        // change together for the pixel counts to stay comparable.
        s.Drawing->GetDisplay().OpenHeadless(640, 360);
        Object* cam = w.CreateObject("Camera", nullptr, main);
        cam->SetPosition({0, 0, -10});
        auto* camera = cam->Add<Camera>();
        camera->OrthographicSize = 5.0f;
        camera->ClearColor = Color::Black(); // as the hand-written batch clears
        std::vector<std::shared_ptr<Sprite>> sprites;
        for (int t = 0; t < TextureCount; ++t) {
            auto texture = Texture::Create(8, 8);
            // For t = 3 this gives (0.6, 0.5, 0.4, 0.8). Alpha below 1 gives the blending an
            // effect, and green at 0.5 keeps a drawn pixel from being black, which the pixel
            // counts rely on.
            texture->Fill(
                Color(0.2f * static_cast<float>(t), 0.5f, 1.0f - 0.2f * static_cast<float>(t), 0.8f));
            texture->Apply();
            // 36 pixels a unit on a 360-pixel-high frame with OrthographicSize 5: 8 x 8 pixels.
            sprites.push_back(Sprite::Create(texture, Vec4(0.0f), {0.5f, 0.5f}, 36.0f));
            s.Textures.push_back(texture);
        }
        // Half of 8 pixels at 36 pixels a unit, about 0.111 units; it must follow the texture size
        // and the pixels per unit given to the sprites.
        s.HalfSize = 8.0f / 36.0f * 0.5f;
        for (int i = 0; i < SpriteCount; ++i) {
            Object* o = w.CreateObject("Sprite", nullptr, main);
            // Centres run from (-8.5, -5) to about (8.33, 4.9) in a view reaching 8.89 units
            // sideways and 5 up and down. The steps of 0.17 and 0.1 are smaller than a sprite's
            // 0.222, so neighbours overlap and blend.
            o->SetPosition(
                {static_cast<float>(i % 100) * 0.17f - 8.5f, static_cast<float>(i / 100) * 0.1f - 5.0f, 0});
            auto* r = o->Add<SpriteRenderer>();
            int t = i % TextureCount;
            r->SetSprite(sprites[static_cast<std::size_t>(t)]);
            // One order per texture keeps each texture's sprites together in drawing order.
            r->SortingOrder = t;
            // Taken back from the object, so that the hand-written batch draws at the positions
            // the world really holds.
            s.Centres.emplace_back(o->Position().x, o->Position().y);
            s.TextureOf.push_back(t);
        }
        // One frame runs here so that the first frame's work stays out of the measured loops.
        w.Frame();
        return s;
    }();
    return scene;
}

// One frame of the whole world (collecting, sorting, drawing and the wait for the pixels).
double FrameSeconds(Scene& s, bool batching) {
    // The switch stays as set after the return; the caller puts it back.
    s.Drawing->Batching = batching;
    auto a = std::chrono::steady_clock::now();
    s.TheWorld->Frame();
    auto b = std::chrono::steady_clock::now();
    return std::chrono::duration<double>(b - a).count();
}

void BM_SpritesBatchedBesideOneCallEach(benchmark::State& state) {
    Scene& s = TheScene();
    if (!s.Drawing->GetDisplay().IsOpen()) {
        state.SkipWithError("no headless drawing context");
        return;
    }
    double batched = 0.0;
    double single = 0.0;
    int batchedCalls = 0;
    int singleCalls = 0;
    for (auto _ : state) {
        batched += FrameSeconds(s, true);
        // Read before the unbatched frame runs, so that each count belongs to its own side.
        batchedCalls = s.Drawing->DrawCalls();
        single += FrameSeconds(s, false);
        singleCalls = s.Drawing->DrawCalls();
    }
    // The scene is shared, so batching goes back on for whoever uses it next.
    s.Drawing->Batching = true;
    auto n = static_cast<double>(state.iterations());
    // Summed seconds over iterations, in milliseconds: 0.5 s over 100 iterations gives 5 ms.
    state.counters["batched_ms"] = batched / n * 1e3;
    state.counters["one_each_ms"] = single / n * 1e3;
    // Above 1 means batching is faster: 20 ms against 5 ms gives 4.
    state.counters["ratio"] = batched > 0.0 ? single / batched : 0.0;
    state.counters["batched_calls"] = batchedCalls;
    state.counters["one_each_calls"] = singleCalls;
    state.counters["sprites"] = s.Drawing->ItemsDrawn();
}

// The baseline: one vertex buffer filled each frame with every sprite's quad, grouped by
// texture, one draw call per texture, into a target of the same size, with the same blending.
class HandBatch {
public:
    // Needs a current GL context, and the scene must outlive this object because only a reference
    // is kept. Failures do not throw; they leave Ok false.
    explicit HandBatch(const Scene& s) : _scene(s) {
        const char* vs = "#version 300 es\nlayout(location=0) in vec2 p; layout(location=1) in vec2 uv;"
                         "layout(location=2) in vec4 c; uniform vec2 scale; out vec2 vUV; out vec4 vC;"
                         "void main() { gl_Position = vec4(p * scale, 0.0, 1.0); vUV = uv; vC = c; }";
        const char* fs =
            "#version 300 es\nprecision mediump float; in vec2 vUV; in vec4 vC; uniform sampler2D t;"
            "out vec4 o; void main() { o = texture(t, vUV) * vC; }";
        _program = glCreateProgram();
        // Compile errors are not checked one by one, because a shader that failed to compile also
        // makes the link fail, which is tested below. A shader deleted while attached lives on
        // until the program lets go of it.
        for (auto [type, source] : {std::pair{GL_VERTEX_SHADER, vs}, std::pair{GL_FRAGMENT_SHADER, fs}}) {
            GLuint shader = glCreateShader(type);
            glShaderSource(shader, 1, &source, nullptr);
            glCompileShader(shader);
            glAttachShader(_program, shader);
            glDeleteShader(shader);
        }
        glLinkProgram(_program);
        GLint linked = 0;
        glGetProgramiv(_program, GL_LINK_STATUS, &linked);
        Ok = linked != 0;
        for (const auto& texture : s.Textures) {
            GLuint name = 0;
            glGenTextures(1, &name);
            glBindTexture(GL_TEXTURE_2D, name);
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture->Width(), texture->Height(), 0, GL_RGBA,
                         GL_UNSIGNED_BYTE, texture->Pixels().data());
            // The default minifying filter expects mipmaps; with only level 0 uploaded the texture
            // would be incomplete and sample as black.
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
            _textures.push_back(name);
        }
        glGenTextures(1, &_target);
        glBindTexture(GL_TEXTURE_2D, _target);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 640, 360, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        glGenFramebuffers(1, &_fbo);
        glBindFramebuffer(GL_FRAMEBUFFER, _fbo);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, _target, 0);
        Ok = Ok && glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
        glGenVertexArrays(1, &_vao);
        // Bound before the buffers, because the vertex array records the index buffer binding and
        // the attribute pointers set from here on.
        glBindVertexArray(_vao);
        glGenBuffers(1, &_vbo);
        glGenBuffers(1, &_ibo);
        glBindBuffer(GL_ARRAY_BUFFER, _vbo);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _ibo);
        std::vector<GLuint> indices;
        for (GLuint q = 0; q < s.Centres.size(); ++q) {
            // Two triangles over four corners that go round the quad; quad 1 gives 4, 5, 6 and 4,
            // 6, 7. The indices depend only on a quad's place in the vertex buffer, so they are
            // uploaded once.
            indices.insert(indices.end(), {q * 4, q * 4 + 1, q * 4 + 2, q * 4, q * 4 + 2, q * 4 + 3});
        }
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(GLuint)),
                     indices.data(), GL_STATIC_DRAW);
        glEnableVertexAttribArray(0);
        glEnableVertexAttribArray(1);
        glEnableVertexAttribArray(2);
        // The offsets 0, 8 and 16 follow the field order of V, eight floats or 32 bytes, and the
        // locations match the vertex shader's.
        glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(V), nullptr);
        glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(V), reinterpret_cast<void*>(8));
        glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(V), reinterpret_cast<void*>(16));
        glBindVertexArray(0);
        // Room for 40,000 vertices; clearing keeps the capacity, so filling the buffer each frame
        // does not reallocate it.
        _vertices.reserve(s.Centres.size() * 4);
    }

    void DrawFrame() {
        _vertices.clear();
        std::vector<std::size_t> starts;
        for (int t = 0; t < static_cast<int>(_textures.size()); ++t) {
            // Marks where each texture's vertices begin: 0, 10,000, 20,000 and 30,000 for 2,500
            // sprites each.
            starts.push_back(_vertices.size());
            for (std::size_t i = 0; i < _scene.Centres.size(); ++i) {
                if (_scene.TextureOf[i] != t) {
                    continue;
                }
                Vec2 c = _scene.Centres[i];
                float h = _scene.HalfSize;
                // v runs from the top of the picture, as in our renderer.
                _vertices.push_back({c.x - h, c.y - h, 0, 1, 1, 1, 1, 1});
                _vertices.push_back({c.x + h, c.y - h, 1, 1, 1, 1, 1, 1});
                _vertices.push_back({c.x + h, c.y + h, 1, 0, 1, 1, 1, 1});
                _vertices.push_back({c.x - h, c.y + h, 0, 0, 1, 1, 1, 1});
            }
        }
        // A closing entry, 40,000 here, so that the last texture also finds its end at t + 1.
        starts.push_back(_vertices.size());
        // The world's own frames run between calls, so target, viewport, blending and program are
        // set anew each time.
        glBindFramebuffer(GL_FRAMEBUFFER, _fbo);
        glViewport(0, 0, 640, 360);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        glEnable(GL_BLEND);
        // Alpha has its own factors so that the target stays opaque: 0.8 + 1 * (1 - 0.8) = 1.
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glUseProgram(_program);
        // Maps world units to clip space: x = 8.89 and y = 5 both land on 1. No offset is needed
        // because the camera sits at x = 0, y = 0.
        glUniform2f(glGetUniformLocation(_program, "scale"), 1.0f / (5.0f * 640.0f / 360.0f), 1.0f / 5.0f);
        glUniform1i(glGetUniformLocation(_program, "t"), 0);
        glBindVertexArray(_vao);
        glBindBuffer(GL_ARRAY_BUFFER, _vbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(_vertices.size() * sizeof(V)), _vertices.data(),
                     GL_STREAM_DRAW);
        glActiveTexture(GL_TEXTURE0);
        for (std::size_t t = 0; t < _textures.size(); ++t) {
            glBindTexture(GL_TEXTURE_2D, _textures[t]);
            // Four vertices become six indices: texture 1 starts at vertex 10,000, hence index
            // 15,000. The draw call takes this as a byte offset into the bound index buffer,
            // 60,000.
            auto first = static_cast<GLsizei>(starts[t] / 4 * 6);
            auto count = static_cast<GLsizei>((starts[t + 1] - starts[t]) / 4 * 6);
            glDrawElements(GL_TRIANGLES, count, GL_UNSIGNED_INT,
                           reinterpret_cast<void*>(static_cast<std::uintptr_t>(first) * sizeof(GLuint)));
        }
        glBindVertexArray(0);
        // Waits for the GPU, so that the caller's clock covers the drawing and not just the
        // issuing of commands.
        glFinish();
    }

    // Pixels of the last frame that are not the clear colour.
    int Covered() const {
        std::vector<std::uint8_t> pixels(640 * 360 * 4);
        glBindFramebuffer(GL_FRAMEBUFFER, _fbo);
        glReadPixels(0, 0, 640, 360, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        int covered = 0;
        for (std::size_t i = 0; i < pixels.size(); i += 4) {
            // Alpha is left out because the clear colour is opaque black, whose alpha byte is not
            // zero.
            covered += (pixels[i] | pixels[i + 1] | pixels[i + 2]) != 0 ? 1 : 0;
        }
        return covered;
    }

    // True only if the program linked and the framebuffer is complete; check it before drawing.
    bool Ok = false;

private:
    struct V {
        float X, Y, U, Vv, R, G, B, A;
    };
    const Scene& _scene;
    GLuint _program = 0;
    GLuint _vao = 0;
    GLuint _vbo = 0;
    GLuint _ibo = 0;
    GLuint _fbo = 0;
    GLuint _target = 0;
    // In the order of the scene's Textures, so a value from TextureOf picks the right one.
    std::vector<GLuint> _textures;
    std::vector<V> _vertices;
};

void BM_SpritesBesideHandWrittenBatch(benchmark::State& state) {
    Scene& s = TheScene();
    if (!s.Drawing->GetDisplay().IsOpen()) {
        state.SkipWithError("no headless drawing context");
        return;
    }
    s.Drawing->Batching = true;
    s.TheWorld->Frame(); // the context is current after a frame
    HandBatch hand(s);
    if (!hand.Ok) {
        state.SkipWithError("the hand-written batch could not be set up");
        return;
    }
    double ours = 0.0;
    double baseline = 0.0;
    double world = 0.0;
    // An iteration runs two world frames and one hand-written frame, so the time the library
    // reports covers all three; the counters separate them.
    for (auto _ : state) {
        auto a = std::chrono::steady_clock::now();
        s.TheWorld->Frame();
        auto b = std::chrono::steady_clock::now();
        hand.DrawFrame();
        auto c = std::chrono::steady_clock::now();
        ours += std::chrono::duration<double>(b - a).count();
        baseline += std::chrono::duration<double>(c - b).count();
        // The same frame without its drawing: what the rest of the world's frame costs.
        s.Drawing->DrawFrames = false;
        auto d = std::chrono::steady_clock::now();
        s.TheWorld->Frame();
        auto e = std::chrono::steady_clock::now();
        // Switched back on before the next iteration, whose first world frame must draw.
        s.Drawing->DrawFrames = true;
        world += std::chrono::duration<double>(e - d).count();
    }
    auto n = static_cast<double>(state.iterations());
    state.counters["ours_ms"] = ours / n * 1e3;
    // Subtracting this from ours_ms estimates the drawing alone: 6 ms less 2 ms leaves 4 ms.
    state.counters["world_without_drawing_ms"] = world / n * 1e3;
    state.counters["hand_ms"] = baseline / n * 1e3;
    // Here above 1 means our frame is the slower one, and our side includes the world's other
    // work.
    state.counters["ratio"] = baseline > 0.0 ? ours / baseline : 0.0;
    // The same sprites on the same frame: both cover the same number of pixels.
    state.counters["hand_pixels"] = hand.Covered();
    int covered = 0;
    // Without a screen picture the count stays 0.
    if (std::shared_ptr<Texture> screen = s.Drawing->GetDisplay().ReadScreen()) {
        const std::vector<std::uint8_t>& p = screen->Pixels();
        for (std::size_t i = 0; i < p.size(); i += 4) {
            // The same test as in Covered, so the two counts can be compared.
            covered += (p[i] | p[i + 1] | p[i + 2]) != 0 ? 1 : 0;
        }
    }
    state.counters["our_pixels"] = covered;
}

BENCHMARK(BM_SpritesBatchedBesideOneCallEach)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SpritesBesideHandWrittenBatch)->Unit(benchmark::kMillisecond);

} // namespace

// Stands outside the unnamed namespace because the main it defines must be global.
BENCHMARK_MAIN();
