#pragma once
// Frame time of the running world. deltaTime is scaled by timeScale (0 allowed,
// which freezes game time); the unscaled values follow real frame time.
namespace engine {

struct TimeState {
    double time = 0.0;
    double unscaledTime = 0.0;
    float deltaTime = 0.0f;
    float unscaledDeltaTime = 0.0f;
    float timeScale = 1.0f;
    float maximumDeltaTime = 1.0f / 3.0f;
    int frameCount = 0;
    int targetFrameRate = -1;

    void Advance(float unscaledDelta);
};

class Time {
public:
    static float deltaTime();
    static float unscaledDeltaTime();
    static float time();
    static float unscaledTime();
    static double timeAsDouble();
    static double unscaledTimeAsDouble();
    static float realtimeSinceStartup() { return unscaledTime(); }
    static float timeScale();
    static void SetTimeScale(float scale);
    static int frameCount();
    static int targetFrameRate();
    static void SetTargetFrameRate(int fps);
};

} // namespace engine
