/*
 * Checks that a RecordTable finds records by id and walks them in rising id order, whatever was
 * erased in between, and that erased ids do not come back.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "physics/PhysicsId.h"
#include "physics/RecordTable.h"

namespace physics_test {
namespace {

using engine::BodyId;
using engine::physics_detail::RecordTable;

struct Item {
    BodyId id;
};

std::vector<std::uint32_t> Walk(const RecordTable<Item, BodyId>& table) {
    std::vector<std::uint32_t> out;
    table.ForEach([&](const Item& i) { out.push_back(i.id.value); });
    return out;
}

TEST(RecordTable, FindsByIdWalksInIdOrderAndNeverHandsOutAnIdTwice) {
    RecordTable<Item, BodyId> table;
    EXPECT_TRUE(table.Empty());
    for (int i = 0; i < 10; ++i) table.Add(std::make_unique<Item>(Item{table.NextId()}));
    // Erasing most of them sweeps the walk list on the way; what is left keeps its order.
    for (std::uint32_t id : {2u, 3u, 5u, 7u, 8u, 9u, 1u}) table.Erase(BodyId{id});
    table.Erase(BodyId{3});   // twice: nothing
    table.Erase(BodyId{42});  // unknown: nothing
    EXPECT_EQ(Walk(table), (std::vector<std::uint32_t>{4, 6, 10}));
    EXPECT_EQ(table.Find(BodyId{5}), nullptr);
    // A default id names no record, so looking it up gives null like an erased one.
    EXPECT_EQ(table.Find(BodyId{}), nullptr);
    ASSERT_NE(table.Find(BodyId{6}), nullptr);
    EXPECT_EQ(table.Find(BodyId{6})->id, BodyId{6});
    // Ten records were made, so 11 follows although seven are gone. NextId only looks ahead: the
    // call below gets 11 again, and it is Add that uses it up.
    EXPECT_EQ(table.NextId(), BodyId{11});
    table.Add(std::make_unique<Item>(Item{table.NextId()}));
    EXPECT_EQ(Walk(table), (std::vector<std::uint32_t>{4, 6, 10, 11}));
    for (std::uint32_t id : {4u, 6u, 10u, 11u}) table.Erase(BodyId{id});
    EXPECT_TRUE(table.Empty());
    EXPECT_TRUE(Walk(table).empty());
}

}  // namespace
}  // namespace physics_test
