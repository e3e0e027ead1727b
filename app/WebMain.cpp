// The browser page's entry: the page (app/web/index.html) passes the play options it took from
// its address as arguments, after it has mounted the persistent folder; the game then plays a
// frame each time the browser is about to repaint.
#include "app/Commands.h"
#include "app/PlaySession.h"

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/host/FrameLoop.h"
#include "platform/host/PersistentStorage.h"
#include "platform/sound/SoundEngine.h"

#include <emscripten.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

// The page's persistent folder (IndexedDB behind it).
constexpr const char* PersistentFolder = "/persist";

} // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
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
    session->GetWorld().Settings().SetFileSystem(std::make_shared<pw::PersistentStoreFileSystem>());
    pw::RunFrameLoop({[session] {
                          double start = emscripten_get_now();
                          bool more = session->Frame();
                          // The page keeps what a test or a measurement asks: milliseconds the
                          // frame took, seconds mixed by the audio callback, voices playing, the
                          // listener's volume.
                          pw::SoundEngine& sound = session->GetWorld().Get<pw::SoundEngine>();
                          EM_ASM({ Module.pwFramePlayed($0, $1, $2, $3); }, emscripten_get_now() - start,
                                 sound.AudioTime(), sound.PlayingVoiceCount(), sound.ListenerVolume());
                          return more;
                      },
                      [session] {
                          int code = session->Finish();
                          delete session;
                          pw::PersistentStorage::Flush();
                          EM_ASM({ Module.pwGameEnded($0); }, code);
                      },
                      nullptr});
    return 0;
}
