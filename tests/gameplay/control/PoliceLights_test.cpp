// The police lights' twelve-step flash pattern, the siren, and how the vehicle switches them.
#include <gtest/gtest.h>

#include "gameplay/GameplayScene.h"
#include "engine/models/Audio.h"
#include "engine/models/Light.h"
#include "gameplay/control/GameManager.h"
#include "gameplay/control/PoliceLights.h"
#include "gameplay/control/VehiclePlayer.h"

namespace gameplay_test {
namespace {

using game::PoliceLights;
using game::VehiclePlayer;

// Shown reduces the two lamps to one of these. There is no value for both at once, because the
// pattern must not light red and blue together.
enum class Lit { Dark, Red, Blue };

// Frames of 0.05 s: with the default 20 steps a second every frame is one step of the pattern.
class PoliceLightsTest : public SceneTest {
protected:
    PoliceLightsTest() : SceneTest(0.05f) {}

    // Builds the car with its siren, one lamp of each colour and the lights component, then keeps
    // pointers for the test. With withVehicle the car also gets a disabled VehiclePlayer, which is
    // how a parked vehicle looks here.
    void LoadCar(bool withVehicle) {
        Load([withVehicle] {
            GameObject* car = Make("PoliceCar");
            auto* siren = car->AddComponent<engine::AudioSource>();
            // With playOnAwake off, the source does not start by itself, so a playing siren after
            // loading was started by PoliceLights.
            siren->playOnAwake = false;
            siren->loop = true;
            auto* red = Make("Red", {-0.5f, 1.5f, 0}, "Untagged", car)->AddComponent<engine::Light>();
            auto* blue = Make("Blue", {0.5f, 1.5f, 0}, "Untagged", car)->AddComponent<engine::Light>();
            auto* lights = car->AddComponent<PoliceLights>();
            lights->policeAudioSource.reset(siren);
            lights->policeAudioClips = {engine::AudioClip{"siren_a", 4.0f},
                                        engine::AudioClip{"siren_b", 4.0f}};
            lights->RedLights = {engine::Ref<engine::Light>(red)};
            lights->BlueLights = {engine::Ref<engine::Light>(blue)};
            // Without this component nothing switches the lights off at load, and they flash from
            // the first frame.
            if (withVehicle) car->AddComponent<VehiclePlayer>()->set_enabled(false);
        });
        car = GameObject::Find("PoliceCar");
        lights = car->GetComponent<PoliceLights>();
        siren = car->GetComponent<engine::AudioSource>();
    }
    // Reads the lamps' enabled flags rather than lightNum, so the tests see what is shown and not
    // what the counter claims. The EXPECT does not stop the function: with both lamps on, the
    // failure is recorded and Red is returned.
    Lit Shown() const {
        bool r = GameObject::Find("PoliceCar/Red")->GetComponent<engine::Light>()->enabled();
        bool b = GameObject::Find("PoliceCar/Blue")->GetComponent<engine::Light>()->enabled();
        EXPECT_FALSE(r && b);
        return r ? Lit::Red : b ? Lit::Blue : Lit::Dark;
    }

