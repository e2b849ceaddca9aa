#pragma once
// Animation state of a character, as a plain model: parameters the game sets and reads, layer weights, one
// named state whose normalized time runs at `speed` over `stateLength` seconds (looping), animation events
// bound by method name on the object's components, and an inverse-kinematics pass each frame that asks the
// object's components for goals (OnAnimatorIK) and records them. No pose is computed.
#include <array>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"

namespace engine {

enum class AvatarIKGoal { LeftFoot = 0, RightFoot = 1, LeftHand = 2, RightHand = 3 };

// Content: {"time": normalized time in the state, "method": name, "arg": constant?}. The method is looked
// up by name on the components of the animator's object when the event fires.
struct AnimationEvent {
    float time = 0.0f;
    std::string method;
    BindArg arg;
};

template <>
struct FieldTraits<AnimationEvent> {
    static bool Read(const nlohmann::json& v, AnimationEvent& out, LoadContext& ctx, std::string* err);
};

enum class AnimatorControllerParameterType { Float = 1, Int = 3, Bool = 4, Trigger = 9 };

// Content: {"name": ..., "type": "Float"|"Int"|"Bool"|"Trigger", "value": default}.
struct AnimatorParameter {
    std::string name;
    AnimatorControllerParameterType type = AnimatorControllerParameterType::Float;
    float defaultFloat = 0.0f;
    int defaultInt = 0;
    bool defaultBool = false;
};

template <>
struct FieldTraits<AnimatorParameter> {
    static bool Read(const nlohmann::json& v, AnimatorParameter& out, LoadContext& ctx, std::string* err);
};

struct AnimatorStateInfo {
    std::string name;
    float normalizedTime = 0.0f;  // whole part counts the loops done
    float length = 1.0f;
    float speed = 1.0f;
    bool loop = true;
    bool IsName(const std::string& n) const { return name == n; }
};

// One goal as the last IK pass left it.
struct AnimatorIKGoalState {
    Vector3 position{0.0f, 0.0f, 0.0f};
    Quaternion rotation = Quaternion::identity();
    float positionWeight = 0.0f;
    float rotationWeight = 0.0f;
};

class Animator final : public Component {
    ENGINE_COMPONENT(Animator)
public:
    // Content-set.
    float speed = 1.0f;
    std::string state = "Idle";
    float stateLength = 1.0f;  // seconds at speed 1
    bool loop = true;
    int layerCount = 1;
    bool ikPass = true;  // OnAnimatorIK is called each frame, once per layer
    std::vector<AnimatorParameter> parameters;
    std::vector<AnimationEvent> events;

    // Parameters: a name not declared in `parameters` is created on first set; reading an unknown one gives
    // 0 / false. A trigger stays set until ResetTrigger (this model has no transitions to use it up).
    void SetFloat(const std::string& name, float value);
    float GetFloat(const std::string& name) const;
    void SetInteger(const std::string& name, int value);
    int GetInteger(const std::string& name) const;
    void SetBool(const std::string& name, bool value);
    bool GetBool(const std::string& name) const;  // also reads triggers
    void SetTrigger(const std::string& name);
    void ResetTrigger(const std::string& name);
    bool HasParameter(const std::string& name) const;

    void SetLayerWeight(int layer, float weight);
    float GetLayerWeight(int layer) const;  // layer 0 always weighs 1

    // Switches the played state, from normalizedTime.
    void Play(const std::string& stateName, int layer = -1, float normalizedTime = 0.0f);
    AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer) const;

    // IK goals; meaningful inside OnAnimatorIK. Weights are clamped to 0..1.
    void SetIKPosition(AvatarIKGoal goal, Vector3 position);
    void SetIKPositionWeight(AvatarIKGoal goal, float weight);
    void SetIKRotation(AvatarIKGoal goal, Quaternion rotation);
    void SetIKRotationWeight(AvatarIKGoal goal, float weight);
    Vector3 GetIKPosition(AvatarIKGoal goal) const;
    float GetIKPositionWeight(AvatarIKGoal goal) const;
    Quaternion GetIKRotation(AvatarIKGoal goal) const;
    float GetIKRotationWeight(AvatarIKGoal goal) const;
    void SetLookAtPosition(Vector3 position);
    void SetLookAtWeight(float weight);
    Vector3 lookAtPosition() const { return lookAt_; }
    float lookAtWeight() const { return lookAtWeight_; }
    // Goals as recorded by the last pass.
    const std::array<AnimatorIKGoalState, 4>& ikGoals() const { return ik_; }
    int ikPassCount() const { return ikPasses_; }

    void Awake() override;
    void Update() override;

    // One frame of dt game seconds: state time and events, then the IK pass (per layer).
    void Evaluate(float dt);

private:
    void FireEvent(const AnimationEvent& e);

    std::map<std::string, float> floats_;
    std::map<std::string, int> ints_;
    std::map<std::string, bool> bools_;
    std::map<std::string, bool> triggers_;
    std::vector<float> layerWeights_;
    float normalizedTime_ = 0.0f;
    std::array<AnimatorIKGoalState, 4> ik_{};
    Vector3 lookAt_{0.0f, 0.0f, 0.0f};
    float lookAtWeight_ = 0.0f;
    int ikPasses_ = 0;
};

}  // namespace engine
