/*
 * Advances the frame clock and serves the static Time calls and the routine clocks from the
 * current world's TimeState.
 */
#include "platform/core/Time.h"

#include "platform/core/World.h"

namespace engine {

void TimeState::Advance(float unscaledDelta) {
    if (unscaledDelta < 0.0f) unscaledDelta = 0.0f;
    unscaledDeltaTime = unscaledDelta;
    unscaledTime += unscaledDelta;
    // Only game time is capped. A 0.5 s frame with a cap of 1/3 and a timeScale of 0.5 gives a
    // deltaTime of about 0.167, while unscaledTime grows by the full 0.5.
    float clamped = unscaledDelta < maximumDeltaTime ? unscaledDelta : maximumDeltaTime;
    deltaTime = clamped * timeScale;
    time += deltaTime;
    ++frameCount;
}

namespace {
TimeState& T() {
    // Used when no world is current; values set on it do not carry over to a world.
    static TimeState fallback;
    World* w = World::Current();
    return w ? w->time() : fallback;
}
} // namespace

float Time::deltaTime() {
    return T().deltaTime;
}
float Time::unscaledDeltaTime() {
    return T().unscaledDeltaTime;
}
float Time::time() {
    return static_cast<float>(T().time);
}
float Time::unscaledTime() {
    return static_cast<float>(T().unscaledTime);
}
double Time::timeAsDouble() {
    return T().time;
}
double Time::unscaledTimeAsDouble() {
    return T().unscaledTime;
}
float Time::timeScale() {
    return T().timeScale;
}
void Time::SetTimeScale(float scale) {
    // Takes effect at the next Advance; the current deltaTime is left as it is.
    T().timeScale = scale < 0.0f ? 0.0f : scale;
}
int Time::frameCount() {
    return T().frameCount;
}
int Time::targetFrameRate() {
    return T().targetFrameRate;
}
void Time::SetTargetFrameRate(int fps) {
    T().targetFrameRate = fps;
}

double RoutineGameTime() {
    return T().time;
}
double RoutineRealTime() {
    return T().unscaledTime;
}

} // namespace engine
