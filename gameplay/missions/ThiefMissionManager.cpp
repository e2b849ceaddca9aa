/*
 * Each enabling shows the report target, hides the thief scene and returns the thief to his stored
 * local position and angles. His object is reached through the minimap icon, so without an icon
 * the thief is left untouched.
 */
#include "gameplay/missions/ThiefMissionManager.h"

#include "engine/core/Transform.h"
#include "packages/MinimapEntity.h"

namespace game {

void ThiefMissionManager::Reflect(engine::TypeBuilder<ThiefMissionManager>& t) {
    t.Field("targetToReport", &ThiefMissionManager::targetToReport)
        .Field("thiefScene", &ThiefMissionManager::thiefScene)
        .Field("thiefMinimapicon", &ThiefMissionManager::thiefMinimapicon)
        .Field("theifInitialPosition", &ThiefMissionManager::theifInitialPosition)
        .Field("theifInitialRotaion", &ThiefMissionManager::theifInitialRotaion);
}
ENGINE_REGISTER_COMPONENT(ThiefMissionManager);

void ThiefMissionManager::OnEnable() {
    if (targetToReport) targetToReport->SetActive(true);
    if (thiefScene) thiefScene->SetActive(false);
    platform::MinimapEntity* icon = thiefMinimapicon.get();
    if (!icon) return;
    // A Thief in RUN mode does not switch its map icon on when enabled, so that is done here.
    icon->set_enabled(true);
    engine::GameObject* thief = icon->gameObject();
    thief->SetActive(true);
    thief->transform()->set_localPosition(theifInitialPosition);
    thief->transform()->set_localEulerAngles(theifInitialRotaion);
}

}  // namespace game