    GameObject* car = nullptr;
    PoliceLights* lights = nullptr;
    engine::AudioSource* siren = nullptr;
};

TEST_F(PoliceLightsTest, PatternIsRedDarkRedDarkBlueDarkBlueDarkThenFourDarkSteps) {
    LoadCar(false);
    EXPECT_TRUE(siren->isPlaying());  // a clip drawn and started when created
    const Lit cycle[12] = {Lit::Red,  Lit::Dark, Lit::Red,  Lit::Dark, Lit::Blue, Lit::Dark,
                           Lit::Blue, Lit::Dark, Lit::Dark, Lit::Dark, Lit::Dark, Lit::Dark};
    // Twenty-four frames are two turns of the pattern, so the wrap from the twelfth step to the
    // first is covered as well.
    for (int step = 0; step < 24; ++step) {
        engine_.StepFrame();
        // The counter runs from 1 to 12, not from 0. After the first frame (step 0) it is 1, after
        // step 11 it is 12, and after step 12 it is 1 again.
        EXPECT_EQ(lights->lightNum, step % 12 + 1) << "frame " << step + 1;
        EXPECT_EQ(Shown(), cycle[step % 12]) << "frame " << step + 1;
        EXPECT_FALSE(siren->mute);
    }
}

TEST_F(PoliceLightsTest, SwitchingOffDarkensEveryLampAndMutesTheSirenInTheSameFrame) {
    LoadCar(false);
    engine_.StepFrame();
    // A lamp must be lit before the switch, or the darkness checked below would prove nothing.
    ASSERT_EQ(Shown(), Lit::Red);
    lights->activeLight = false;
    engine_.StepFrame();
    EXPECT_EQ(Shown(), Lit::Dark);
    EXPECT_TRUE(siren->mute);
    // Read after the frame that went dark, so the check is that the counter stands still from here
    // on, whatever value it stopped at.
    const int stopped = lights->lightNum;
    engine_.RunFrames(5);
    EXPECT_EQ(lights->lightNum, stopped);
}

TEST_F(PoliceLightsTest, AParkedPoliceVehicleStaysDarkAndItsFirstSwitchTurnsTheLightsOn) {
    LoadCar(true);
    auto* vehicle = car->GetComponent<VehiclePlayer>();
    EXPECT_FALSE(vehicle->policeLightsOn);
    // The test without a vehicle never sets activeLight and still flashes, so it is the parked
    // vehicle that brings the flag down here.
    EXPECT_FALSE(lights->activeLight);
    engine_.RunFrames(12);
    EXPECT_EQ(Shown(), Lit::Dark);
    EXPECT_TRUE(siren->mute);

    // The switch is a direct call and works although the component is disabled. It changes both
    // flags at once, while the lamps and the mute follow in the next frame.
    vehicle->PoliceLightSwitch();
    EXPECT_TRUE(vehicle->policeLightsOn);
    EXPECT_TRUE(lights->activeLight);
    engine_.StepFrame();
    EXPECT_EQ(Shown(), Lit::Red);
    EXPECT_FALSE(siren->mute);

    vehicle->PoliceLightSwitch();
    EXPECT_FALSE(lights->activeLight);
    engine_.StepFrame();
    EXPECT_EQ(Shown(), Lit::Dark);
}

TEST_F(PoliceLightsTest, LeavingTheVehicleSwitchesItsLightsOff) {
    LoadCar(true);
    auto* vehicle = car->GetComponent<VehiclePlayer>();
    // The vehicle is loaded disabled, so it has to be enabled first for the later
    // set_enabled(false) to be a real change.
    vehicle->set_enabled(true);
    vehicle->PoliceLightSwitch();
    engine_.StepFrame();
    ASSERT_EQ(Shown(), Lit::Red);
    vehicle->set_enabled(false);
    // Both flags fall inside set_enabled itself, before another frame has run. The lamp goes dark
    // one frame later.
    EXPECT_FALSE(vehicle->policeLightsOn);
    EXPECT_FALSE(lights->activeLight);
    engine_.StepFrame();
    EXPECT_EQ(Shown(), Lit::Dark);
    EXPECT_TRUE(engine::Debug::Contains("[VehiclePlayer] Police lights turned off."));
}

TEST(PoliceLightsWithoutSiren, AMissingAudioSourceIsLoggedAndTheLampsStillFlash) {
    engine::Engine engine(FrameOptions(0.05f));
    engine::SceneManager::SetBuildList(
        {{"S", [](engine::Scene&, std::string*) {
              GameObject* car = Make("Car");
              auto* red = Make("Red", {0, 0, 0}, "Untagged", car)->AddComponent<engine::Light>();
              auto* lights = car->AddComponent<PoliceLights>();
              // Clips without an AudioSource on the car are the combination that the expected
              // error reports.
              lights->policeAudioClips = {engine::AudioClip{"siren", 4.0f}};
              lights->RedLights = {engine::Ref<engine::Light>(red)};
              return true;
          }}});
    // Capture has to start before Boot, because the error is logged while the scene loads and is
    // counted before the first frame.
    engine::Debug::StartCapture();
    ASSERT_TRUE(engine.Boot(0));
    EXPECT_EQ(CountLogs(engine::LogType::Error, "has siren clips but no audio source"), 1u);
    engine.StepFrame();
    EXPECT_TRUE(GameObject::Find("Car/Red")->GetComponent<engine::Light>()->enabled());
    // Switching off must also work when there is no siren to mute.
    GameObject::Find("Car")->GetComponent<PoliceLights>()->activeLight = false;
    engine.StepFrame();
    EXPECT_FALSE(GameObject::Find("Car/Red")->GetComponent<engine::Light>()->enabled());
    engine::Debug::StopCapture();
}

TEST(PoliceLightSwitch, AVehicleWithoutLightsIgnoresTheSwitch) {
    engine::Engine engine(FrameOptions(0.02f));
    engine::SceneManager::SetBuildList({{"S", [](engine::Scene&, std::string*) {
                                             Make("Taxi")->AddComponent<VehiclePlayer>()->set_enabled(false);
                                             return true;
                                         }}});
    ASSERT_TRUE(engine.Boot(0));
    auto* taxi = GameObject::Find("Taxi")->GetComponent<VehiclePlayer>();
    // With no PoliceLights on the object the flag must stay false instead of toggling, or the
    // vehicle would report lights it does not have.
    taxi->PoliceLightSwitch();
    EXPECT_FALSE(taxi->policeLightsOn);
}

}  // namespace
}  // namespace gameplay_test
