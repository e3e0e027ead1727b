#pragma once

#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/core/World.h"

#include <cstdint>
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
    // holds, when given, lists objects the frame holds wherever they are, with everything under
    // them (a game's scrolling ground, whose copies pass over the next panel as they go round);
    // it is read each time the frames are collected, so it must outlive the frame.
    int Add(std::function<bool(Vec4&)> frame, const std::vector<Ref<Object>>* holds = nullptr) {
        _frames.push_back({_next, std::move(frame), holds});
        return _next++;
    }
    void Remove(int handle) {
        std::erase_if(_frames, [&](const Entry& f) { return f.Handle == handle; });
    }
    // An object a frame holds, by the frame's index in Collect's list.
    struct Held {
        const Object* Root = nullptr;
        std::int32_t Frame = -1;
    };
    // The frames there are now, in the order they were added; frames without a positive size are
    // left out. held, when given, gets the live objects each collected frame holds.
    void Collect(std::vector<Vec4>& out, std::vector<Held>* held = nullptr) const {
        out.clear();
        if (held != nullptr) {
            held->clear();
        }
        for (const Entry& entry : _frames) {
            Vec4 r(0.0f);
            if (!entry.Frame(r) || !(r.z > 0.0f && r.w > 0.0f)) {
                continue;
            }
            if (held != nullptr && entry.Holds != nullptr) {
                for (const Ref<Object>& root : *entry.Holds) {
                    if (const Object* o = root.Get()) {
                        held->push_back({o, static_cast<std::int32_t>(out.size())});
                    }
                }
            }
            out.push_back(r);
        }
    }

private:
    struct Entry {
        int Handle = 0;
        std::function<bool(Vec4&)> Frame;
        const std::vector<Ref<Object>>* Holds = nullptr;
    };
    std::vector<Entry> _frames;
    int _next = 1;
};

} // namespace pw
