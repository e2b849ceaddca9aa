// Scenes and prefabs from JSON: fields, references, bindings, Resources.Load, and errors that say
// which file, object and field are at fault without leaving half a scene behind.
#include "engine/content/Content.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Trace.h"
#include "engine/core/Transform.h"
#include "engine/ui/UI.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Writes JSON scenes, prefabs and settings into a temporary content folder, loads them through the
// engine and checks the objects or the error text that comes out. EngineTestTarget is the
// component the JSON fills in: it has fields of many types, methods that events can call, and a
// record of what it saw and was told. This counter goes up with every Awake of that component, so
// a test can tell that nothing woke during a failed load. The fixture sets it back to zero,
// because it is shared by all tests in the process.
int g_targetAwakes = 0;

// Takes part in content like any other component: Reflect lists what JSON may set or call, and the
// registration below lets scenes name it by type.
class EngineTestTarget final : public Component {
    ENGINE_COMPONENT(EngineTestTarget)
public:
    float speed = 0.0f;
    int count = 0;
    bool flag = false;
    std::string label;
    Vector3 offset;
    Color tint;
    Ref<GameObject> other;
    Ref<Text> text;
    std::vector<int> numbers;

    // This and the next two are not listed in Reflect, so content cannot set them; they only
    // record what happened.
    std::vector<std::string> calls;
    // Minus one means Awake has not run, since no scene here uses that speed.
    float speedAtAwake = -1.0f;
    bool textSetAtAwake = false;

    // Copies the state at this moment, so a test can tell values set before waking from values set
    // afterwards.
    void Awake() override {
        ++g_targetAwakes;
        speedAtAwake = speed;
        textSetAtAwake = static_cast<bool>(text);
    }
    void Ping() { calls.push_back("Ping"); }
    void Add(int n) { calls.push_back("Add " + std::to_string(n)); }
    // std::to_string writes six decimals, 7.5 as "7.500000", so the expected text is built with
    // the same call.
    void Volume(float v) { calls.push_back("Volume " + std::to_string(v)); }
    void Say(const std::string& s) { calls.push_back("Say " + s); }
};

// The strings are the names the JSON uses. A key that is not listed is an error, "unknown field",
// and an event can only bind to a listed method.
void EngineTestTarget::Reflect(TypeBuilder<EngineTestTarget>& t) {
    t.Field("speed", &EngineTestTarget::speed)
        .Field("count", &EngineTestTarget::count)
        .Field("flag", &EngineTestTarget::flag)
        .Field("label", &EngineTestTarget::label)
        .Field("offset", &EngineTestTarget::offset)
        .Field("tint", &EngineTestTarget::tint)
        .Field("other", &EngineTestTarget::other)
        .Field("text", &EngineTestTarget::text)
        .Field("numbers", &EngineTestTarget::numbers)
        .Method("Ping", &EngineTestTarget::Ping)
        .Method("Add", &EngineTestTarget::Add)
        .Method("Volume", &EngineTestTarget::Volume)
        .Method("Say", &EngineTestTarget::Say);
}
ENGINE_REGISTER_COMPONENT(EngineTestTarget);

// Added to failing checks as an explanation; it gives an empty string when nothing was logged.
std::string LastLog() {
    auto lines = Debug::Captured();
    return lines.empty() ? std::string() : lines.back().message;
}

// Gives each test its own content folder and captured logs, and puts the global content root back
// afterwards.
class ContentTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string tmpl = (fs::temp_directory_path() / "content_test-XXXXXX").string();
        // mkdtemp writes the unique name over the X's in place, so it needs the string's own
        // writable buffer.
        if (!::mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp failed");
        root_ = tmpl;
        fs::create_directories(root_ / "scenes");
        fs::create_directories(root_ / "prefabs/Prefabs");
        // Has to be read before SetRoot replaces it, since TearDown restores it.
        savedRoot_ = Content::Root();
        Content::SetRoot(root_.string());
        g_targetAwakes = 0;
        Debug::StartCapture();
        trace::StartCapture();
        // A small valid scene with a single target. The test of broken content starts from it and
        // expects to find it unharmed after every failure.
        Write("scenes/Keep.json",
              R"({"objects": [{"name": "Keep", "components": [{"type": "EngineTestTarget"}]}]})");
    }
    void TearDown() override {
        Debug::StopCapture();
        Debug::ClearCaptured();
        trace::StopCapture();
        trace::ClearCaptured();
        // The root is set back before the folder it pointed to is deleted.
        Content::SetRoot(savedRoot_);
        std::error_code ec;
        // With an error code given, a failed deletion does not throw out of TearDown.
        fs::remove_all(root_, ec);
    }
    // The temporary stream closes at the end of the statement, so the whole text is on disk before
    // a load reads it. It replaces an existing file but does not create folders.
    void Write(const std::string& rel, const std::string& text) { std::ofstream(root_ / rel) << text; }
    // Looks up by path from the scene's root and also finds inactive objects, which the tests of
    // "Hidden" and "Off" rely on. Gives null when either the object or the component is missing.
    template <class T>
    static T* Get(const std::string& path) {
        GameObject* g = SceneManager::GetActiveScene()->FindPath(path);
        return g ? g->GetComponent<T>() : nullptr;
    }

    fs::path root_;
    std::string savedRoot_;
    Engine engine;
};

