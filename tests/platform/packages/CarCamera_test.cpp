/*
 * Puts a car and a following camera into a settled scene, then checks where the camera ends up and
 * which view each change selects. The fixture gives the rig its target and runs half a second
 * before the test body, so the views are judged from a camera already in place. Tests change the
 * view directly, by key or by timer, and step the engine where the result shows only after an
 * update.
 */
#include <gtest/gtest.h>

#include <vector>

#include "CarTestScene.h"
#include "packages/CarCamera.h"

namespace platform::worldtest {
namespace {

class CarCameraTest : public WorldScene {
protected:
    void SetUp() override {
        Boot([this] { parts = BuildCar("Car", Vector3(0.0f, 0.9f, 0.0f)); });
        camera = GameObject::Create("CarCamera")->AddComponent<CarCamera>();
        camera->SetTarget(parts.car);
        engine.RunSeconds(0.5f);
    }
    // Records the view after each change, not just the last one, so a skipped or repeated view
    // shows in the sequence.
    std::vector<CarCameraView> Cycle(int changes) {
        std::vector<CarCameraView> seen;
        for (int i = 0; i < changes; ++i) {
            camera->ChangeView();
            seen.push_back(camera->view());
        }
        return seen;
    }
    CarParts parts;
    CarCamera* camera = nullptr;
};

TEST_F(CarCameraTest, ChaseViewSitsBehindAndAboveTheCar) {
    const Vector3 car = parts.object->transform()->position();
    const Vector3 at = camera->transform()->position();
    EXPECT_NEAR(at.z, car.z - camera->chaseDistance, 0.05f);
    EXPECT_NEAR(at.y, car.y + camera->chaseHeight, 0.05f);
    EXPECT_GT(Vector3::Dot(camera->transform()->forward(), Vector3::forward()), 0.9f);
    EXPECT_EQ(camera->GetCamera(), camera->transform());  // no camera given: the rig itself
}

TEST_F(CarCameraTest, TheCycleSkipsViewsWithoutTheirMountOrSceneCamera) {
    using V = CarCameraView;
    // The hood has no mount and the fixed view no camera yet, so from the chase view three changes
    // can only alternate.
    EXPECT_EQ(Cycle(3), (std::vector<V>{V::Top, V::Chase, V::Top}));

    auto* hood = GameObject::Create("Hood")->transform();
    hood->SetParent(parts.object->transform(), false);
    parts.car->hoodCameraMount.reset(hood);
    camera->fixedCamera.reset(GameObject::Create("Fixed")->transform());
    // Minus one makes the next change land on index 0, the chase view, which fixes where the
    // expected order begins.
    camera->cameraMode = -1;
    EXPECT_EQ(Cycle(4), (std::vector<V>{V::Chase, V::Hood, V::Fixed, V::Top}));

    camera->useTopCamera = false;
    camera->useHoodCamera = false;
    camera->cameraMode = -1;
    EXPECT_EQ(Cycle(3), (std::vector<V>{V::Chase, V::Fixed, V::Chase}));
    EXPECT_EQ(camera->cameraMode, 0);
}

TEST_F(CarCameraTest, HoodViewRidesOnItsMount) {
    auto* hood = GameObject::Create("Hood")->transform();
    hood->SetParent(parts.object->transform(), false);
    hood->set_localPosition(Vector3(0, 1.2f, 0.8f));
    parts.car->hoodCameraMount.reset(hood);
    camera->SetView(CarCameraView::Hood);
    engine.StepFrame();
    EXPECT_EQ(camera->transform()->position(), hood->position());
    Destroy(hood->gameObject());  // a lost mount falls back to the chase view
    engine.StepFrame();
    engine.StepFrame();
    EXPECT_LT(camera->transform()->position().z, parts.object->transform()->position().z);
}

TEST_F(CarCameraTest, ViewChangesGoToTheInstalledHandler) {
    int calls = 0;
    camera->changeView = [&](CarCamera& c) {
        ++calls;
        c.SetView(CarCameraView::Chase);
    };
    Hold("c", true);
    engine.StepFrame();
    Hold("c", false);
    EXPECT_EQ(calls, 1);
    camera->autoChangeInterval = 1.0f;
    // Two one-second intervals fit into 2.05 seconds, so the timer adds two calls to the one from
    // the key: 1 + 2 = 3.
    engine.RunSeconds(2.05f);
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(camera->view(), CarCameraView::Chase);
}

}  // namespace
}  // namespace platform::worldtest
