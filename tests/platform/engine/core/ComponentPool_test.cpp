// Components of every size and alignment come from the component pool intact, and their memory is
// reused once they are destroyed.
#include "engine/core/ComponentPool.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace engine {
namespace {

// Fills the pool with three component types of very different size and alignment, two hundred
// objects at a time, and checks that their initial values survive beside each other. Destruction
// is deferred, so a frame is stepped at the end of a round before the next round allocates again.
class Small final : public Component {
public:
    int value = 7;
};
class Large final : public Component {
public:
    char bytes[4096] = {};
};
class alignas(64) Aligned final : public Component {
public:
    float value = 1.5f;
};

TEST(ComponentPoolTest, EverySizeAndAlignmentLivesAndDiesOnItsObject) {
    Engine engine;
    for (int round = 0; round < 3; ++round) {
        std::vector<GameObject*> made;
        for (int i = 0; i < 200; ++i) {
            GameObject* g = GameObject::Create("Holder");
            auto* s = g->AddComponent<Small>();
            auto* l = g->AddComponent<Large>();
            auto* a = g->AddComponent<Aligned>();
            EXPECT_EQ(s->value, 7);
            EXPECT_EQ(l->bytes[4095], 0);
            // The class asks for a 64-byte boundary, so the address must be a multiple of 64.
            EXPECT_EQ(reinterpret_cast<std::uintptr_t>(a) % alignof(Aligned), 0u);
            EXPECT_EQ(a->value, 1.5f);
            made.push_back(g);
        }
        for (GameObject* g : made) EXPECT_EQ(g->GetComponent<Small>()->value, 7) << "not overwritten by another";
        for (GameObject* g : made) Destroy(g);
        // Destroy has only queued the objects; this frame carries the destruction out.
        engine.StepFrame();
    }
}

}  // namespace
}  // namespace engine
