/*
 * Checks that unlocking a vehicle saves a mark under its name, whether it comes from a marker
 * component in a scene or from a plain VehicleData entry, and that DataManager reads the same
 * mark.
 */
#include "shell/VehicleUnlock.h"

#include <gtest/gtest.h>

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/store/PlayerPrefs.h"
#include "shell/DataManager.h"
#include "shell/VehicleData.h"

namespace {

using namespace engine;
using game::DataManager;

TEST(VehicleUnlockTest, AMarkerUnlocksItsNameWhenCreatedOnlyWhenSetTo) {
    Engine engine;
    auto scene = [](Scene&, std::string*) {
        auto* a = GameObject::Create("A")->AddComponent<game::VehicleUnlock>();
        // Name and flag are set only after AddComponent has returned, so the marker must not act
        // on them before that; Boot without a further frame is then enough.
        a->vehicleName = "PoliceCar";
        a->m_IsUnlockedByDefault = true;
        auto* b = GameObject::Create("B")->AddComponent<game::VehicleUnlock>();
        b->vehicleName = "Suv";
        return true;
    };
    SceneManager::SetBuildList({{"S", scene}});
    ASSERT_TRUE(engine.Boot(0));
    EXPECT_TRUE(DataManager::CheckVehicleUnlocked("PoliceCar"));
    EXPECT_FALSE(DataManager::CheckVehicleUnlocked("Suv"));
    auto* b = GameObject::Find("B")->GetComponent<game::VehicleUnlock>();
    EXPECT_FALSE(b->IsUnlocked());
    b->SetUnlocked();
    EXPECT_TRUE(b->IsUnlocked());
}

TEST(VehicleUnlockTest, AnEmptyNameWritesNothing) {
    Engine engine;
    Debug::StartCapture();
    auto* u = GameObject::Create("Marker")->AddComponent<game::VehicleUnlock>();
    // vehicleName is left unset: the call must log and leave the store alone.
    u->SetUnlocked();
    EXPECT_FALSE(PlayerPrefs::HasKey(""));
    EXPECT_TRUE(Debug::Contains("'vehicleName' is empty"));
    Debug::StopCapture();
}

TEST(VehicleDataTest, UnlockIsKeyedByTheExactName) {
    Engine engine;
    game::VehicleData v;
    v.Name = "SportsCar";
    EXPECT_FALSE(v.IsUnlocked());
    v.SetUnlocked();
    EXPECT_TRUE(v.IsUnlocked());
    // The name itself is the key, with no prefix, and the lookup minds case, so sportscar finds
    // nothing.
    EXPECT_EQ(PlayerPrefs::GetString("SportsCar"), "IsUnlocked");
    EXPECT_FALSE(DataManager::CheckVehicleUnlocked("sportscar"));
}

}  // namespace
