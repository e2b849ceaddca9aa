// The scene dump: pose, and each component's content fields as they are now.
#include "engine/content/SceneDump.h"

#include <gtest/gtest.h>

#include "engine/content/ComponentRegistry.h"
#include "engine/content/Content.h"
#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/models/Mesh.h"

namespace engine {
namespace {

// A plain struct, not a component, used as the element type of DumpProbe::records to cover lists
// of nested objects.
struct DumpRecord {
    int id = 0;
    std::string label;
    static void Reflect(TypeBuilder<DumpRecord>& t) {
        t.Field("id", &DumpRecord::id).Field("label", &DumpRecord::label);
    }
};

// Carries one field of each kind the dump test checks: scalars, text, math types, references,
// lists and an event. A new kind needs a member here, a line in Reflect, a value in the test's
// JSON and an expectation.
class DumpProbe final : public Component {
    ENGINE_COMPONENT(DumpProbe)
public:
    float speed = 0.0f;
    int count = 0;
    bool flag = false;
    std::string label;
    Vector3 offset;
    Color tint;
    Quaternion turn;
    Ref<GameObject> other;
    Ref<Transform> gone;
    std::vector<int> numbers;
    std::vector<DumpRecord> records;
    PersistentEvent<> onDone;
    int spins = 0;  // not a content field: shown through the type's own dump
    void Ping() {}
};

// The names given here are the keys used both in the scene JSON and under "fields" in the dump.
// What the Dump callback writes lands beside "type" instead, which is why the test reads spins
// from the component node itself.
void DumpProbe::Reflect(TypeBuilder<DumpProbe>& t) {
    t.Field("speed", &DumpProbe::speed)
        .Field("count", &DumpProbe::count)
        .Field("flag", &DumpProbe::flag)
        .Field("label", &DumpProbe::label)
        .Field("offset", &DumpProbe::offset)
        .Field("tint", &DumpProbe::tint)
        .Field("turn", &DumpProbe::turn)
        .Field("other", &DumpProbe::other)
        .Field("gone", &DumpProbe::gone)
        .Field("numbers", &DumpProbe::numbers)
        .Field("records", &DumpProbe::records)
        .Field("onDone", &DumpProbe::onDone)
        .Method("Ping", &DumpProbe::Ping)
        .Dump([](const DumpProbe& p, nlohmann::json& out) { out["spins"] = p.spins; });
}
ENGINE_REGISTER_COMPONENT(DumpProbe);

TEST(SceneDump, ShowsPoseAndEveryContentFieldAsItIsNow) {
    Engine engine;
    const auto doc = nlohmann::json::parse(R"({"objects": [
        {"name": "Target", "position": [1, 2, 3]},
        {"name": "Gone"},
        {"name": "Probe", "position": [0.1, 0, -4], "rotation": [0, 90, 0], "components": [
            {"type": "DumpProbe", "speed": 2.5, "count": 3, "flag": true, "label": "hi",
             "offset": [1, 0, -1], "tint": [0.5, 0.25, 1], "turn": [0, 45, 0], "other": "Target",
             "gone": "Gone", "numbers": [4, 5], "records": [{"id": 7, "label": "r"}],
             "onDone": [{"target": "Probe", "method": "Ping"}]}]}]})");
    // The builder captures doc by reference and runs when the scene is loaded, so doc must outlive
    // Boot.
    SceneManager::SetBuildList(
        {{"Dumped", [&](Scene&, std::string* err) { return Content::BuildScene(doc, "dump.json", err); }}});
    ASSERT_TRUE(engine.Boot(0));
    GameObject* probe = engine.activeScene()->FindPath("Probe");
    ASSERT_TRUE(probe);
    // These edits come after the build and before the dump. Speed was loaded as 2.5, so reading 9
    // proves that the dump takes values from the component and not from the source JSON.
    probe->GetComponent<DumpProbe>()->speed = 9.0f;  // live values, not the file's
    probe->GetComponent<DumpProbe>()->spins = 12;
    // The probe's "gone" reference was bound to this object while building, so destroying it now
    // leaves a reference whose target no longer exists.
    DestroyImmediate(engine.activeScene()->FindPath("Gone"));

