#pragma once

#include "platform/core/Math.h"
#include "platform/core/World.h"

#include <functional>
#include <utility>
#include <vector>

namespace pw {

// The frames that world drawing is clipped to, as a comic's panels hold their pictures: kept
// below the packages so that the panels that own them and the renderer that clips to them need
// not know each other. A frame is a rectangle in world units on the plane of the page (x, y of
// its lower-left corner, width, height), asked of its owner each time a frame is drawn, so a
// panel that moves takes its frame along. See Renderer for which items a frame clips.
class ClipFrames : public Service {
public:
    static constexpr int ServicePriority = 1060;
    explicit ClipFrames(World&) {}

    // Returns a handle for Remove. frame fills the rectangle and returns false while it has none.
    int Add(std::function<bool(Vec4&)> frame) {
        _frames.emplace_back(_next, std::move(frame));
        return _next++;
    }
    void Remove(int handle) {
        std::erase_if(_frames, [&](const auto& f) { return f.first == handle; });
    }
    // The frames there are now, in the order they were added; frames without a positive size are
    // left out.
    void Collect(std::vector<Vec4>& out) const {
        out.clear();
        for (const auto& [handle, frame] : _frames) {
            Vec4 r(0.0f);
            if (frame(r) && r.z > 0.0f && r.w > 0.0f) {
                out.push_back(r);
            }
        }
    }

private:
    std::vector<std::pair<int, std::function<bool(Vec4&)>>> _frames;
    int _next = 1;
};

} // namespace pw