// The buttons and the slider call "Logic", which only comes later in the file, so targets cannot
// be looked up while objects are still being read. "Logic" carries the same component twice, the
// second one disabled, and "Hidden" has one under an inactive object.
const char* kGoodScene = R"({"objects": [
  {"name": "Canvas", "layer": "UI", "components": [{"type": "Canvas"}], "children": [
    {"name": "Panel", "children": [
      {"name": "Label", "components": [{"type": "Text", "text": "Hello", "fontSize": 20, "color": [1, 0, 0]}]},
      {"name": "Go", "components": [{"type": "Button", "onClick": [
          {"target": "Logic", "method": "Add", "arg": 5},
          {"target": "Logic", "method": "Ping"}]}]},
      {"name": "Volume", "components": [{"type": "Slider", "minValue": 0, "maxValue": 10, "value": 4,
          "onValueChanged": [{"target": "Logic", "method": "Volume"},
                             {"target": "Logic", "method": "Say", "arg": "fixed"}]}]},
      {"name": "Hidden", "active": false, "components": [{"type": "EngineTestTarget"}]}
    ]}
  ]},
  {"name": "Logic", "tag": "GameController", "position": [1, 2, 3], "rotation": [0, 90, 0], "scale": [2, 2, 2],
   "components": [{"type": "EngineTestTarget", "speed": 2.5, "count": 3, "flag": true, "label": "cop",
                   "offset": [1, 2, 3], "tint": [0.5, 0.25, 1, 0.5], "other": "Canvas/Panel",
                   "text": "Canvas/Panel/Label", "numbers": [4, 5, 6]},
                  {"type": "EngineTestTarget", "enabled": false}]}
]})";

