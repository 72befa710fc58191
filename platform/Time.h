#pragma once
// The game clock. `deltaTime` is scaled by `timeScale` (0 stops physics, sequences, tweens and
// delayed calls); the unscaled values keep running for what must ignore a pause.
namespace engine {

struct Time {
    static inline float deltaTime = 0.0f;
    static inline float unscaledDeltaTime = 0.0f;
    static inline double time = 0.0;          // scaled seconds since start
    static inline double unscaledTime = 0.0;
    static inline float timeScale = 1.0f;
    static inline float fixedDeltaTime = 1.0f / 300.0f;  // physics step
    static inline long long frameCount = 0;
    static void reset() {
        deltaTime = unscaledDeltaTime = 0.0f;
        time = unscaledTime = 0.0;
        timeScale = 1.0f;
        frameCount = 0;
    }
};

}  // namespace engine
