// A process saving the drawing, the settings and the progress is killed at random moments; the
// drawing it leaves always opens whole, as the old or the new picture.
#include "game/minigames/drawing/DrawingCanvas.h"
#include "game/minigames/drawing/TextureDrawingAux.h"
#include "platform/core/SettingsStore.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <random>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace pw::game {
namespace {

constexpr int Width = 96;
constexpr int Height = 64;

// The picture of one generation: its background colour names the generation, and a checked
// stamp placed by it gives the PNG more than one run of pixels.
Color32 Shade(int generation) {
    return {static_cast<std::uint8_t>(generation & 255), static_cast<std::uint8_t>((generation >> 8) & 255),
            90, 255};
}

void Paint(TextureDrawingAux& canvas, int generation) {
    static const std::shared_ptr<Texture> stamp = [] {
        std::shared_ptr<Texture> t = Texture::Create(8, 8);
        for (int y = 0; y < 8; ++y) {
            for (int x = 0; x < 8; ++x) {
                t->SetPixel(x, y, (x + y) % 2 == 0 ? Color(1, 1, 1, 1) : Color(0.8f, 0.1f, 0.2f, 1));
            }
        }
        return t;
    }();
    canvas.Clear(Shade(generation).ToColor());
    canvas.DrawTexture(generation % (Width - 8), 10 + generation % 40, *stamp);
}

// The generation a picture read back was painted in, or -1 when it is not one of them.
int GenerationOf(const TextureDrawingAux& canvas) {
    TextureDrawingAux expected(Width, Height, 1);
    const Color32 corner = canvas.GetPixel(0, 0);
    int generation = corner.r | (corner.g << 8);
    Paint(expected, generation);
    return expected.pixels == canvas.pixels ? generation : -1;
}

// Each generation saves the drawing first, then the settings and the progress.
[[noreturn]] void SaveForEver(const std::string& dir, int from) {
    SettingsStore store(dir + "/settings.json");
    TextureDrawingAux canvas(Width, Height, 1);
    for (int generation = from;; ++generation) {
        Paint(canvas, generation);
        canvas.SaveToFile(dir, DrawingCanvas::FILENAME);
        store.SetInt("chapterProgress", generation);
        store.SetFloat("VolumeLevel", static_cast<float>(generation % 100) / 100.0f);
        store.SetString("Language", "generation " + std::to_string(generation));
        store.Save();
    }
}

TEST(DrawingKill, AKilledSaveLeavesTheOldOrTheNewDrawingWholeBesideTheStore) {
    constexpr int kills = 1000;
    const std::string dir = test::MakeTempDir();
    {
        TextureDrawingAux first(Width, Height, 1);
        Paint(first, 0);
        ASSERT_TRUE(first.SaveToFile(dir, DrawingCanvas::FILENAME));
        SettingsStore store(dir + "/settings.json");
        store.SetInt("chapterProgress", 0);
        store.SetFloat("VolumeLevel", 0.0f);
        store.SetString("Language", "generation 0");
        ASSERT_TRUE(store.Save());
    }
    std::mt19937 random(26);
    std::uniform_int_distribution<int> wait(0, 8000); // microseconds
    int last = 0;
    int advanced = 0;
    for (int k = 0; k < kills; ++k) {
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            SaveForEver(dir, last + 1);
        }
        // Every tenth child lives long enough for a few whole saves; the others die at random.
        std::this_thread::sleep_for(std::chrono::microseconds(k % 10 == 9 ? 30000 : wait(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);

        test::LogCapture log;
        TextureDrawingAux after(Width, Height, 1);
        ASSERT_TRUE(after.LoadFromFile(dir, DrawingCanvas::FILENAME)) << "kill " << k;
        const int drawing = GenerationOf(after);
        SettingsStore store(dir + "/settings.json");
        ASSERT_EQ(log.Count(LogLevel::Warning) + log.Count(LogLevel::Error), 0) << "kill " << k;
        const int saved = store.GetInt("chapterProgress", -1);
        ASSERT_GE(saved, last) << "kill " << k;
        ASSERT_EQ(store.GetString("Language"), "generation " + std::to_string(saved)) << "kill " << k;
        // The drawing of a generation is saved before its store, never after the next one's.
        ASSERT_TRUE(drawing == saved || drawing == saved + 1)
            << "kill " << k << ": drawing " << drawing << ", store " << saved;
        // At most the temporary file of the save just killed is left; the next save clears it.
        int strays = 0;
        for (const auto& e : std::filesystem::directory_iterator(dir)) {
            strays += e.path().filename() != "settings.json" && e.path().filename() != "Lipstick.png" ? 1 : 0;
        }
        ASSERT_LE(strays, 1) << "kill " << k;
        advanced += saved > last ? 1 : 0;
        last = saved;
    }
    EXPECT_GE(advanced, kills / 20);
    RecordProperty("kills", kills);
    RecordProperty("savesSeen", last);
}

} // namespace
} // namespace pw::game