TEST_F(ContentTest, ASceneFileSetsFieldsReferencesAndBindingsBeforeAwake) {
    Write("scenes/Good.json", kGoodScene);
    SceneManager::SetBuildList({{"Good", Content::SceneFile("Good.json")}});
    ASSERT_TRUE(engine.Boot(0)) << LastLog();

    auto* logic = Get<EngineTestTarget>("Logic");
    ASSERT_NE(logic, nullptr);
    EXPECT_EQ(logic->speed, 2.5f);
    EXPECT_EQ(logic->speedAtAwake, 2.5f);
    EXPECT_TRUE(logic->textSetAtAwake);  // references resolve before anything wakes
    EXPECT_EQ(logic->count, 3);
    EXPECT_TRUE(logic->flag);
    EXPECT_EQ(logic->label, "cop");
    EXPECT_EQ(logic->offset, Vector3(1, 2, 3));
    EXPECT_EQ(logic->tint, Color(0.5f, 0.25f, 1, 0.5f));
    // The type of the field decides what a path means: a GameObject reference takes the object
    // itself, a Text reference the component on it.
    EXPECT_EQ(logic->other.get(), GameObject::Find("Canvas/Panel"));
    EXPECT_EQ(logic->text.get(), Get<Text>("Canvas/Panel/Label"));
    EXPECT_EQ(logic->numbers, (std::vector<int>{4, 5, 6}));
    GameObject* lg = logic->gameObject();
    EXPECT_EQ(lg->tag(), "GameController");
    EXPECT_EQ(lg->transform()->position(), Vector3(1, 2, 3));
    // The angle has been through a rotation and back, so it is compared with a tolerance.
    EXPECT_NEAR(lg->transform()->eulerAngles().y, 90.0f, 1e-3f);
    EXPECT_EQ(lg->transform()->localScale(), Vector3(2, 2, 2));
    // The second of the pair is disabled, yet it is counted among those that woke below.
    EXPECT_FALSE(lg->GetComponents<EngineTestTarget>()[1]->enabled());
    EXPECT_EQ(SceneManager::GetActiveScene()->FindPath("Canvas")->layer(), LayerMask::NameToLayer("UI"));
    auto* label = Get<Text>("Canvas/Panel/Label");
    EXPECT_EQ(label->text, "Hello");
    EXPECT_EQ(label->fontSize, 20);
    // The file gives three numbers; alpha is then 1.
    EXPECT_EQ(label->color, Color(1, 0, 0, 1));
    // Two woke (Logic's pair); the one under the inactive "Hidden" waits for activation.
    EXPECT_EQ(g_targetAwakes, 2);
    // GameObject::Find passes over inactive objects, while FindPath on the next line reaches them.
    EXPECT_EQ(GameObject::Find("Canvas/Panel/Hidden"), nullptr);
    SceneManager::GetActiveScene()->FindPath("Canvas/Panel/Hidden")->SetActive(true);
    // No frame is stepped in between: activating the object wakes its component within the call.
    EXPECT_EQ(g_targetAwakes, 3);

    // Persistent calls first, then run-time listeners; a constant argument overrides the event's.
    auto* go = Get<Button>("Canvas/Panel/Go");
    // A Ref and not a plain pointer, because the target is destroyed at the end of the test and
    // the button is clicked once more after that.
    go->onClick.AddListener([r = Ref<EngineTestTarget>(logic)] {
        if (r) r->calls.push_back("listener");
    });
    // Counts the two calls from the file, not the listener added at run time.
    EXPECT_EQ(go->onClick.GetPersistentEventCount(), 2);
    EXPECT_TRUE(go->Click());
    EXPECT_EQ(logic->calls, (std::vector<std::string>{"Add 5", "Ping", "listener"}));

    logic->calls.clear();
    auto* volume = Get<Slider>("Canvas/Panel/Volume");
    EXPECT_EQ(volume->value(), 4.0f);
    volume->set_value(7.5f);
    // Volume has no "arg" in the file and gets the slider's 7.5; Say has one and gets "fixed"
    // whatever the value is.
    EXPECT_EQ(logic->calls, (std::vector<std::string>{"Volume " + std::to_string(7.5f), "Say fixed"}));

    // A call whose target is gone does nothing.
    logic->calls.clear();
    Destroy(logic);
    // Gives the destruction a frame to finish before the next click.
    engine.StepFrame();
    // Click still returns true: the button itself works even though both saved calls and the
    // listener have lost their target.
    EXPECT_TRUE(go->Click());
}

