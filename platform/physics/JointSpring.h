#pragma once
// A wheel's suspension spring.
namespace engine {

struct JointSpring {
    float spring = 35000.0f;      // N/m
    float damper = 4500.0f;       // N*s/m
    // Rest point along the suspension travel: 1 fully extended, 0 fully compressed.
    float targetPosition = 0.5f;

    template <class B>
    static void Reflect(B& t) {
        t.Field("spring", &JointSpring::spring);
        t.Field("damper", &JointSpring::damper);
        t.Field("targetPosition", &JointSpring::targetPosition);
    }
    friend bool operator==(const JointSpring&, const JointSpring&) = default;
};

}  // namespace engine
