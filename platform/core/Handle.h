#pragma once

#include <atomic>
#include <cstdint>

namespace pw {

// Where a scene object or a component is, as a reference sees it: a slot and the slot's
// generation when the owner took it. The slot's generation moves on when its owner is destroyed
// (or freed without being destroyed), so a reference made earlier sees the difference by one
// load and never touches the owner's memory.
struct Handle {
    std::uint32_t Index = 0;
    std::uint32_t Generation = 0;
};

// The slots behind every Handle. Slots are taken and given back on the main thread (objects and
// components are made and freed there); generations may be read from any thread.
class HandleSlots {
public:
    static Handle Take();
    // From now on, references made from h read empty. Retiring twice changes nothing.
    static void Retire(const Handle& h);
    // Retires h if need be and lets its slot be taken again (with a later generation).
    static void Give(const Handle& h);
    static bool IsLive(const Handle& h) {
        return Slots()[h.Index >> ChunkBits][h.Index & (ChunkSize - 1)].load(std::memory_order_relaxed) ==
               h.Generation;
    }

private:
    static constexpr std::uint32_t ChunkBits = 12;
    static constexpr std::uint32_t ChunkSize = 1u << ChunkBits;
    // 2^26 slots: far more objects than a process can hold.
    static constexpr std::uint32_t ChunkCount = 1u << 14;
    using Chunk = std::atomic<std::uint32_t>*;
    // A fixed table of chunks that never moves: a reader on another thread never sees it grow.
    static Chunk* Slots() { return _chunks; }
    static inline Chunk _chunks[ChunkCount] = {};
};

} // namespace pw
