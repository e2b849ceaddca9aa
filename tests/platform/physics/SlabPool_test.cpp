#include "physics/SlabPool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <set>
#include <vector>

namespace physics_test {
namespace {

using engine::physics_detail::SlabPool;

std::uintptr_t Address(const void* p) { return reinterpret_cast<std::uintptr_t>(p); }

TEST(SlabPool, HandsOutAlignedSlotsSideBySideInTheOrderTheyAreAsked) {
    SlabPool pool(100, 4);
    EXPECT_EQ(pool.SlotSize(), 128u);
    std::vector<void*> slots;
    for (int i = 0; i < 10; ++i) slots.push_back(pool.Allocate());
    EXPECT_EQ(pool.Slabs(), 3u);
    EXPECT_EQ(pool.Live(), 10u);
    for (std::size_t i = 0; i < slots.size(); ++i) {
        EXPECT_EQ(Address(slots[i]) % SlabPool::kAlignment, 0u) << i;
        std::memset(slots[i], int(i), pool.SlotSize());  // the whole slot is the caller's
        if (i % 4 != 0) {
            EXPECT_EQ(Address(slots[i]), Address(slots[i - 1]) + pool.SlotSize()) << i;
        }
    }
    EXPECT_EQ(std::set<void*>(slots.begin(), slots.end()).size(), slots.size());
    for (void* p : slots) pool.Free(p);
}

TEST(SlabPool, ReusesFreedSlotsAndGivesEmptySlabsBackButOne) {
    SlabPool pool(64, 4);
    std::vector<void*> slots;
    for (int i = 0; i < 12; ++i) slots.push_back(pool.Allocate());
    ASSERT_EQ(pool.Slabs(), 3u);
    // A freed slot is the next one out: no new slab for it.
    void* freed = slots[5];
    pool.Free(freed);
    EXPECT_EQ(pool.Allocate(), freed);
    EXPECT_EQ(pool.Slabs(), 3u);
    // Emptying the middle slab keeps it as the spare; emptying the first as well gives one back.
    for (int i = 4; i < 8; ++i) pool.Free(slots[i]);
    EXPECT_EQ(pool.Slabs(), 3u);
    for (int i = 0; i < 4; ++i) pool.Free(slots[i]);
    EXPECT_EQ(pool.Slabs(), 2u);
    EXPECT_EQ(pool.Live(), 4u);
    // Making and dropping one slot at a time lives in the spare.
    for (int round = 0; round < 3; ++round) {
        void* p = pool.Allocate();
        EXPECT_EQ(pool.Slabs(), 2u);
        pool.Free(p);
    }
    for (int i = 8; i < 12; ++i) pool.Free(slots[i]);
    EXPECT_EQ(pool.Slabs(), 1u);
    EXPECT_EQ(pool.Live(), 0u);
    pool.Free(nullptr);  // nothing
}

}  // namespace
}  // namespace physics_test
