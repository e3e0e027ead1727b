/*
 * Hands out numbered slots and moves a slot's generation on when its owner goes, so earlier
 * handles stop matching. Take reuses a returned slot before opening a new one. One mutex guards
 * the free list and the next index; generations are atomics read without it.
 */
#include "platform/core/Handle.h"

#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <vector>

namespace pw {

namespace {

struct FreeSlots {
    std::mutex Mutex;
    std::vector<std::uint32_t> Free;
    std::uint32_t Next = 1; // slot 0 stays unused: an empty reference's index
};

FreeSlots& Free() {
    // Never destroyed: objects freed by other statics' destructors at exit still give back.
    static FreeSlots* free = new FreeSlots();
    return *free;
}

} // namespace

Handle HandleSlots::Take() {
    FreeSlots& slots = Free();
    std::lock_guard lock(slots.Mutex);
    std::uint32_t index = 0;
    if (!slots.Free.empty()) {
        index = slots.Free.back();
        slots.Free.pop_back();
    } else {
        index = slots.Next++;
        if ((index >> ChunkBits) >= ChunkCount) {
            std::fprintf(stderr, "panelworks: out of object handles\n");
            std::abort();
        }
        // Index 5000 lies in chunk 1 at offset 904.
        Chunk& chunk = _chunks[index >> ChunkBits];
        if (chunk == nullptr) {
            chunk = new std::atomic<std::uint32_t>[ChunkSize];
            for (std::uint32_t i = 0; i < ChunkSize; ++i) {
                chunk[i].store(0, std::memory_order_relaxed);
            }
        }
    }
    std::uint32_t generation =
        _chunks[index >> ChunkBits][index & (ChunkSize - 1)].load(std::memory_order_relaxed);
    return Handle{index, generation};
}

void HandleSlots::Retire(const Handle& h) {
    if (h.Index == 0) {
        return;
    }
    std::atomic<std::uint32_t>& slot = _chunks[h.Index >> ChunkBits][h.Index & (ChunkSize - 1)];
    // Only a matching generation moves on: retiring generation 7 stores 8, and a second call with
    // 7 finds 8 and does nothing.
    if (slot.load(std::memory_order_relaxed) == h.Generation) {
        slot.store(h.Generation + 1, std::memory_order_relaxed);
    }
}

void HandleSlots::Give(const Handle& h) {
    if (h.Index == 0) {
        return;
    }
    // Must precede the push, or the next Take could hand out a generation that old handles still
    // match.
    Retire(h);
    FreeSlots& slots = Free();
    std::lock_guard lock(slots.Mutex);
    slots.Free.push_back(h.Index);
}

} // namespace pw
