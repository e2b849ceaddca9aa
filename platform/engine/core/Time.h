#pragma once
// Game time as the game reads it. Written by the engine once per frame (and per fixed step).
// All values are float, as on the platform the game was designed for: its constants rely on it.
namespace engine {

// Slack for comparing accumulated double times against a due time.
inline constexpr double kTimeEpsilon = 1e-6;

struct Time {
    static inline float deltaTime = 0.0f;
    static inline float unscaledDeltaTime = 0.0f;
    static inline float time = 0.0f;
    static inline float unscaledTime = 0.0f;
    static inline float realtimeSinceStartup = 0.0f;
    static inline float timeSinceLevelLoad = 0.0f;
    static inline float fixedTime = 0.0f;
    static inline float fixedDeltaTime = 0.02f;
    static inline float maximumDeltaTime = 0.3333333f;
    // 0 holds game time, fixed steps, game-time waits and delayed calls; real-time waits go on.
    static inline float timeScale = 1.0f;
    static inline int frameCount = 0;
    static inline bool inFixedTimeStep = false;

    static void Reset() {
        deltaTime = unscaledDeltaTime = time = unscaledTime = realtimeSinceStartup = 0.0f;
        timeSinceLevelLoad = fixedTime = 0.0f;
        fixedDeltaTime = 0.02f;
        maximumDeltaTime = 0.3333333f;
        timeScale = 1.0f;
        frameCount = 0;
        inFixedTimeStep = false;
    }
};

}  // namespace engine
