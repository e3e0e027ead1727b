// Pictures made when they are first needed, and missing art drawn into the cache on workers.
#include "RenderFixture.h"

#include "platform/render/ArtCache.h"
#include "platform/render/ShapeSprite.h"

#include <atomic>
#include <filesystem>
#include <thread>

using namespace pw;

namespace {

// The same face is built by hand for the reference picture in the ShapeSprite test. Size, seed,
// centre, radius and fill must be changed in both places together, or the pixels no longer match.
const char* kFace = R"({"type": "ShapeSprite", "Size": [64, 48], "Seed": 3,
    "Shapes": [{"Kind": "Face", "Center": [32, 24], "Radius": 20, "Fill": "#f6d5b8"}]})";

// Counts the files directly in dir, not in folders below it. With the error code passed in, a
// missing directory gives an empty range and so 0 instead of an exception; the run without a cache
// relies on this.
int ArtFiles(const std::string& dir) {
    int files = 0;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
        files += entry.path().extension() == ".art" ? 1 : 0;
    }
    return files;
}

// A deferred 4 x 2 texture whose first pixel is red; counts how often it was made.
std::shared_ptr<Texture> Counted(int& made) {
    // The counter is held by reference and must outlive the texture, so the tests declare it
    // before the texture.
    return Texture::CreateDeferred(4, 2, [&made](Texture& t) {
        ++made;
        t.SetPixel(0, 0, Color(1, 0, 0, 1));
    });
}

TEST(DeferredTexture, MakesItsPixelsOnceOnFirstUseAndAgainOnlyAfterTheyWereFreed) {
    // Every way of reaching the pixels makes them.
    const std::vector<std::pair<const char*, std::function<void(Texture&)>>> uses = {
        {"GetPixel", [](Texture& t) { EXPECT_EQ(1.0f, t.GetPixel(0, 0).r); }},
        {"SetPixel", [](Texture& t) { t.SetPixel(1, 1, Color::White()); }},
        {"Pixels", [](Texture& t) { EXPECT_EQ(255, t.Pixels()[0]); }},
        {"const Pixels", [](Texture& t) { EXPECT_EQ(32u, std::as_const(t).Pixels().size()); }},
        {"EncodePng", [](Texture& t) { EXPECT_FALSE(t.EncodePng().empty()); }},
    };
    // A fresh texture for each use, so that every entry shows by itself that it makes the pixels.
    // The 32 bytes expected above are 4 x 2 pixels of 4 bytes.
    for (const auto& [name, use] : uses) {
        SCOPED_TRACE(name);
        int made = 0;
        auto t = Counted(made);
        ASSERT_TRUE(t);
        EXPECT_EQ(4, t->Width());
        EXPECT_TRUE(t->IsDeferred());
        EXPECT_TRUE(t->IsReadable());
        EXPECT_EQ(0, made) << "nothing is made before it is needed";
        use(*t);
        EXPECT_EQ(1, made);
        EXPECT_FALSE(t->IsDeferred());
        t->GetPixel(0, 0);
        EXPECT_EQ(1, made) << "made once";
    }
    int made = 0;
    auto t = Counted(made);
    EXPECT_TRUE(t->DropAfterUpload()) << "a picture that can be made again is freed once uploaded";
    t->GetPixel(0, 0);
    // The function can make these pixels again, so dropping them puts the texture back in its
    // deferred state. The next GetPixel runs the function a second time, which is why made ends at
    // 2.
    t->DropCpuCopy();
    EXPECT_TRUE(t->IsDeferred());
    EXPECT_EQ(1.0f, t->GetPixel(0, 0).r);
    EXPECT_EQ(2, made);
}

TEST(DeferredTexture, ApplyKeepsTheChangedPixelsFromThenOn) {
    int made = 0;
    auto t = Counted(made);
    // SetPixel first runs the function, so made is 1, and then changes the result. After Apply the
    // function could no longer give the same picture, so a dropped copy stays gone and reading it
    // gives alpha 0 instead of a remade pixel.
    t->SetPixel(3, 1, Color(0, 1, 0, 1));
    t->Apply();
    EXPECT_FALSE(t->DropAfterUpload());
    t->DropCpuCopy(); // as an upload would, had the texture asked for it
    EXPECT_FALSE(t->IsReadable()) << "changed pixels are never made again from the original";
    EXPECT_EQ(1, made);
    EXPECT_EQ(0.0f, t->GetPixel(0, 0).a);
    test::LogCapture log;
    EXPECT_EQ(nullptr, Texture::CreateDeferred(0, 4, [](Texture&) {}));
    EXPECT_TRUE(log.Has(LogLevel::Error, "Texture: bad size 0x4"));
    EXPECT_EQ(nullptr, Texture::CreateDeferred(4, 4, nullptr));
}

TEST(ArtJobs, RunOnceWhetherAWorkerOrTheWaiterGetsThereFirst) {
    // Which thread gets to the job first differs from run to run, so the race is tried many times.
    for (int trial = 0; trial < 50; ++trial) {
        std::atomic<int> runs{0};
        ArtJob job([&runs] { ++runs; });
        std::thread other([&job] { job.Run(); });
        job.Wait();
        EXPECT_TRUE(job.Done());
        // Joined before the count is read, so that a second run by a late thread would be seen.
        // The thread also uses job and runs, which end with this round of the loop.
        other.join();
        EXPECT_EQ(1, runs.load()) << "trial " << trial;
    }
}

