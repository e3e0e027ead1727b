#pragma once

#include "platform/core/World.h"

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace pw {

// Brings changes to the content folder into the running game, without a restart. Every
// Interval seconds it looks at the times of the content's data files (JSON and CSV):
// - a changed term table re-translates every live localised text in place;
// - a changed art, template or data asset is read again into the asset its holders share (art
//   redraws itself);
// - a changed scene that is loaded, or a changed template (only new copies would show it),
//   reloads the active scene and puts its story back at the step it was at.
// A file that cannot be read is reported in the log ("hot reload: ...") and on screen, in a red
// band over the game (the object "HotReloadError"), and the game goes on with what it had; the
// band goes once a later change reads well. Made by the app while playing in a window, or
// headless with --watch.
class ContentWatcher : public Service {
public:
    // Last: a reload comes in after the frame has finished with the old content.
    static constexpr int ServicePriority = 700;

    explicit ContentWatcher(World& world);

    // Seconds of play between looks at the files; default 0.5.
    double Interval = 0.5;

    // Looks at the files now and brings in what changed; returns the changed files
    // (content-relative paths), in order.
    std::vector<std::string> Poll();

    void OnEndFrame() override;

private:
    std::map<std::string, std::filesystem::file_time_type> Times() const;
    // False after reporting a scene file that does not read.
    bool ReloadActiveScene(const std::string& because);
    void ShowError(const std::string& text);
    void ClearError();

    World& _world;
    std::map<std::string, std::filesystem::file_time_type> _times;
    double _lastLook = 0.0;
    Ref<Object> _errorBand;
};

} // namespace pw
