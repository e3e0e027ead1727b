#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>

namespace pw::sound {

// A fixed ring of commands from one producer thread (the game) to one consumer thread (whoever
// mixes). Neither side locks or allocates; a full ring refuses the push.
template <class T, std::size_t Capacity> class CommandQueue {
    static_assert((Capacity & (Capacity - 1)) == 0, "capacity must be a power of two");

public:
    bool Push(const T& item) {
        std::uint64_t tail = _tail.load(std::memory_order_relaxed);
        if (tail - _head.load(std::memory_order_acquire) >= Capacity) {
            return false;
        }
        _items[tail & (Capacity - 1)] = item;
        _tail.store(tail + 1, std::memory_order_release);
        return true;
    }

    bool Pop(T& item) {
        std::uint64_t head = _head.load(std::memory_order_relaxed);
        if (head == _tail.load(std::memory_order_acquire)) {
            return false;
        }
        item = _items[head & (Capacity - 1)];
        _head.store(head + 1, std::memory_order_release);
        return true;
    }

    // Items pushed so far and items taken so far; a command numbered n (counting from 1) has
    // been applied once Taken() >= n.
    std::uint64_t Pushed() const { return _tail.load(std::memory_order_acquire); }
    std::uint64_t Taken() const { return _head.load(std::memory_order_acquire); }

private:
    std::array<T, Capacity> _items{};
    alignas(64) std::atomic<std::uint64_t> _head{0};
    alignas(64) std::atomic<std::uint64_t> _tail{0};
};

} // namespace pw::sound