TEST(ArtCache, DrawsAMissingPictureIntoTheCacheInTheBackground) {
    std::string dir = test::MakeTempDir() + "/art";
    ArtCache cache(dir);
    std::string key = ArtCache::KeyOf("background");
    EXPECT_FALSE(cache.Has(key));
    // The count is static and goes on across tests, so the difference is what can be checked.
    int before = ArtCache::BackgroundDrawn();
    std::shared_ptr<ArtJob> job =
        cache.DrawInBackground(key, 4, 2, [](Texture& t) { t.Fill(Color(0, 0, 1, 1)); });
    // The picture is in the cache once Wait returns; before that, Has could still say no.
    job->Wait();
    EXPECT_TRUE(cache.Has(key));
    EXPECT_EQ(before + 1, ArtCache::BackgroundDrawn());
    auto into = Texture::Create(4, 2);
    ASSERT_TRUE(cache.Read(key, *into));
    EXPECT_EQ(1.0f, into->GetPixel(3, 1).b);
}

// A loaded shape sprite draws nothing until its pixels are needed, and then gives exactly the
// picture drawn at once, with the cache cold, warm or off.
TEST(ShapeSprite, DrawsItsPictureWhenFirstNeededWithTheSamePixelsWhateverTheCache) {
    std::string dir = test::MakeTempDir();
    test::WriteFile(dir + "/art/face.json", kFace);
    std::vector<std::uint8_t> reference;
    {
        test::TestWorld w;
        ShapeSprite s;
        s.Size = {64, 48};
        s.Seed = 3;
        ShapeDescription face;
        face.Kind = ShapeKind::Face;
        face.Center = {32, 24};
        face.Radius = 20;
        face.Fill = Color(0xf6 / 255.0f, 0xd5 / 255.0f, 0xb8 / 255.0f, 1.0f);
        s.Shapes = {face};
        // The reference is drawn straight into a plain texture, without a file or a cache.
        // Background, Wobble and Grain keep their defaults here because the JSON does not give
        // them either.
        auto texture = Texture::Create(64, 48);
        texture->Fill(s.Background);
        DrawShapes(*texture, s.Shapes, s.Wobble, s.Grain, s.Seed, "face");
        reference = texture->Pixels();
    }
    // The order matters: "cold" writes the cache directory that "warm" then finds filled. Swapped,
    // the two would fail the counts of pictures drawn.
    for (const char* cache : {"off", "cold", "warm"}) {
        SCOPED_TRACE(cache);
        WorldOptions options = test::TestWorld::DefaultOptions();
        options.ContentDir = dir;
        // Wrapped in std::string because == between two char pointers compares addresses, not
        // text.
        options.ArtCacheDir = std::string(cache) == "off" ? std::string() : dir + "/cache";
        const int drawnBefore = ArtCache::BackgroundDrawn();
        test::TestWorld w(options);
        auto sprite = w.TheWorld.Assets().Load<ShapeSprite>("art/face.json");
        ASSERT_TRUE(sprite && sprite->GetTexture());
        EXPECT_TRUE(sprite->GetTexture()->IsDeferred());
        EXPECT_EQ(64, sprite->GetTexture()->Width());
        // Asking for the pixels finishes the picture, so this comes before the counts of drawn
        // pictures and cache files.
        EXPECT_EQ(reference, sprite->GetTexture()->Pixels());
        EXPECT_EQ(std::string(cache) == "cold" ? 1 : 0, ArtCache::BackgroundDrawn() - drawnBefore)
            << "only a picture missing from the cache is drawn by a worker";
        EXPECT_EQ(std::string(cache) == "off" ? 0 : 1, ArtFiles(dir + "/cache"));
    }
}

TEST(Renderer, AnOnDemandHeadlessFrameOpensItsContextOnlyWhenSomethingIsDrawn) {
    test::TestWorld w;
    Renderer& renderer = w.TheWorld.Get<Renderer>();
    renderer.GetDisplay().OpenHeadlessOnDemand(40, 30);
    EXPECT_TRUE(renderer.GetDisplay().IsOpen());
    EXPECT_TRUE(renderer.GetDisplay().IsHeadless());
    EXPECT_TRUE(renderer.GetDisplay().IsDeferred());
    // An open display can still have no device. Code that uses Device() has to allow for null as
    // long as IsDeferred() holds.
    EXPECT_EQ(nullptr, renderer.GetDisplay().Device());
    renderer.DrawFrames = false;
    renderer.GetDisplay().Resize(50, 20);
    w.Step(3);
    EXPECT_EQ(nullptr, renderer.GetDisplay().Device()) << "frames that are not drawn need no context";
    Object* cameraObject = w.Make("Camera");
    cameraObject->SetPosition({0.0f, 0.0f, -10.0f});
    auto* camera = cameraObject->Add<Camera>();
    camera->IsMain = true;
    camera->ClearColor = Color(0, 1, 0, 1);
    // DrawNow draws although DrawFrames is off, and that first drawing opens the context. No
    // sprite is needed: a camera with a clear colour is enough.
    renderer.DrawNow();
    ASSERT_NE(nullptr, renderer.GetDisplay().Device());
    EXPECT_FALSE(renderer.GetDisplay().IsDeferred());
    std::shared_ptr<Texture> screen = renderer.GetDisplay().ReadScreen();
    ASSERT_TRUE(screen);
    EXPECT_EQ(50, screen->Width()) << "opened at the size it had been given meanwhile";
    EXPECT_EQ(20, screen->Height());
    EXPECT_TRUE(test::ColorNear(Color(0, 1, 0, 1), screen->GetPixel(25, 10)));
    renderer.GetDisplay().Close();
    EXPECT_FALSE(renderer.GetDisplay().IsOpen());
}

} // namespace
