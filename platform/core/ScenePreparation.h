#pragma once

#include "platform/core/Asset.h"
#include "platform/core/JobThreads.h"

#include <atomic>
#include <memory>
#include <string>
#include <vector>

namespace pw {

class World;

// What a scene will need, made ready before it shows: the assets its data names (and those the
// templates it names name in turn; not the scenes it names, which come later if at all) are
// loaded now, and the work they would leave for their first use (sounds to make, pictures to
// draw or read back) is done on a thread of its own while the game goes on, so that the scene's
// first frames do none of it. A boot or loading screen starts one and waits for it before it
// loads the scene.
//
// Assets already loaded when it starts are left alone, since the running scenes may be using
// them; the new ones are used by nothing else until the scene comes, and are held until this is
// destroyed. Where the build has no threads the work is done at once.
class ScenePreparation {
public:
    ScenePreparation(World& world, const std::string& sceneName);
    // Waits for the work still running.
    ~ScenePreparation();
    ScenePreparation(const ScenePreparation&) = delete;
    ScenePreparation& operator=(const ScenePreparation&) = delete;

    bool Done() const { return _done.load(std::memory_order_acquire); }
    // Returns once every asset is ready.
    void Wait();
    const std::string& SceneName() const { return _sceneName; }
    // The content paths of the assets made ready, in the order found.
    std::vector<std::string> Paths() const;

    // Hands a preparation to the world, which holds it until its scene is loaded (a scene that
    // another brings in later, as the menu does its music, would otherwise find its assets
    // forgotten by the load before) or, for a scene that never comes, for MaxKeptFrames frames.
    static void KeepUntilLoaded(World& world, std::unique_ptr<ScenePreparation> preparation);
    static constexpr int MaxKeptFrames = 600;

private:
    void Collect(World& world, const Value& data);
    void Take(World& world, const std::string& text);

    std::string _sceneName;
    std::vector<std::shared_ptr<Asset>> _assets;
    std::atomic<bool> _done{false};
    JobThreads _worker{1};
};

} // namespace pw
