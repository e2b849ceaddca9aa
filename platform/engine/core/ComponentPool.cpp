#include "engine/core/ComponentPool.h"

#include <mutex>
#include <new>
#include <vector>

namespace engine::detail {
namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kPooled = false;  // every component on its own allocation, so misuse is caught
#else
constexpr bool kPooled = true;
#endif

constexpr std::size_t kGrain = 16;
constexpr std::size_t kLargest = 1024;
constexpr std::size_t kClasses = kLargest / kGrain;
constexpr std::size_t kSlabBytes = 64 * 1024;

struct FreeBlock {
    FreeBlock* next;
};

// One size class: freed blocks first, then the rest of the newest slab. Slabs are kept for the
// process's life and reused.
struct SizeClass {
    FreeBlock* free = nullptr;
    char* next = nullptr;
    char* end = nullptr;
};

struct Pool {
    std::mutex mutex;
    SizeClass classes[kClasses];
    std::vector<void*> slabs;
};

Pool& ThePool() {
    static Pool* pool = new Pool;  // outlives every static that may still free a component
    return *pool;
}

std::size_t ClassOf(std::size_t size) { return (size + kGrain - 1) / kGrain - 1; }

}  // namespace

void* AllocateComponent(std::size_t size) {
    if (!kPooled || size == 0 || size > kLargest) return ::operator new(size);
    Pool& pool = ThePool();
    const std::size_t k = ClassOf(size);
    const std::size_t block = (k + 1) * kGrain;
    std::lock_guard<std::mutex> lock(pool.mutex);
    SizeClass& c = pool.classes[k];
    if (FreeBlock* f = c.free) {
        c.free = f->next;
        return f;
    }
    if (c.next == nullptr || c.next + block > c.end) {
        char* slab = static_cast<char*>(::operator new(kSlabBytes));
        pool.slabs.push_back(slab);
        c.next = slab;
        c.end = slab + kSlabBytes;
    }
    void* p = c.next;
    c.next += block;
    return p;
}

void FreeComponent(void* p, std::size_t size) noexcept {
    if (!p) return;
    if (!kPooled || size == 0 || size > kLargest) {
        ::operator delete(p);
        return;
    }
    Pool& pool = ThePool();
    std::lock_guard<std::mutex> lock(pool.mutex);
    SizeClass& c = pool.classes[ClassOf(size)];
    auto* f = static_cast<FreeBlock*>(p);
    f->next = c.free;
    c.free = f;
}

}  // namespace engine::detail
