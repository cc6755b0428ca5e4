#pragma once
// An allocator for large arrays that start as zeros and are mostly never used, such as the room
// a vehicle keeps for 65536 vertices. Large blocks are mapped straight from the system as fresh
// pages of zeros (never from the heap, whose reused memory would have to be cleared), and
// elements made without a value are left as those zeros: a page nobody writes is never made
// resident, so an array costs the memory of what is used of it, not of all it can hold.
//
// Rules:
//   - Only for types whose value made without arguments is all zero bytes (numbers, Vec3).
//   - Make a new array for new zeros (`array = Array(n)`): an array resized within its own
//     capacity keeps whatever its old elements held there.

#include <cstdlib>
#include <new>
#include <sys/mman.h>
#include <type_traits>
#include <utility>

template <typename T>
struct UntouchedZeroAllocator {
    static_assert(std::is_trivially_copyable_v<T> && std::is_trivially_destructible_v<T>);
    using value_type = T;

    UntouchedZeroAllocator() = default;
    template <typename U>
    UntouchedZeroAllocator(const UntouchedZeroAllocator<U>&) noexcept {}

    // Blocks from this size on are mapped on their own; smaller ones come zeroed from calloc.
    static constexpr std::size_t kMappedBytes = 65536;

    T* allocate(std::size_t count) {
        const std::size_t bytes = count * sizeof(T);
        void* memory = nullptr;
        if (bytes >= kMappedBytes) {
            memory =
                ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
            memory = memory == MAP_FAILED ? nullptr : memory;
        } else {
            memory = std::calloc(count, sizeof(T));
        }
        if (memory == nullptr) {
            throw std::bad_alloc();
        }
        return static_cast<T*>(memory);
    }
    void deallocate(T* memory, std::size_t count) noexcept {
        const std::size_t bytes = count * sizeof(T);
        if (bytes >= kMappedBytes) {
            ::munmap(memory, bytes);
        } else {
            std::free(memory);
        }
    }

    // Made without a value: the zeros calloc gave stay, untouched.
    template <typename U>
    void construct(U*) noexcept {}
    template <typename U, typename... Arguments>
    void construct(U* at, Arguments&&... arguments) {
        ::new (static_cast<void*>(at)) U(std::forward<Arguments>(arguments)...);
    }

    friend bool operator==(const UntouchedZeroAllocator&, const UntouchedZeroAllocator&) {
        return true;
    }
};
