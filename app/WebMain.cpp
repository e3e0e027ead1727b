// The browser page's entry: the page (app/web/index.html) passes the play options it took from
// its address as arguments, after it has mounted the persistent folder; the game then plays a
// frame each time the browser is about to repaint.
#include "app/Commands.h"
#include "app/PlaySession.h"

#include "platform/core/Asset.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/host/FrameLoop.h"
#include "platform/host/PersistentStorage.h"
#include "platform/input/Input.h"
#include "platform/render/Display.h"
#include "platform/render/GpuDevice.h"
#include "platform/render/Renderer.h"
#include "platform/render/Shader.h"
#include "platform/sound/SoundEngine.h"

#include <emscripten.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// The page's persistent folder (IndexedDB behind it).
constexpr const char* PersistentFolder = "/persist";

// Compiles the built-in shader and each shader file of a content folder in the page's WebGL 2
// context, each named in the log as it compiles (a refused one is an error line naming it): the
// number that did not.
int CheckShaders(pw::World& world, const std::string& contentFolder, const std::string& folder) {
    pw::GpuDevice* device = world.Get<pw::Renderer>().GetDisplay().Context();
    if (device == nullptr) {
        pw::Log::Error("Shaders: the page has no drawing context to compile them in");
        return 1;
    }
    std::error_code error;
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(contentFolder + "/" + folder, error)) {
        if (entry.is_regular_file()) {
            files.push_back(entry.path().filename().string());
        }
    }
    if (error) {
        pw::Log::Error("Shaders: cannot list " + folder + ": " + error.message());
        return 1;
    }
    std::sort(files.begin(), files.end());
    // The built-in program, which draws whatever has no material of its own, first.
    int failed = 0;
    if (device->Prepare(*pw::Shader::Default())) {
        pw::Log::Info("Shader " + pw::Shader::Default()->Name() + " compiles in WebGL 2");
    } else {
        ++failed;
    }
    for (const std::string& file : files) {
        std::string path = folder + "/" + file;
        std::string text;
        if (!pw::ReadTextFile(contentFolder + "/" + path, text)) {
            pw::Log::Error("Shaders: cannot read " + path);
            ++failed;
            continue;
        }
        if (device->Prepare(*pw::Shader::FromSource(text, path))) {
            pw::Log::Info("Shader " + path + " compiles in WebGL 2");
        } else {
            ++failed;
        }
    }
    return failed;
}

} // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    // The page's own check, not a play option: every shader of a content folder compiled.
    std::string checkShaders;
    if (auto at = std::find(args.begin(), args.end(), "--check-shaders");
        at != args.end() && at + 1 != args.end()) {
        checkShaders = *(at + 1);
        args.erase(at, at + 2);
    }
    pw::app::PlayOptions options;
    options.Content = "/content";
    options.Settings = std::string(PersistentFolder) + "/settings.json";
    options.DataDir = std::string(PersistentFolder) + "/data";
    // Pictures are drawn at each start: keeping them would fill the browser's storage.
    options.ArtCache = "none";
    std::string error;
    if (!pw::app::ParsePlayOptions(args, options, error)) {
        std::fprintf(stderr, "panelworks play: %s\n", error.c_str());
        return 2;
    }
    options.Browser = true;
    if (!pw::PersistentStorage::Kept()) {
        pw::Log::Warning("Progress will not be kept: this browser does not let the game store it");
    }
    // The page outlives main: the session goes when its last frame has been played.
    auto* session = new pw::app::PlaySession(options);
    if (int failed = session->Start(); failed != 0) {
        delete session;
        EM_ASM({ Module.pwGameEnded($0); }, failed);
        return failed;
    }
    if (!checkShaders.empty()) {
        int failed = CheckShaders(session->GetWorld(), options.Content, checkShaders);
        session->Finish();
        delete session;
        EM_ASM({ Module.pwGameEnded($0); }, failed);
        return failed;
    }
    session->GetWorld().Settings().SetFileSystem(std::make_shared<pw::PersistentStoreFileSystem>());
    pw::RunFrameLoop({[session] {
                          double start = emscripten_get_now();
                          bool more = session->Frame();
                          // The page keeps what a test or a measurement asks: milliseconds the
                          // frame took, seconds mixed by the audio callback, voices playing, the
                          // listener's volume, whether the game takes the screen for full screen.
                          pw::SoundEngine& sound = session->GetWorld().Get<pw::SoundEngine>();
                          EM_ASM({ Module.pwFramePlayed($0, $1, $2, $3, $4); }, emscripten_get_now() - start,
                                 sound.AudioTime(), sound.PlayingVoiceCount(), sound.ListenerVolume(),
                                 session->GetWorld().Get<pw::Renderer>().GetDisplay().IsFullScreen() ? 1 : 0);
                          // The fingers the game saw down this frame, where it saw them.
                          for (const pw::Touch& touch : session->GetWorld().Get<pw::Input>().Touches()) {
                              if (touch.Phase != pw::TouchPhase::Ended) {
                                  EM_ASM({ Module.pwTouchSeen($0, $1, $2); }, touch.Id, touch.Position.x,
                                         touch.Position.y);
                              }
                          }
                          EM_ASM({ Module.pwTouchesSeen(); });
                          return more;
                      },
                      [session] {
                          int code = session->Finish();
                          delete session;
                          pw::PersistentStorage::Flush();
                          EM_ASM({ Module.pwGameEnded($0); }, code);
                      },
                      // Nothing shown: no repaint to wait for.
                      [noDraw = options.NoDraw] { return noDraw ? 0 : 60; }});
    return 0;
}