TEST_F(ContentTest, ResourcesLoadAndInstantiateAPrefabByPath) {
    // Paths inside a prefab start at its own root: "." is the root itself and "Lid" its child.
    Write("prefabs/Prefabs/Crate.json", R"({"name": "Crate", "components": [
        {"type": "EngineTestTarget", "speed": 1.5, "other": ".", "text": "Lid"}],
      "children": [{"name": "Lid", "position": [0, 1, 0], "components": [{"type": "Text", "text": "lid"}]}]})");
    // The first entry gives its copy another name and position; the second gives neither and so
    // stays "Crate" below "Shelf".
    Write("scenes/WithCrate.json", R"({"objects": [
        {"prefab": "Prefabs/Crate", "name": "Box", "position": [5, 0, 0]},
        {"name": "Shelf", "children": [{"prefab": "Prefabs/Crate"}]}]})");
    SceneManager::SetBuildList({{"WithCrate", Content::SceneFile("WithCrate.json")}});
    ASSERT_TRUE(engine.Boot(0)) << LastLog();
    EXPECT_EQ(g_targetAwakes, 2);
    auto* box = Get<EngineTestTarget>("Box");
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->gameObject()->transform()->position(), Vector3(5, 0, 0));
    EXPECT_EQ(box->other.get(), box->gameObject());
    // There are two lids in the scene by now, and each copy has to find its own.
    EXPECT_EQ(box->text.get(), Get<Text>("Box/Lid"));
    EXPECT_NE(Get<EngineTestTarget>("Shelf/Crate"), nullptr);

    auto prefab = Resources::Load("Prefabs/Crate");
    ASSERT_NE(prefab, nullptr);
    // Compares pointers, so a second load must return the same prefab object.
    EXPECT_EQ(Resources::Load("Prefabs/Crate"), prefab);  // cached
    GameObject* a = Instantiate(prefab);
    GameObject* b = Instantiate(prefab, Vector3(0, 0, 9), Quaternion::identity());
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(a->name(), "Crate(Clone)");
    // Two from the scene and two from the calls above, without a frame stepped.
    EXPECT_EQ(g_targetAwakes, 4);  // woken as they were made
    auto* ta = a->GetComponent<EngineTestTarget>();
    auto* tb = b->GetComponent<EngineTestTarget>();
    EXPECT_EQ(ta->speed, 1.5f);
    EXPECT_EQ(ta->other.get(), a);  // each copy refers into itself
    EXPECT_EQ(tb->other.get(), b);
    EXPECT_EQ(tb->text.get(), b->transform()->Find("Lid")->gameObject()->GetComponent<Text>());
    EXPECT_EQ(b->transform()->position(), Vector3(0, 0, 9));
    // The position given to Instantiate moves the root, and the child follows: (0, 1, 0) + (0, 0,
    // 9).
    EXPECT_EQ(b->transform()->Find("Lid")->position(), Vector3(0, 1, 9));

    // Under a parent.
    GameObject* shelf = GameObject::Find("Shelf");
    GameObject* c = Instantiate(prefab, shelf->transform());
    EXPECT_EQ(c->ParentObject(), shelf);

    // A broken prefab makes nothing at all, and says where it is broken.
    Write("prefabs/Prefabs/BadCrate.json",
          R"({"name": "BadCrate", "components": [{"type": "EngineTestTarget"}],
              "children": [{"name": "Lid", "components": [{"type": "Text", "size": 3}]}]})");
    // The root's own component is valid and the fault lies in its child, so building from the top
    // down and waking on the way would raise this count.
    const int awakes = g_targetAwakes;
    EXPECT_EQ(Instantiate(Resources::Load("Prefabs/BadCrate")), nullptr);
    EXPECT_TRUE(
        Debug::Contains("prefabs/Prefabs/BadCrate.json: object 'BadCrate/Lid' field 'size': unknown field"))
        << LastLog();
    // Also looks for inactive leftovers, since FindPath finds those too.
    EXPECT_EQ(SceneManager::GetActiveScene()->FindPath("BadCrate"), nullptr);
    EXPECT_EQ(g_targetAwakes, awakes);

    EXPECT_EQ(Resources::Load("Prefabs/Missing"), nullptr);
    EXPECT_TRUE(
        Debug::Contains("prefabs/Prefabs/Missing.json: cannot read the file (No such file or directory)"));
    // Passing on the result of a failed Load is allowed and gives null again.
    EXPECT_EQ(Instantiate(nullptr), nullptr);
}

TEST_F(ContentTest, SavedUiValuesAreBroughtIntoRangeWithoutNotifying) {
    // Each slider takes a different way into its range: "High" comes down from 50 to 10, "Whole"
    // rounds 3.6 to 4, "Low" has no value and is raised to its minimum of 2, and "Off" is inactive
    // while the scene loads.
    Write("scenes/Ui.json", R"({"objects": [
        {"name": "Logic", "components": [{"type": "EngineTestTarget"}]},
        {"name": "High", "components": [{"type": "Slider", "maxValue": 10, "value": 50,
            "onValueChanged": [{"target": "Logic", "method": "Volume"}]}]},
        {"name": "Whole", "components": [{"type": "Slider", "minValue": 1, "maxValue": 5, "wholeNumbers": true,
            "value": 3.6}]},
        {"name": "Low", "components": [{"type": "Slider", "minValue": 2, "maxValue": 4}]},
        {"name": "Off", "active": false, "components": [{"type": "Slider", "maxValue": 1, "value": 9}]}]})");
    SceneManager::SetBuildList({{"Ui", Content::SceneFile("Ui.json")}});
    ASSERT_TRUE(engine.Boot(0)) << LastLog();
    EXPECT_EQ(Get<Slider>("High")->value(), 10.0f);
    EXPECT_EQ(Get<Slider>("Whole")->value(), 4.0f);
    EXPECT_EQ(Get<Slider>("Low")->value(), 2.0f);
    // "High" is bound to Volume and its value was changed from 50 to 10, yet no call may come of
    // it.
    EXPECT_EQ(Get<EngineTestTarget>("Logic")->calls, std::vector<std::string>{});
    auto* off = Get<Slider>("Off");
    // Its value of 9 has to be within the maximum of 1 once the slider is active.
    off->gameObject()->SetActive(true);
    EXPECT_EQ(off->value(), 1.0f);
}

