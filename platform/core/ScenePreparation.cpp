#include "platform/core/ScenePreparation.h"

#include "platform/core/World.h"

#include <algorithm>
#include <filesystem>

namespace pw {

namespace {

// The file kinds that load as assets (JSON data, pictures, sounds, tables).
bool NamesAssetFile(const std::string& text) {
    static const char* const extensions[] = {".json", ".png", ".wav", ".csv"};
    return std::any_of(std::begin(extensions), std::end(extensions),
                       [&](const char* e) { return text.ends_with(e); });
}

// Preparations handed over by the screens that started them, each held until its scene is in.
class KeptPreparations : public Service {
public:
    // After the frame's loads and drawing; no other service depends on it.
    static constexpr int ServicePriority = 800;
    explicit KeptPreparations(World& world) : _world(world) {}

    void Keep(std::unique_ptr<ScenePreparation> preparation) { _kept.push_back({std::move(preparation), 0}); }
    void OnEndFrame() override {
        std::erase_if(_kept, [this](Entry& entry) {
            return _world.Scenes().Find(entry.Preparation->SceneName()) != nullptr ||
                   ++entry.Frames > ScenePreparation::MaxKeptFrames;
        });
    }

private:
    struct Entry {
        std::unique_ptr<ScenePreparation> Preparation;
        int Frames = 0;
    };
    World& _world;
    std::vector<Entry> _kept;
};

} // namespace

void ScenePreparation::KeepUntilLoaded(World& world, std::unique_ptr<ScenePreparation> preparation) {
    if (preparation) {
        world.Get<KeptPreparations>().Keep(std::move(preparation));
    }
}

ScenePreparation::ScenePreparation(World& world, const std::string& sceneName) : _sceneName(sceneName) {
    SceneManager& scenes = world.Scenes();
    Collect(world, scenes.ReadSceneFile(scenes.ScenePath(sceneName)));
    // The job works on this object's assets: the worker is the first member to go, and the
    // destructor waits for the job before anything else goes.
    _worker.Post([this] {
        for (const std::shared_ptr<Asset>& asset : _assets) {
            asset->MakeReady();
        }
        _done.store(true, std::memory_order_release);
    });
}

ScenePreparation::~ScenePreparation() {
    _worker.WaitIdle();
}

void ScenePreparation::Wait() {
    if (!Done()) {
        _worker.WaitIdle();
    }
}

std::vector<std::string> ScenePreparation::Paths() const {
    std::vector<std::string> paths;
    for (const std::shared_ptr<Asset>& asset : _assets) {
        paths.push_back(asset->Path());
    }
    return paths;
}

void ScenePreparation::Collect(World& world, const Value& data) {
    if (data.is_string()) {
        Take(world, data.get<std::string>());
    } else if (data.is_array() || data.is_object()) {
        for (const Value& item : data) {
            Collect(world, item);
        }
    }
}

void ScenePreparation::Take(World& world, const std::string& text) {
    // "mixers/Game.json#Sync 1" names a part of an asset.
    std::string path = text.substr(0, text.find('#'));
    if (!NamesAssetFile(path) || world.Assets().Has(path)) {
        return;
    }
    std::error_code ec;
    if (!std::filesystem::is_regular_file(world.Assets().FullPath(path), ec)) {
        return;
    }
    std::shared_ptr<Asset> asset = world.Assets().Load(path, nullptr);
    if (!asset) {
        return; // reported by the asset database, as the scene itself would have it reported
    }
    _assets.push_back(asset);
    if (const auto* templ = dynamic_cast<const Template*>(asset.get())) {
        Collect(world, templ->Data);
    }
}

} // namespace pw