    const nlohmann::json dump = DumpScenes();
    ASSERT_EQ(dump.size(), 1u);
    // Points into dump, which must stay alive and unchanged while node is used.
    const nlohmann::json* node = nullptr;
    for (auto& o : dump[0]["objects"])
        if (o["name"] == "Probe") node = &o;
    ASSERT_TRUE(node);
    // Widening the float 0.1f to double gives about 0.100000001, which would not equal the parsed
    // 0.1. The dump has to produce the short decimal for this to pass.
    EXPECT_EQ(node->at("position"), nlohmann::json::parse("[0.1, 0.0, -4.0]")) << "floats print as floats";
    // Rotations are written and read as angles in degrees, and the conversion can round, hence the
    // tolerance.
    EXPECT_NEAR(node->at("rotation")[1].get<double>(), 90.0, 1e-3);
    const auto& comp = node->at("components")[0];
    EXPECT_EQ(comp["type"], "DumpProbe");
    EXPECT_EQ(comp["spins"], 12);
    const auto& f = comp["fields"];
    EXPECT_EQ(f["speed"], 9.0);
    EXPECT_EQ(f["count"], 3);
    EXPECT_EQ(f["flag"], true);
    EXPECT_EQ(f["label"], "hi");
    EXPECT_EQ(f["offset"], nlohmann::json::parse("[1.0, 0.0, -1.0]"));
    // The JSON gave three channels, and the dump shows four, with the last one at 1.
    EXPECT_EQ(f["tint"], nlohmann::json::parse("[0.5, 0.25, 1.0, 1.0]"));
    EXPECT_NEAR(f["turn"][1].get<double>(), 45.0, 1e-3);
    // A live reference is shown by its target's name, in the form the scene JSON used to set it.
    EXPECT_EQ(f["other"], "Target");
    EXPECT_TRUE(f["gone"].is_null()) << "a destroyed target reads as none";
    EXPECT_EQ(f["numbers"], nlohmann::json::parse("[4, 5]"));
    EXPECT_EQ(f["records"], nlohmann::json::parse(R"([{"id": 7, "label": "r"}])"));
    EXPECT_EQ(f["onDone"], nlohmann::json::parse(R"([{"target": "Probe", "method": "Ping"}])"));
}

TEST(SceneDump, ShowsARunTimeMeshsVertexAndTriangleCounts) {
    Engine engine;
    // This scene is built in code with no JSON behind it, so the counts can come only from the
    // live meshes.
    SceneManager::SetBuildList({{"Meshes", [](Scene&, std::string*) {
                                     GameObject::Create("Empty")->AddComponent<MeshFilter>();
                                     auto mesh = std::make_unique<Mesh>();
                                     mesh->vertices = {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}, {1, 0, 1}};
                                     // Six indices make two triangles. They share corners 1 and 2,
                                     // so four vertices are enough and the two counts differ.
                                     mesh->SetTriangles({0, 2, 1, 2, 3, 1});
                                     // The filter takes over the mesh here, so the local pointer
                                     // is empty afterwards.
                                     GameObject::Create("Quad")->AddComponent<MeshFilter>()->set_mesh(
                                         std::move(mesh));
                                     return true;
                                 }}});
    ASSERT_TRUE(engine.Boot(0));
    std::map<std::string, nlohmann::json> byName;
    const nlohmann::json dump = DumpScenes();
    // Keyed by name so the checks don't depend on object order. Each object was given a single
    // component, the MeshFilter, found at index 0.
    for (auto& o : dump[0]["objects"]) byName[o["name"].get<std::string>()] = o["components"][0];
    EXPECT_EQ(byName["Quad"]["vertexCount"], 4);
    EXPECT_EQ(byName["Quad"]["triangleCount"], 2);
    // A filter that was never given a mesh must still report a count of zero rather than leave the
    // key out or fail.
    EXPECT_EQ(byName["Empty"]["vertexCount"], 0);
}

}  // namespace
}  // namespace engine
