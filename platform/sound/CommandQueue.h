#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace pw::sound {

// A fixed ring of commands from one producer thread (the game) to one consumer thread (whoever
// mixes). Its storage is made once, at construction; after that neither side locks or allocates,
// and a full ring refuses the push.
template <class T> class CommandQueue {
public:
    // Room for capacity items, rounded up to a power of two (at least 1).
    explicit CommandQueue(std::size_t capacity) {
        std::size_t size = 1;
        while (size < capacity) {
            size *= 2;
        }
        _items.resize(size);
        _mask = size - 1;
    }

    std::size_t Capacity() const { return _items.size(); }

    bool Push(const T& item) {
        std::uint64_t tail = _tail.load(std::memory_order_relaxed);
        if (tail - _head.load(std::memory_order_acquire) >= _items.size()) {
            return false;
        }
        _items[tail & _mask] = item;
        _tail.store(tail + 1, std::memory_order_release);
        return true;
    }

    bool Pop(T& item) {
        std::uint64_t head = _head.load(std::memory_order_relaxed);
        if (head == _tail.load(std::memory_order_acquire)) {
            return false;
        }
        item = _items[head & _mask];
        _head.store(head + 1, std::memory_order_release);
        return true;
    }

    // Items pushed so far and items taken so far; a command numbered n (counting from 1) has
    // been applied once Taken() >= n.
    std::uint64_t Pushed() const { return _tail.load(std::memory_order_acquire); }
    std::uint64_t Taken() const { return _head.load(std::memory_order_acquire); }

private:
    std::vector<T> _items;
    std::size_t _mask = 0;
    alignas(64) std::atomic<std::uint64_t> _head{0};
    alignas(64) std::atomic<std::uint64_t> _tail{0};
};

} // namespace pw::sound
