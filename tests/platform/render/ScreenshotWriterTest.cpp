#include "platform/render/ScreenshotWriter.h"

#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>

using namespace pw;

namespace {

std::filesystem::path FreshFolder(const std::string& name) {
    std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                ("pw_shots_" + name + "_" + std::to_string(std::random_device{}()));
    std::filesystem::remove_all(dir);
    test::RemoveAtExit(dir.string());
    return dir;
}

// A picture whose every pixel tells which picture and where it is.
std::shared_ptr<Texture> Numbered(int n, int width, int height) {
    auto t = Texture::Create(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            t->SetPixel(x, y,
                        Color(static_cast<float>(n) / 255.0f, static_cast<float>(x % 256) / 255.0f,
                              static_cast<float>(y % 256) / 255.0f, 1.0f));
        }
    }
    return t;
}

// More pictures than threads and queue room: each must reach its own file whole, in a folder
// made on the way, and Finish must not return before the last one is on disk.
TEST(ScreenshotWriter, WritesEveryPictureToItsOwnFileBeforeFinishReturns) {
    test::TestWorld w;
    std::filesystem::path dir = FreshFolder("many");
    constexpr int count = 9;
    std::vector<std::shared_ptr<Texture>> expected;
    {
        ScreenshotWriter writer(2, 1);
        for (int i = 0; i < count; ++i) {
            expected.push_back(Numbered(i, 120 + i, 70));
            auto copy = Numbered(i, 120 + i, 70);
            writer.Write(copy, (dir / "sub" / ("shot" + std::to_string(i) + ".png")).string());
        }
        writer.Finish();
        EXPECT_EQ(count, writer.Written());
        EXPECT_EQ(0, writer.Failed());
        for (int i = 0; i < count; ++i) {
            auto back = Texture::LoadPng((dir / "sub" / ("shot" + std::to_string(i) + ".png")).string());
            ASSERT_TRUE(back) << i;
            EXPECT_EQ(expected[static_cast<std::size_t>(i)]->Width(), back->Width());
            EXPECT_EQ(expected[static_cast<std::size_t>(i)]->Pixels(), back->Pixels()) << i;
        }
    }
    EXPECT_EQ(0, w.Log.Count(LogLevel::Error));
    std::filesystem::remove_all(dir);
}

// A file that cannot be made is logged and counted, and the pictures around it still go out;
// a writer dropped without Finish still writes what it was given.
TEST(ScreenshotWriter, CountsAndLogsAFileThatCannotBeWrittenAndFlushesOnDestruction) {
    test::TestWorld w;
    std::filesystem::path dir = FreshFolder("bad");
    std::filesystem::create_directories(dir);
    std::filesystem::path blocker = dir / "a_file";
    { std::ofstream(blocker.string()) << "not a folder"; }
    {
        ScreenshotWriter writer;
        writer.Write(Numbered(1, 8, 8), (dir / "before.png").string());
        writer.Write(Numbered(2, 8, 8), (blocker / "inside.png").string());
        writer.Finish();
        EXPECT_EQ(1, writer.Written());
        EXPECT_EQ(1, writer.Failed());
        writer.Write(Numbered(3, 8, 8), (dir / "after.png").string());
    }
    EXPECT_TRUE(std::filesystem::exists(dir / "before.png"));
    EXPECT_TRUE(std::filesystem::exists(dir / "after.png"));
    EXPECT_TRUE(w.Log.HasContaining(LogLevel::Error,
                                    "no screenshot written to " + (blocker / "inside.png").string()));
    std::filesystem::remove_all(dir);
}

} // namespace
