// The scene's object and root lists keep their order through destroys, reparenting and moves between
// scenes, however objects leave them.
#include "engine/core/Scene.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace engine {
namespace {

using Names = std::vector<std::string>;

Names Roots(const Scene& s) {
    Names out;
    for (GameObject* g : s.GetRootGameObjects()) out.push_back(g->name());
    return out;
}
Names Objects(const Scene& s) {
    Names out;
    for (const auto& g : s.objects()) out.push_back(g->name());
    return out;
}

TEST(SceneTest, ListsKeepTheirOrderAsObjectsLeaveAndComeBack) {
    Engine engine;
    std::vector<GameObject*> g;
    for (const char* n : {"A", "B", "C", "D", "E"}) g.push_back(GameObject::Create(n));
    Scene& scene = *g[0]->scene();
    GameObject* child = GameObject::Create("BChild");
    child->transform()->SetParent(g[1]->transform());

    Destroy(g[1]);
    engine.StepFrame();
    EXPECT_EQ(Roots(scene), (Names{"A", "C", "D", "E"}));
    EXPECT_EQ(Objects(scene), (Names{"A", "C", "D", "E"}));

    g[2]->transform()->SetParent(g[0]->transform());
    EXPECT_EQ(Roots(scene), (Names{"A", "D", "E"}));
    g[2]->transform()->SetParent(nullptr);  // a root again: last among the roots
    EXPECT_EQ(Roots(scene), (Names{"A", "D", "E", "C"}));

    DestroyImmediate(g[3]);
    GameObject::Create("F");
    EXPECT_EQ(Objects(scene), (Names{"A", "C", "E", "F"}));
    EXPECT_EQ(Roots(scene), (Names{"A", "E", "C", "F"}));

    DontDestroyOnLoad(g[4]);
    EXPECT_EQ(Objects(scene), (Names{"A", "C", "F"}));
    EXPECT_EQ(Roots(scene), (Names{"A", "C", "F"}));
    EXPECT_EQ(Objects(*engine.persistentScene()), (Names{"E"}));
    EXPECT_EQ(scene.FindPath("F"), GameObject::Find("F"));
    EXPECT_EQ(scene.FindPath("E"), nullptr);

    // Everything left goes, and the lists are empty rather than full of holes.
    for (GameObject* r : scene.GetRootGameObjects()) Destroy(r);
    engine.StepFrame();
    EXPECT_TRUE(scene.objects().empty());
    EXPECT_TRUE(scene.GetRootGameObjects().empty());
}

}  // namespace
}  // namespace engine
