/*
 * Hands out fixed-size memory slots cut from larger slabs, with one mutex guarding all
 * bookkeeping. Free slots sit on a stack shared by the slabs, while each slab counts its live
 * slots so that it can be given back once empty. Under AddressSanitizer, slots that are not handed
 * out are poisoned, so stray accesses are reported.
 */
#include "physics/SlabPool.h"

#include <algorithm>
#include <cassert>
#include <cstdlib>
#include <functional>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#define CITYPATROL_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define CITYPATROL_ASAN 1
#endif
#endif
#ifdef CITYPATROL_ASAN
#include <sanitizer/asan_interface.h>
#define POISON(p, n) ASAN_POISON_MEMORY_REGION(p, n)
#define UNPOISON(p, n) ASAN_UNPOISON_MEMORY_REGION(p, n)
#else
#define POISON(p, n) ((void)(p), (void)(n))
#define UNPOISON(p, n) ((void)(p), (void)(n))
#endif

namespace engine::physics_detail {

namespace {
// Slots are found by address across separately allocated slabs: std::less orders any two pointers.
bool Below(const void* a, const void* b) { return std::less<const void*>{}(a, b); }
}  // namespace

// Rounds the slot size up to a multiple of kAlignment: with an alignment of 64, a size of 100
// becomes 128. Zero sizes and counts are raised to 1.
SlabPool::SlabPool(std::size_t slotSize, std::size_t slotsPerSlab)
    : slotSize_((std::max<std::size_t>(slotSize, 1) + kAlignment - 1) / kAlignment * kAlignment),
      perSlab_(std::max<std::size_t>(slotsPerSlab, 1)) {}

SlabPool::~SlabPool() {
    for (Slab& s : slabs_) {
        // The poison has to be lifted before the memory goes back to the general allocator.
        UNPOISON(s.memory, slotSize_ * perSlab_);
        std::free(s.memory);
    }
}

void* SlabPool::Allocate() {
    std::lock_guard lock(mutex_);
    if (free_.empty()) {
        Slab slab;
        // The slot size is a whole number of cache lines, so the slab's is too, as aligned_alloc needs.
        slab.memory = static_cast<std::byte*>(std::aligned_alloc(kAlignment, slotSize_ * perSlab_));
        if (!slab.memory) throw std::bad_alloc();
        POISON(slab.memory, slotSize_ * perSlab_);
        // Slabs stay sorted by address, which SlabOf's binary search needs.
        slabs_.insert(std::upper_bound(slabs_.begin(), slabs_.end(), slab.memory,
                                       [](const std::byte* p, const Slab& s) { return Below(p, s.memory); }),
                      slab);
        // Backwards, so that the slots go out in address order.
        for (std::size_t i = perSlab_; i-- > 0;) free_.push_back(slab.memory + i * slotSize_);
        ++empty_;
    }
    void* p = free_.back();
    free_.pop_back();
    // The first slot taken from a slab ends its time as an empty one.
    if (SlabOf(p)->live++ == 0) --empty_;
    ++live_;
    UNPOISON(p, slotSize_);
    return p;
}

void SlabPool::Free(void* p) {
    if (!p) return;
    std::lock_guard lock(mutex_);
    Slab* slab = SlabOf(p);
    assert(slab && slab->live > 0);
    POISON(p, slotSize_);
    free_.push_back(p);
    --live_;
    if (--slab->live == 0) {
        // One empty slab is kept as a spare, so that a count hovering at a slab's edge does not
        // allocate and free each time. A second one is released.
        if (empty_ == 0)
            ++empty_;
        else
            Release(*slab);
    }
}

std::size_t SlabPool::Slabs() const {
    std::lock_guard lock(mutex_);
    return slabs_.size();
}

std::size_t SlabPool::Live() const {
    std::lock_guard lock(mutex_);
    return live_;
}

SlabPool::Slab* SlabPool::SlabOf(const void* p) {
    const auto* b = static_cast<const std::byte*>(p);
    auto it = std::upper_bound(slabs_.begin(), slabs_.end(), b,
                               [](const std::byte* q, const Slab& s) { return Below(q, s.memory); });
    // The candidate is the last slab starting at or below p. With slabs of 2000 bytes at 1000 and
    // 5000, 1500 is in the first and 3500 in none.
    if (it == slabs_.begin()) return nullptr;
    --it;
    return Below(b, it->memory + slotSize_ * perSlab_) ? &*it : nullptr;
}

// Expects the mutex to be held and every slot of the slab to be free.
void SlabPool::Release(Slab& slab) {
    std::byte* const begin = slab.memory;
    std::byte* const end = begin + slotSize_ * perSlab_;
    // The slab's slots must leave the free stack first, or Allocate would later hand out memory
    // already given back.
    std::erase_if(free_, [&](void* q) { return !Below(q, begin) && Below(q, end); });
    UNPOISON(begin, slotSize_ * perSlab_);
    std::free(begin);
    slabs_.erase(slabs_.begin() + (&slab - slabs_.data()));
}

}  // namespace engine::physics_detail