// One broken scene and the pieces of text that must all appear in the error it causes. The pieces
// leave out wording that does not matter to the case.
struct BrokenCase {
    const char* name;
    std::optional<std::string> scene;  // none: the file does not exist
    std::vector<std::string> fragments;
};

TEST_F(ContentTest, BrokenContentIsReportedWithFileObjectAndFieldAndNothingIsHalfLoaded) {
    Write(
        "prefabs/Prefabs/BadCrate.json",
        R"({"name": "BadCrate", "children": [{"name": "Lid", "components": [{"type": "Text", "size": 3}]}]})");
    // Puts the given JSON into the component list of "Root/Child". It may hold two components with
    // a comma between them, which the cases with event calls use to place the target next to its
    // button.
    auto child = [](const std::string& component) {
        return R"({"objects": [{"name": "Root", "components": [{"type": "Text"}], "children": [
                 {"name": "Child", "components": [)" +
               component + R"(]}]}]})";
    };
    const std::string kFile = "scenes/Bad.json: object 'Root/Child'";
    // Prefabs that never end: one that holds itself, two that hold each other.
    Write("prefabs/Prefabs/Self.json", R"({"name": "Self", "children": [{"prefab": "Prefabs/Self"}]})");
    // Neither file refers to itself, so the loop shows only when the chain of prefabs being built
    // is followed across files.
    Write("prefabs/Prefabs/A.json",
          R"({"name": "A", "children": [{"name": "Slot", "children": [{"prefab": "Prefabs/B"}]}]})");
    Write("prefabs/Prefabs/B.json",
          R"({"name": "B", "children": [{"prefab": "Prefabs/A", "name": "Back"}]})");
    // LEVELS objects each the only child of the one before, the innermost being INNER.
    auto nest = [](int levels, const std::string& inner) {
        std::string open, close;
        // For two levels this gives L holding L holding INNER, so INNER sits at level 3.
        for (int i = 0; i < levels; ++i) {
            open += R"({"name": "L", "children": [)";
            close += "]}";
        }
        return open + inner + close;
    };
    // Sixty levels and "Top" make 61, which is allowed alone. Placed below 50 more, it goes past
    // the limit of 100, so the depth has to be counted on through the prefab.
    Write("prefabs/Prefabs/Tall.json", nest(60, R"({"name": "Top"})"));
    // A prefab reached through a link that leads out of the content folder.
    const fs::path outside = root_.string() + "-outside.json";
    std::ofstream(outside) << R"({"name": "Outside"})";
    // The path "Prefabs/Link" looks harmless; only following the link shows that it leaves the
    // folder.
    fs::create_symlink(outside, root_ / "prefabs/Prefabs/Link.json");
    fs::create_directories(root_ / "prefabs/Prefabs/Inside");
    // Used both ways: by its plain path it must load, while the same file reached with ".." or by
    // an absolute path must be refused.
    Write("prefabs/Prefabs/Inside/Crate.json", R"({"name": "Crate"})");
    // Most numeric cases sit just past a type's limit. 1e300 fits a double but not a float, whose
    // largest value is about 3.4e38, so -1e39 fails as well. 4294967297 is 2^32 + 1 and would
    // become 1 if cut to 32 bits, and layer 4294967301 would become 5, a valid layer, so both must
    // be range-checked before they are narrowed.
    const BrokenCase cases[] = {
        {"prefab that instantiates itself",
         R"({"objects": [{"name": "Root"}, {"prefab": "Prefabs/Self", "name": "Me"}]})",
         {"scenes/Bad.json: object 'Me': prefab 'Prefabs/Self'",
          "prefabs/Prefabs/Self.json: object 'Self/Self'",
          "prefab 'Prefabs/Self' instantiates itself (Prefabs/Self -> Prefabs/Self)"}},
        {"prefabs that instantiate each other",
         R"({"objects": [{"name": "Root", "children": [{"prefab": "Prefabs/A"}]}]})",
         {"scenes/Bad.json: object 'Root/A'", "prefabs/Prefabs/B.json: object 'B/Back'",
          "(Prefabs/A -> Prefabs/B -> Prefabs/A)"}},
        {"children nested too deep",
         R"({"objects": [)" + nest(101, R"({"name": "Leaf"})") + "]}",
         {"scenes/Bad.json: object 'L/L/L", "objects nested deeper than 100 levels"}},
        {"children nested too deep across a prefab",
         R"({"objects": [)" + nest(50, R"({"prefab": "Prefabs/Tall"})") + "]}",
         {"scenes/Bad.json: object 'L/L", "prefabs/Prefabs/Tall.json: object 'L/L",
          "objects nested deeper than 100 levels"}},
        {"number too large for a double",
         child(R"({"type": "EngineTestTarget", "speed": 1e400})"),
         {"scenes/Bad.json: not valid JSON", "number too large for a double: 1e400",
          "in object 'Root/Child'"}},
        {"number too large for a float field",
         child(R"({"type": "EngineTestTarget", "speed": 1e300})"),
         {kFile + " field 'speed'", "out of range for a float"}},
        {"vector element too large for a float",
         child(R"({"type": "EngineTestTarget", "offset": [0, -1e39, 0]})"),
         {kFile + " field 'offset'", "out of range for a float"}},
        {"position too large for a float",
         R"({"objects": [{"name": "Root", "position": [1e300, 0, 0]}]})",
         {"scenes/Bad.json: object 'Root' field 'position'", "out of range for a float"}},
        {"integer too large for an int field",
         child(R"({"type": "EngineTestTarget", "count": 4294967297})"),
         {kFile + " field 'count'", "integer 4294967297 out of range"}},
        {"integer too large for an unsigned 64-bit number",
         child(R"({"type": "EngineTestTarget", "numbers": [1, 100000000000000000000]})"),
         {kFile + " field 'numbers[1]'", "expected an integer"}},
        {"constant too large for its int argument",
         child(R"({"type": "EngineTestTarget"}, {"type": "Button", "onClick": [
                   {"target": "Root/Child", "method": "Add", "arg": 9223372036854775807}]})"),
         {kFile + " field 'onClick[0]'", "argument of 'Add' has the wrong type"}},
        {"layer that wraps to a valid one",
         R"({"objects": [{"name": "Root", "layer": 4294967301}]})",
         {"scenes/Bad.json: object 'Root'", "unknown layer 4294967301"}},
        {"prefab path that climbs out",
         R"({"objects": [{"prefab": "../scenes/Keep", "name": "P"}]})",
         {"scenes/Bad.json: object 'P'", "'../scenes/Keep' is not a path inside the content folder"}},
        {"prefab path that climbs back in",
         R"({"objects": [{"prefab": "Prefabs/Inside/../Inside/Crate", "name": "P"}]})",
         {"scenes/Bad.json: object 'P'", "is not a path inside the content folder"}},
        {"absolute prefab path",
         R"({"objects": [{"prefab": ")" + (root_ / "prefabs/Prefabs/Inside/Crate").string() +
             R"(", "name": "P"}]})",
         {"scenes/Bad.json: object 'P'", "is not a path inside the content folder"}},
        {"prefab reached through a link out",
         R"({"objects": [{"prefab": "Prefabs/Link", "name": "P"}]})",
         {"scenes/Bad.json: object 'P'", "'Prefabs/Link' leads outside the content folder"}},
        {"missing file", std::nullopt, {"scenes/Bad.json: cannot read the file (No such file or directory)"}},
        {"not JSON", "{\"objects\": [", {"scenes/Bad.json: not valid JSON"}},
        {"no objects", "{}", {"scenes/Bad.json: a scene needs an \"objects\" array"}},
        {"unknown type", child(R"({"type": "NoSuchType"})"), {kFile, "unknown component type 'NoSuchType'"}},
        {"unknown field",
         child(R"({"type": "EngineTestTarget", "bogus": 1})"),
         {kFile + " field 'bogus'", "unknown field of EngineTestTarget"}},
        {"bad number",
         child(R"({"type": "EngineTestTarget", "speed": "fast"})"),
         {kFile + " field 'speed'", "expected a number"}},
        {"bad integer",
         child(R"({"type": "EngineTestTarget", "count": 1.5})"),
         {kFile + " field 'count'", "expected an integer"}},
        {"bad vector",
         child(R"({"type": "EngineTestTarget", "offset": [1, 2]})"),
         {kFile + " field 'offset'", "expected an array of 3 numbers"}},
        {"bad array element",
         child(R"({"type": "EngineTestTarget", "numbers": [1, "two"]})"),
         {kFile + " field 'numbers[1]'", "expected an integer"}},
        {"bad enabled",
         child(R"({"type": "EngineTestTarget", "enabled": "yes"})"),
         {kFile + " field 'enabled'", "\"enabled\" must be true or false"}},
        {"dangling reference",
         child(R"({"type": "EngineTestTarget", "other": "Root/Nope"})"),
         {kFile + " field 'other'", "dangling reference 'Root/Nope'"}},
        {"reference without the component",
         child(R"({"type": "EngineTestTarget", "text": "Root/Child"})"),
         {kFile + " field 'text'", "object 'Root/Child' has no component of the field's type"}},
        {"unknown method",
         child(R"({"type": "Button", "onClick": [{"target": "Root", "method": "Nope"}]})"),
         {kFile + " field 'onClick[0]'", "no component on 'Root' has a bindable method 'Nope'"}},
        {"dangling call target",
         child(R"({"type": "Button", "onClick": [{"target": "Gone", "method": "Ping"}]})"),
         {kFile + " field 'onClick[0]'", "dangling call target 'Gone'"}},
        {"wrong constant type",
         child(R"({"type": "EngineTestTarget"}, {"type": "Button", "onClick": [
                   {"target": "Root/Child", "method": "Add", "arg": "five"}]})"),
         {kFile + " field 'onClick[0]'", "argument of 'Add' has the wrong type"}},
        {"missing constant",
         child(R"({"type": "EngineTestTarget"}, {"type": "Button", "onClick": [
                   {"target": "Root/Child", "method": "Add"}]})"),
         {kFile + " field 'onClick[0]'", "method 'Add' needs an \"arg\""}},
        {"unknown layer",
         R"({"objects": [{"name": "Root", "layer": "Nowhere"}]})",
         {"scenes/Bad.json: object 'Root'", "unknown layer \"Nowhere\""}},
        {"bad position",
         R"({"objects": [{"name": "Root", "position": "here"}]})",
         {"scenes/Bad.json: object 'Root' field 'position'", "expected an array of 3 numbers"}},
        {"missing prefab",
         R"({"objects": [{"name": "Root"}, {"prefab": "Prefabs/Missing", "name": "P"}]})",
         {"scenes/Bad.json: object 'P'", "prefab 'Prefabs/Missing' could not be loaded"}},
        {"name not a string",
         R"({"objects": [{"name": "Root", "children": [{"name": 5}]}]})",
         {"scenes/Bad.json: object 'Root", "\"name\" must be a string"}},
        {"clip length not a number",
         child(R"({"type": "AudioSource", "clip": {"name": "siren", "length": "long"}})"),
         {kFile + " field 'clip'", "expected a clip name"}},
        {"clip length too large for a float",
         child(R"({"type": "AudioSource", "clip": {"name": "siren", "length": 1e300}})"),
         {kFile + " field 'clip'", "out of range for a float"}},
        {"signal time too large for a float",
         child(R"({"type": "Timeline", "signals": [{"time": 1e300, "target": "Root", "method": "Ping"}]})"),
         {kFile + " field 'signals[0]'", "out of range for a float"}},
        {"animator default too large for an int",
         child(R"({"type": "Animator", "parameters": [{"name": "n", "type": "Int", "value": 4294967297}]})"),
         {kFile + " field 'parameters[0]'", "out of range"}},
        {"call component not a string",
         child(R"({"type": "EngineTestTarget"}, {"type": "Button", "onClick": [
                   {"target": "Root/Child", "method": "Ping", "component": 5}]})"),
         {kFile + " field 'onClick[0]'", "\"component\" must be a type name"}},
        {"broken prefab",
         R"({"objects": [{"name": "Root"}, {"prefab": "Prefabs/BadCrate"}]})",
         {"prefabs/Prefabs/BadCrate.json: object 'BadCrate/Lid' field 'size'", "unknown field of Text"}},
    };
    // "Bad" is a single entry whose file is rewritten for every case, so the loader has to read it
    // anew on each load.
    SceneManager::SetBuildList(
        {{"Keep", Content::SceneFile("Keep.json")}, {"Bad", Content::SceneFile("Bad.json")}});
    ASSERT_TRUE(engine.Boot(0));
    // A Ref turns false when its object is destroyed, so this later proves that the first "Keep"
    // survived and was not just loaded again.
    Ref<GameObject> keep(GameObject::Find("Keep"));
    for (const BrokenCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The case without a scene needs the file to be truly absent, not left over from the case
        // before.
        fs::remove(root_ / "scenes/Bad.json");
        if (c.scene) Write("scenes/Bad.json", *c.scene);
        // The trace is counted below, so entries of earlier cases must be gone.
        trace::ClearCaptured();
        const int awakes = g_targetAwakes;

        SceneManager::LoadScene("Bad");
        // The load is requested above; the step lets it run and fail before the trace is read.
        engine.StepFrame();

        auto failed = trace::Captured("scene_load_failed");
        // An assertion that stops the test, because the next line takes the first entry.
        ASSERT_EQ(failed.size(), 1u);
        const std::string error = failed[0]["error"].get<std::string>();
        for (const std::string& f : c.fragments) EXPECT_NE(error.find(f), std::string::npos) << error;
        // The log and the trace must carry the same error text.
        EXPECT_TRUE(Debug::Contains("Scene 'Bad' failed to load: " + error));
        EXPECT_EQ(SceneManager::GetActiveScene()->name(), "Keep");
        EXPECT_TRUE(keep);
        // Several cases hold a valid EngineTestTarget beside the fault, and it must not have woken
        // either.
        EXPECT_EQ(g_targetAwakes, awakes);
        // The argument true asks for inactive objects as well, so half-built ones that were merely
        // switched off would be counted.
        EXPECT_EQ(FindObjectsOfType<Component>(true).size(), 2u);  // Keep's transform and target
    }
    // It lies beside the content folder and not in it, so TearDown would not remove it.
    fs::remove(outside);

    // Subfolders of the prefab folder are inside it.
    EXPECT_NE(Resources::Load("Prefabs/Inside/Crate"), nullptr) << LastLog();
}

