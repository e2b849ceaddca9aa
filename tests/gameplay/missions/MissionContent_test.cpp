// The mission components as scene files write them: every editor field by its name.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/content/Content.h"
#include "engine/models/LineRenderer.h"
#include "engine/ui/UI.h"
#include "gameplay/GameplayScene.h"
#include "gameplay/missions/DisableMedicalBox.h"
#include "gameplay/missions/GpsHandler.h"
#include "gameplay/missions/MissionData.h"
#include "gameplay/missions/MissionManager.h"
#include "gameplay/missions/SetGpsToTarget.h"

namespace gameplay_test {
namespace {

// Nearly every value differs from zero or empty, so a field that is not read shows up as a
// mismatch. References are plain object names or paths such as "Delivery/Shown", and what a name
// turns into depends on the field: "HelpTarget" is a transform in one place and an object in
// another. Some names are used before the object they mean appears, and some of those objects are
// inactive.
const char* kScene = R"({"objects": [
  {"name": "GPS", "components": [{"type": "LineRenderer"},
     {"type": "GpsHandler", "lineRenderer": "GPS", "recalculateDistanceThreshold": 2, "reachedTargetThreshold": 3}]},
  {"name": "HelpZone", "tag": "Mission", "components": [
     {"type": "BoxCollider", "isTrigger": true, "size": [10, 10, 10]},
     {"type": "MissionData", "m_MissionType": 3, "m_TargetTransform": "HelpTarget", "m_IsHaveCutscene": true,
      "m_MissionCutscene": "CutScene", "m_MissionReward": 500, "m_MissionTimer": 125.4,
      "m_MissionTitle": "Bring help", "m_MissionText": "Fly the box over", "m_Icon": "help_icon",
      "MedicalBox": "Box", "MedicalBoxDefaultParent": "BoxHome", "DisableMedicalBox": "Delivery"}]},
  {"name": "HelpTarget", "active": false, "components": [{"type": "SetGpsToTarget", "gpsHandler": "GPS", "target": "HelpTarget"}]},
  {"name": "CutScene", "active": false},
  {"name": "Box"}, {"name": "BoxHome"},
  {"name": "Delivery", "components": [{"type": "DisableMedicalBox", "MedicalBox": "Delivery/Shown"}],
   "children": [{"name": "Shown"}]},
  {"name": "Timer", "components": [{"type": "Text"}]},
  {"name": "Reward", "components": [{"type": "Text"}]},
  {"name": "MissionManager", "components": [{"type": "MissionManager", "m_MissionData": ["HelpZone"],
     "m_MissionTargets": ["HelpTarget"], "m_TimerText": "Timer", "m_TimeToShowMissionMiniPanel": 12,
     "CurrentMissionRewardText": "Reward"}]}
]})";

// Adds nothing to the base fixture; it gives these tests a suite name of their own.
class MissionContentTest : public SceneTest {};

TEST_F(MissionContentTest, EveryEditorFieldLoadsByItsName) {
    Load([] {
        std::string error;
        // A failed ASSERT leaves just this lambda, which is why the loader's message is attached:
        // it explains the mismatches that follow.
        ASSERT_TRUE(engine::Content::BuildScene(nlohmann::json::parse(kScene), "scenes/test.json", &error)) << error;
    });
    auto* scene = engine_.activeScene();
    auto* m = scene->FindPath("HelpZone")->GetComponent<game::MissionData>();
    // The file holds the number 3, so this also fixes the enum's numbering, which scene files
    // depend on.
    EXPECT_EQ(m->m_MissionType, game::MissionType::ProvideHelp);
    EXPECT_EQ(m->m_TargetTransform.get(), scene->FindPath("HelpTarget")->transform());
    EXPECT_TRUE(m->m_IsHaveCutscene);
    EXPECT_EQ(m->m_MissionCutscene.get(), scene->FindPath("CutScene"));
    EXPECT_EQ(m->m_MissionReward, 500);
    // 125.4 has no exact binary form, so it is compared within float tolerance. The whole numbers
    // below can be compared exactly.
    EXPECT_FLOAT_EQ(m->m_MissionTimer, 125.4f);
    EXPECT_EQ(m->m_MissionTitle, "Bring help");
    EXPECT_EQ(m->m_MissionText, "Fly the box over");
    EXPECT_EQ(m->m_Icon, "help_icon");
    EXPECT_EQ(m->MedicalBox.get(), scene->FindPath("Box"));
    EXPECT_EQ(m->MedicalBoxDefaultParent.get(), scene->FindPath("BoxHome")->transform());
    // The next line reads through this reference, so an unresolved name has to end the test here.
    ASSERT_TRUE(m->DisableMedicalBox);
    EXPECT_EQ(m->DisableMedicalBox->MedicalBox.get(), scene->FindPath("Delivery/Shown"));

    auto* gps = scene->FindPath("GPS")->GetComponent<game::GpsHandler>();
    // The name "GPS" is that of the component's own object and must resolve to the LineRenderer on
    // it.
    EXPECT_EQ(gps->lineRenderer.get(), scene->FindPath("GPS")->GetComponent<engine::LineRenderer>());
    EXPECT_EQ(gps->recalculateDistanceThreshold, 2.0f);
    EXPECT_EQ(gps->reachedTargetThreshold, 3.0f);
    auto* pointer = scene->FindPath("HelpTarget")->GetComponent<game::SetGpsToTarget>();
    EXPECT_EQ(pointer->gpsHandler.get(), gps);
    EXPECT_EQ(pointer->target.get(), scene->FindPath("HelpTarget")->transform());

    auto* manager = scene->FindPath("MissionManager")->GetComponent<game::MissionManager>();
    // Checked before the first element is read, since indexing an empty list is undefined.
    ASSERT_EQ(manager->m_MissionData.size(), 1u);
    EXPECT_EQ(manager->m_MissionData[0].get(), m);
    ASSERT_EQ(manager->m_MissionTargets.size(), 1u);
    EXPECT_EQ(manager->m_MissionTargets[0].get(), scene->FindPath("HelpTarget"));
    EXPECT_EQ(manager->m_TimerText.get(), scene->FindPath("Timer")->GetComponent<engine::Text>());
    EXPECT_EQ(manager->CurrentMissionRewardText.get(), scene->FindPath("Reward")->GetComponent<engine::Text>());
    EXPECT_EQ(manager->m_TimeToShowMissionMiniPanel, 12.0f);
}

}  // namespace
}  // namespace gameplay_test
