// Vehicle identity for one run of the city scene and the registry that finds vehicles by it.
#include <gtest/gtest.h>

#include <set>

#include "gameplay/GameplayScene.h"
#include "engine/math/Random.h"
#include "gameplay/control/GameManager.h"
#include "gameplay/control/VehicleManager.h"
#include "gameplay/control/VehiclePlayer.h"
#include "gameplay/hud/UIManager.h"

namespace gameplay_test {
namespace {

using game::GameManager;
using game::UIManager;
using game::VehicleManager;
using game::VehiclePlayer;

// Fixture for vehicle identity: LoadCity builds a small scene from code, and the tests then read
// GUIDs from the vehicles and look them up through the registry singleton. A test must call
// LoadCity first, because nothing is loaded in a SetUp here.
class VehicleRegistryTest : public SceneTest {
protected:
    // Three parked vehicles (component disabled, as the scene keeps them), one vehicle that is never active,
    // the scene controller with its HUD, and the registry.
    void LoadCity() {
        // The builder captures nothing and makes every object afresh: the reload test loads the
        // scene a second time and expects the same vehicles, controller, HUD and registry to be
        // there again.
        Load([] {
            auto* hud = Make("HUD")->AddComponent<UIManager>();
            Make("GameManager")->AddComponent<GameManager>()->uIManager.reset(hud);
            // Bike has to stay last in this list, since the
            // InstanceIsTheVehicleCreatedLastNotTheRiddenOne test expects it to be
            // VehiclePlayer::Instance.
            for (const char* name : {"PoliceCar", "Taxi", "Bike"}) {
                auto* v = Make(name)->AddComponent<VehiclePlayer>();
                v->VehicleName = name;
                v->set_enabled(false);
            }
            // Made after Bike, yet it must not become the Instance: it is deactivated before the
            // first frame and stays without a GUID.
            auto* hidden = Make("Stored");
            hidden->AddComponent<VehiclePlayer>()->VehicleName = "Stored";
            hidden->SetActive(false);
            Make("VehicleManager")->AddComponent<VehicleManager>();
        });
        engine_.StepFrame();
    }
    // The result of Find is dereferenced unchecked, so pass a name that LoadCity has created.
    static VehiclePlayer* Vehicle(const std::string& name) {
        return GameObject::Find(name)->GetComponent<VehiclePlayer>();
    }
    static VehicleManager* Registry() { return VehicleManager::Instance.get(); }
};

TEST_F(VehicleRegistryTest, EveryActiveVehicleDrawsItsOwnWellFormedGuid) {
    LoadCity();
    // The set folds equal GUIDs into one entry, so a final size of 3 proves that the three
    // vehicles drew different ones.
    std::set<std::string> guids;
    for (const char* name : {"PoliceCar", "Taxi", "Bike"}) {
        const std::string& g = Vehicle(name)->VehicleGUID;
        EXPECT_TRUE(engine::Guid::IsWellFormed(g)) << g;
        EXPECT_EQ(g.size(), 36u);
        // Pins lower case as well: an 'A' to 'F' fails here whatever IsWellFormed accepts.
        for (char c : g) EXPECT_TRUE(c == '-' || (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')) << g;
        guids.insert(g);
        EXPECT_TRUE(engine::Debug::Contains("[VehiclePlayer] " + std::string(name) + " assigned GUID: " + g));
    }
    EXPECT_EQ(guids.size(), 3u);
}

TEST_F(VehicleRegistryTest, RegistryMapsEachGuidToItsVehicleAndSkipsVehiclesWithoutOne) {
    LoadCity();
    for (const char* name : {"PoliceCar", "Taxi", "Bike"}) {
        VehiclePlayer* v = Vehicle(name);
        EXPECT_EQ(Registry()->GetVehicleByGUID(v->VehicleGUID), v) << name;
        EXPECT_TRUE(engine::Debug::Contains("[VehicleManager] Registered " + std::string(name) +
                                            " with GUID " + v->VehicleGUID));
    }
    // The never-active vehicle has drawn no GUID: it is left out instead of being filed under "".
    EXPECT_EQ(Registry()->vehicleMap.size(), 3u);
    EXPECT_EQ(Registry()->vehicleMap.count(""), 0u);
    EXPECT_EQ(Registry()->GetVehicleByGUID(""), nullptr);
    // Leaving a vehicle out is not silent: exactly one warning has to name it.
    EXPECT_EQ(CountLogs(engine::LogType::Warning, "Stored"), 1u);
    // Has the shape of a GUID but belongs to no vehicle, so the null comes from the lookup and not
    // from a malformed key.
    EXPECT_EQ(Registry()->GetVehicleByGUID("00000000-0000-4000-8000-000000000000"), nullptr);
}

TEST_F(VehicleRegistryTest, EnteringACarThroughTheHudMakesItTheCurrentVehicle) {
    LoadCity();
    UIManager* hud = GameManager::instance->uIManager.get();
    VehiclePlayer* taxi = Vehicle("Taxi");
    // The HUD event carries just the GUID; the registry turns it into the vehicle that the
    // controller then holds as current.
    hud->OnPlayerEnterInCar.Invoke(taxi->VehicleGUID);
    EXPECT_EQ(GameManager::instance->CurrentVehiclePlayer.get(), taxi);
    EXPECT_TRUE(engine::Debug::Contains("[VehicleManager] Player entered Taxi (" + taxi->VehicleGUID + ")"));

    // A failed lookup must leave the taxi current instead of clearing it, and must log the GUID it
    // was given, even an empty one.
    for (const std::string& unknown : {std::string(""), std::string("not-a-vehicle")}) {
        hud->OnPlayerEnterInCar.Invoke(unknown);
        EXPECT_EQ(GameManager::instance->CurrentVehiclePlayer.get(), taxi) << unknown;
        EXPECT_TRUE(engine::Debug::Contains("[VehicleManager] No vehicle found with GUID: " + unknown));
    }
}

TEST_F(VehicleRegistryTest, ReloadingTheSceneDrawsNewGuidsAndForgetsTheOldOnes) {
    LoadCity();
    // A copy, not a reference: the reload replaces the vehicle that owns the string.
    const std::string oldGuid = Vehicle("Taxi")->VehicleGUID;
    ASSERT_TRUE(engine::SceneManager::LoadScene("Test"));
    engine_.StepFrame();
    engine_.StepFrame();
    const std::string newGuid = Vehicle("Taxi")->VehicleGUID;
    EXPECT_NE(newGuid, oldGuid);
    EXPECT_EQ(Registry()->GetVehicleByGUID(oldGuid), nullptr);
    EXPECT_EQ(Registry()->GetVehicleByGUID(newGuid), Vehicle("Taxi"));
    // The old registry and controller took their handlers off the old HUD; the new ones listen to the
    // new HUD only.
    EXPECT_EQ(GameManager::instance->uIManager->OnPlayerEnterInCar.count(), 2u);
}

TEST_F(VehicleRegistryTest, InstanceIsTheVehicleCreatedLastNotTheRiddenOne) {
    LoadCity();
    // Riding the police car changes CurrentVehiclePlayer and leaves Instance on Bike, so the two
    // cannot stand in for one another.
    GameManager::instance->CurrentVehiclePlayer.reset(Vehicle("PoliceCar"));
    EXPECT_EQ(VehiclePlayer::Instance.get(), Vehicle("Bike"));
}

}  // namespace
}  // namespace gameplay_test