TEST_F(ContentTest, ProjectSettingsGiveLayersAndTheBuildList) {
    fs::create_directories(root_ / "settings");
    // Layers are keyed by their number written as a string. Both build list entries use the same
    // file, so only the entry can tell the scenes apart by name.
    Write("settings/project.json", R"({"layers": {"8": "Player", "13": "Ground"},
        "buildList": [{"name": "Keep", "file": "Keep.json"}, {"name": "Other", "file": "Keep.json"}]})");
    std::string error;
    ASSERT_TRUE(Content::LoadProject(&error)) << error;
    EXPECT_EQ(LayerMask::NameToLayer("Ground"), 13);
    EXPECT_EQ(LayerMask::LayerToName(8), "Player");
    // The unknown name adds no bit and is no error: 256 + 8192 = 8448.
    EXPECT_EQ(LayerMask::GetMask({"Player", "Ground", "Unknown"}), (1 << 8) | (1 << 13));
    EXPECT_EQ(SceneManager::GetBuildIndexByName("Other"), 1);
    ASSERT_TRUE(engine.Boot(1));
    // The scene is called after its build list entry, although the file it came from is Keep.json.
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "Other");

    // A settings file that must be refused, and a piece of the reason it must give.
    struct Bad {
        std::string json;
        const char* fragment;
    };
    // Layers are bits of a 32-bit mask, so 40 is too high. The last case nests 300 arrays, past
    // the parser's limit of 256, and must end in an error and not in a stack overflow.
    for (const Bad& b :
         {Bad{R"({"layers": {"40": "Far"}, "buildList": []})", "layer '40' must be a number 0..31"},
          Bad{R"({"layers": {}})", "\"buildList\" (array of {name, file}) is missing"},
          Bad{R"({"buildList": [{"name": "NoFile"}]})", "every build list entry needs"},
          Bad{R"({"layers": {"8": "Player"}, "buildList": [{"name": "Far", "file": 1e999}]})",
              "number too large for a double: 1e999"},
          Bad{R"({"layers": {"8": )" + std::string(300, '[') + std::string(300, ']') +
                  R"(}, "buildList": []})",
              "nested deeper than 256 levels"}}) {
        SCOPED_TRACE(b.json);
        Write("settings/project.json", b.json);
        // Cleared so that the message of the case before cannot satisfy the checks.
        error.clear();
        EXPECT_FALSE(Content::LoadProject(&error));
        // Every message starts with the file's path below the content root, whichever rule was
        // broken.
        EXPECT_NE(error.find("settings/project.json: "), std::string::npos) << error;
        EXPECT_NE(error.find(b.fragment), std::string::npos) << error;
    }
    fs::remove(root_ / "settings/project.json");
    EXPECT_FALSE(Content::LoadProject(&error));
    EXPECT_NE(error.find("settings/project.json: cannot read the file (No such file or directory)"),
              std::string::npos)
        << error;
}

}  // namespace
}  // namespace engine
