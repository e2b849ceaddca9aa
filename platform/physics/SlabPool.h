#pragma once
// Fixed-size slots carved from slabs of consecutive memory, for the Bullet objects every step walks once per
// moving body (its rigid body and its compound). Made one after another, they land side by side, so a step
// streams through them instead of jumping between heap blocks scattered among the scene's other objects.
// A freed slot is handed out again before a new slab is cut; a slab whose slots are all free goes back to
// the heap, except the last one, so that making and dropping one body at a time does not churn the heap.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

namespace engine::physics_detail {

class SlabPool {
public:
    static constexpr std::size_t kAlignment = 64;  // a cache line

    SlabPool(std::size_t slotSize, std::size_t slotsPerSlab);
    ~SlabPool();
    SlabPool(const SlabPool&) = delete;
    SlabPool& operator=(const SlabPool&) = delete;

    std::size_t SlotSize() const { return slotSize_; }
    // A slot of SlotSize() bytes, aligned to kAlignment. Worlds live on any thread: both calls lock.
    void* Allocate();
    void Free(void* p);

    std::size_t Slabs() const;
    std::size_t Live() const;

private:
    struct Slab {
        std::byte* memory = nullptr;
        std::uint32_t live = 0;
    };
    Slab* SlabOf(const void* p);
    void Release(Slab& slab);

    const std::size_t slotSize_;
    const std::size_t perSlab_;
    mutable std::mutex mutex_;
    std::vector<Slab> slabs_;  // by address
    std::vector<void*> free_;  // next to hand out at the back
    std::size_t live_ = 0;
    std::size_t empty_ = 0;  // slabs kept with every slot free: one at most
};

}  // namespace engine::physics_detail
