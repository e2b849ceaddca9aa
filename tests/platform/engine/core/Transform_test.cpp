// A transform's change version rises on every write that can move it in the world, its own or an
// ancestor's, and on nothing else. Each mark, and each layer set, is also a scene write.
#include "engine/core/Transform.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneWrites.h"

namespace engine {
namespace {

// Root > Mid > Leaf, Root > Sibling, and Other on its own.
class TransformVersionTest : public ::testing::Test {
protected:
    // Runs once before each test and again for each row of the writer table. A further call builds
    // a second tree in the same engine and points the members at it; the earlier objects stay in
    // the scene.
    void SetUp() override {
        root = Make("Root", nullptr, {1, 2, 3});
        mid = Make("Mid", root, {0, 1, 0});
        leaf = Make("Leaf", mid, {0, 0, 2});
        sibling = Make("Sibling", root, {3, 0, 0});
        other = Make("Other", nullptr, {-5, 0, 0});
    }

    // The local position is written last, after the parent is set, so it holds as given whichever
    // parent the transform has.
    Transform* Make(const char* name, Transform* parent, Vector3 local) {
        Transform* t = GameObject::Create(name)->transform();
        if (parent) t->SetParent(parent, false);
        t->set_localPosition(local);
        return t;
    }

    // The tests index this by position: 0 root, 1 mid, 2 leaf, 3 sibling, 4 other. A new transform
    // belongs at the end, or those indices shift.
    std::vector<std::uint64_t> Versions() const {
        return {root->changeVersion(), mid->changeVersion(), leaf->changeVersion(), sibling->changeVersion(),
                other->changeVersion()};
    }

