// The game in a real SDL window: a virtual X server (Xvfb) gives it a display, it plays the
// demo's first seconds there, and its screenshots match those of the same run headless.
#include "e2e/PlayRun.h"
#include "platform/render/Texture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include <sys/wait.h>
#include <unistd.h>

namespace {

using namespace pw::e2e;
namespace fs = std::filesystem;

// An Xvfb server on a display of its own for as long as it lives.
class VirtualDisplay {
public:
    VirtualDisplay() {
        for (int n = 90 + ::getpid() % 100; n < 400 && _pid <= 0; n += 7) {
            if (fs::exists("/tmp/.X11-unix/X" + std::to_string(n)) ||
                fs::exists("/tmp/.X" + std::to_string(n) + "-lock")) {
                continue;
            }
            std::string display = ":" + std::to_string(n);
            pid_t pid = ::fork();
            if (pid == 0) {
                ::execlp("Xvfb", "Xvfb", display.c_str(), "-screen", "0", "1280x720x24", "-nolisten", "tcp",
                         static_cast<char*>(nullptr));
                ::_exit(127);
            }
            // Ready once its socket is there; gone if it could not start.
            for (int i = 0; i < 100; ++i) {
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
                if (fs::exists("/tmp/.X11-unix/X" + std::to_string(n))) {
                    _pid = pid;
                    _display = display;
                    break;
                }
                int status = 0;
                if (::waitpid(pid, &status, WNOHANG) == pid) {
                    break;
                }
            }
            if (_pid <= 0) {
                ::kill(pid, SIGTERM);
                ::waitpid(pid, nullptr, 0);
                return;
            }
        }
    }
    ~VirtualDisplay() {
        if (_pid > 0) {
            ::kill(_pid, SIGTERM);
            ::waitpid(_pid, nullptr, 0);
        }
    }
    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;
    const std::string& Display() const { return _display; }

private:
    pid_t _pid = -1;
    std::string _display;
};

bool XvfbInstalled() {
    return std::system("command -v Xvfb > /dev/null 2>&1") == 0;
}

// How far two pictures of one size are apart: the mean difference of a channel (0..255) and the
// share of pixels with a channel off by more than 48.
struct Difference {
    double Mean = 255.0;
    double FarOff = 1.0;
};

Difference Compare(const pw::Texture& a, const pw::Texture& b) {
    Difference d;
    if (a.Width() != b.Width() || a.Height() != b.Height() || a.Pixels().size() != b.Pixels().size()) {
        return d;
    }
    double sum = 0.0;
    std::size_t far = 0;
    const auto& pa = a.Pixels();
    const auto& pb = b.Pixels();
    for (std::size_t i = 0; i < pa.size(); i += 4) {
        int worst = 0;
        for (std::size_t c = 0; c < 3; ++c) {
            int delta = std::abs(int(pa[i + c]) - int(pb[i + c]));
            sum += delta;
            worst = std::max(worst, delta);
        }
        far += worst > 48 ? 1 : 0;
    }
    std::size_t pixels = pa.size() / 4;
    d.Mean = sum / (3.0 * static_cast<double>(pixels));
    d.FarOff = static_cast<double>(far) / static_cast<double>(pixels);
    return d;
}

TEST(WindowedPlay, TheWindowShowsWhatTheHeadlessFrameShows) {
    if (!XvfbInstalled()) {
        GTEST_SKIP() << "Xvfb is not installed (deps.txt lists xvfb)";
    }
    VirtualDisplay x;
    ASSERT_FALSE(x.Display().empty()) << "Xvfb did not start";

    PlayRun windowed =
        Play("windowed", {.Script = "tests/e2e/fixtures/window-start.txt", .Display = x.Display()});
    PlayRun headless = Play("headless", {.Script = "tests/e2e/fixtures/window-start.txt"});
    ASSERT_EQ(windowed.ExitCode, 0) << "see " << windowed.Dir / "stdout.txt";
    ASSERT_EQ(headless.ExitCode, 0) << "see " << headless.Dir / "stdout.txt";
    EXPECT_EQ(ErrorLines(windowed), std::vector<std::string>{});
    // It really was a window: no fallback to headless.
    for (const std::string& line : windowed.Lines) {
        EXPECT_EQ(line.find("playing headless"), std::string::npos) << line;
    }
    EXPECT_EQ(
        FirstMissing(TraceOf(windowed), {"scene-loaded: StartScreen", "scene-loaded: LanguageSelection"}),
        -1);

    for (const char* shot : {"boot", "language"}) {
        auto a = pw::Texture::LoadPng((windowed.Dir / "shots" / (std::string(shot) + ".png")).string());
        auto b = pw::Texture::LoadPng((headless.Dir / "shots" / (std::string(shot) + ".png")).string());
        ASSERT_TRUE(a && b) << shot;
        ASSERT_EQ(a->Width(), 1280) << shot;
        ASSERT_EQ(a->Height(), 720) << shot;
        // The same frame, give or take the rounding of two GL drivers.
        Difference d = Compare(*a, *b);
        EXPECT_LT(d.Mean, 2.0) << shot;
        EXPECT_LT(d.FarOff, 0.01) << shot;
    }
    fs::remove_all(windowed.Dir);
    fs::remove_all(headless.Dir);
}

// The comparison itself tells a different frame from the same one.
TEST(WindowedPlay, TheComparisonTellsDifferentFramesApart) {
    auto a = pw::Texture::Create(4, 4);
    auto b = pw::Texture::Create(4, 4);
    ASSERT_TRUE(a && b);
    std::fill(a->Pixels().begin(), a->Pixels().end(), std::uint8_t{200});
    std::fill(b->Pixels().begin(), b->Pixels().end(), std::uint8_t{201});
    Difference near = Compare(*a, *b);
    EXPECT_NEAR(near.Mean, 1.0, 1e-9);
    EXPECT_EQ(near.FarOff, 0.0);
    for (std::size_t i = 0; i < 16; ++i) {
        b->Pixels()[i] = 0; // four pixels black
    }
    Difference far = Compare(*a, *b);
    EXPECT_NEAR(far.FarOff, 4.0 / 16.0, 1e-9);
    EXPECT_GT(far.Mean, 2.0);
}

} // namespace
