#pragma once

#include "platform/core/Math.h"
#include "platform/core/Ray.h"
#include "platform/core/World.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace pw {

// Turns screen points into world rays. Render's cameras implement it and register in
// PointerCameras; input's pointer dispatcher looks through them (with none registered, through a
// default orthographic view).
class PointerCamera {
public:
    virtual ~PointerCamera() = default;
    virtual Ray ScreenPointToRay(Vec2 screenPosition) const = 0;
    // Cameras drawn later (higher depth) are asked first.
    virtual float Depth() const { return 0.0f; }
    // Layers whose colliders this camera's pointer rays hit.
    virtual std::uint32_t EventMask() const { return 0xFFFFFFFFu; }
};

// The cameras the pointer looks through, kept below both packages so that the cameras that draw
// and the dispatcher that delivers pointer messages need not know each other. Made by the
// pointer dispatcher; a camera enabled while there is none has nobody pointing through it.
class PointerCameras : public Service {
public:
    static constexpr int ServicePriority = 1050;
    explicit PointerCameras(World&) {}

    // In the order they were added; adding one twice keeps the first.
    void Add(PointerCamera* camera) {
        if (camera != nullptr && std::find(_cameras.begin(), _cameras.end(), camera) == _cameras.end()) {
            _cameras.push_back(camera);
        }
    }
    void Remove(PointerCamera* camera) { std::erase(_cameras, camera); }
    const std::vector<PointerCamera*>& All() const { return _cameras; }

private:
    std::vector<PointerCamera*> _cameras;
};

} // namespace pw
