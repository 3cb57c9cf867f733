#pragma once
// A bare world with its tween service, stepped either through whole frames or
// by calling the service directly with exact time steps.
#include <gtest/gtest.h>

#include "platform/core/World.h"
#include "platform/tween/Tweens.h"

namespace tween_test {

struct TweenWorld : ::testing::Test {
    engine::World world;
    engine::TweenService& tweens = *engine::Tweens::Service();

    // Updates the service in exact steps (both clocks advance by dt).
    void Advance(float seconds, float dt = 0.125f) {
        for (float t = 0.0f; t < seconds - 1e-6f; t += dt)
            tweens.Update(dt, dt);
    }
    void Frames(int n, float dt = 1.0f / 60.0f) {
        for (int i = 0; i < n; ++i)
            world.Frame(dt);
    }
};

inline float RotationAngle(engine::Quaternion a, engine::Quaternion b) {
    return engine::Quaternion::Angle(a, b);
}

} // namespace tween_test