    // A member, so it is built before SetUp creates any object and lives until the test is over.
    // The transform pointers below do not own what they point to.
    Engine engine;
    Transform *root = nullptr, *mid = nullptr, *leaf = nullptr, *sibling = nullptr, *other = nullptr;
};

// One row of the table: a label for failure messages and a single write to t. The other two
// arguments offer a target or a new parent from the same tree.
struct Writer {
    const char* name;
    std::function<void(Transform* t, Transform* root, Transform* other)> write;
};

// The table includes a write of the value already there: the version counts writes, not
// differences in value.
TEST_F(TransformVersionTest, EveryWriteMarksTheTransformAndItsSubtreeOnly) {
    const Writer writers[] = {
        {"set_localPosition", [](Transform* t, auto*, auto*) { t->set_localPosition({4, 5, 6}); }},
        {"set_localPosition, same value", [](Transform* t, auto*, auto*) { t->set_localPosition(t->localPosition()); }},
        {"set_localRotation", [](Transform* t, auto*, auto*) { t->set_localRotation(Quaternion::Euler(0, 30, 0)); }},
        {"set_localScale", [](Transform* t, auto*, auto*) { t->set_localScale({2, 2, 2}); }},
        {"set_localEulerAngles", [](Transform* t, auto*, auto*) { t->set_localEulerAngles({10, 0, 0}); }},
        {"set_position", [](Transform* t, auto*, auto*) { t->set_position({7, 8, 9}); }},
        {"set_rotation", [](Transform* t, auto*, auto*) { t->set_rotation(Quaternion::Euler(0, 0, 45)); }},
        {"set_eulerAngles", [](Transform* t, auto*, auto*) { t->set_eulerAngles({0, 90, 0}); }},
        {"set_forward", [](Transform* t, auto*, auto*) { t->set_forward({1, 0, 0}); }},
        {"SetPositionAndRotation",
         [](Transform* t, auto*, auto*) { t->SetPositionAndRotation({1, 1, 1}, Quaternion::Euler(0, 10, 0)); }},
        {"Translate, self", [](Transform* t, auto*, auto*) { t->Translate({0, 0, 1}); }},
        {"Translate, world", [](Transform* t, auto*, auto*) { t->Translate({0, 0, 1}, Space::World); }},
        {"Rotate eulers, self", [](Transform* t, auto*, auto*) { t->Rotate({0, 15, 0}); }},
        {"Rotate eulers, world", [](Transform* t, auto*, auto*) { t->Rotate({0, 15, 0}, Space::World); }},
        {"Rotate axis, self", [](Transform* t, auto*, auto*) { t->Rotate({1, 0, 0}, 20.0f); }},
        {"Rotate axis, world", [](Transform* t, auto*, auto*) { t->Rotate({1, 0, 0}, 20.0f, Space::World); }},
        {"LookAt a point", [](Transform* t, auto*, auto*) { t->LookAt(Vector3{10, 0, 10}); }},
        {"LookAt a transform", [](Transform* t, auto*, Transform* o) { t->LookAt(o); }},
        {"SetParent, world pose stays", [](Transform* t, auto*, Transform* o) { t->SetParent(o); }},
        {"SetParent, local pose stays", [](Transform* t, auto*, Transform* o) { t->SetParent(o, false); }},
        {"set_parent to none", [](Transform* t, auto*, auto*) { t->set_parent(nullptr); }},
    };
    for (const Writer& w : writers) {
        SCOPED_TRACE(w.name);
        // A fresh tree for each row. Without it the SetParent rows would leave mid under another
        // parent, and the parent and sibling checks of later rows would test the wrong tree.
        SetUp();
        // Taken after SetUp, since building the tree raises versions too.
        const std::vector<std::uint64_t> before = Versions();
        const std::uint64_t writesBefore = SceneWrites::Count();
        w.write(mid, root, other);
        const std::vector<std::uint64_t> after = Versions();
        // Greater, not exactly one more: a writer may be made of several marked writes.
        EXPECT_GT(SceneWrites::Count(), writesBefore) << "scene writes";
        // Holds for the reparenting rows as well: neither the parent that loses mid nor the one
        // that gains it (index 4) is marked.
        EXPECT_EQ(after[0], before[0]) << "parent";
        EXPECT_GT(after[1], before[1]) << "written";
        EXPECT_GT(after[2], before[2]) << "child";
        EXPECT_EQ(after[3], before[3]) << "sibling";
        EXPECT_EQ(after[4], before[4]) << "unrelated";
    }
}

TEST_F(TransformVersionTest, AnAncestorsWriteReachesTheWholeSubtree) {
    const std::vector<std::uint64_t> before = Versions();
    root->Translate({1, 0, 0});
    const std::vector<std::uint64_t> after = Versions();
    // Indices 0 to 3 are the root and all below it, the sibling branch included; 4 is the separate
    // tree.
    for (int i = 0; i < 4; ++i) EXPECT_GT(after[i], before[i]) << i;
    EXPECT_EQ(after[4], before[4]);
}

TEST_F(TransformVersionTest, ReadsRefusedParentsAndNonPoseChangesKeepTheVersion) {
    // A version is non-zero from the start, so a reader that remembers 0 sees each of these
    // transforms as changed.
    for (Transform* t : {root, mid, leaf, sibling, other}) EXPECT_NE(t->changeVersion(), 0u);
    const std::vector<std::uint64_t> before = Versions();
    (void)leaf->position();
    (void)leaf->rotation();
    (void)leaf->lossyScale();
    (void)leaf->TransformPoint({1, 1, 1});
    (void)leaf->InverseTransformPoint({1, 1, 1});
    (void)root->Find("Mid/Leaf");
    mid->SetParent(leaf);      // into its own subtree: refused
    mid->SetParent(mid);       // onto itself: refused
    // Unlike the two refused calls this one is valid, but it changes nothing and so must not mark.
    mid->SetParent(root);      // the parent it has
    mid->SetAsLastSibling();   // order among siblings is no pose
    mid->gameObject()->SetActive(false);
    mid->gameObject()->SetActive(true);
    // Counted only now, so that the rise checked below comes from the layer and not from the
    // activation calls above.
    const std::uint64_t writesBefore = SceneWrites::Count();
    mid->gameObject()->set_layer(3);
    EXPECT_GT(SceneWrites::Count(), writesBefore) << "a layer is a scene write";
    // Covers everything since the snapshot, set_layer too: a layer counts as a scene write but
    // leaves the pose version alone.
    EXPECT_EQ(Versions(), before);
    EXPECT_EQ(mid->parent(), root);
}

TEST_F(TransformVersionTest, DestroyingAChildLeavesItsParentAndSiblings) {
    const std::vector<std::uint64_t> before = Versions();
    // Only root, sibling and other are read after this; mid and leaf must not be used once their
    // objects are destroyed.
    DestroyImmediate(mid->gameObject());
    EXPECT_EQ(root->changeVersion(), before[0]);
    EXPECT_EQ(sibling->changeVersion(), before[3]);
    EXPECT_EQ(other->changeVersion(), before[4]);
}

}  // namespace
}  // namespace engine
