/*
 * Provides the figure, the world and the event log that the animation tests share. SetUp builds
 * the figure anew for each test, AddAnimator puts an animator on its root and records the events
 * it raises, and Frames moves the world on in fixed steps. Tests then compare the transforms, the
 * recorded names or their counts.
 */
#pragma once
// A small figure (Monster -> Body -> Head/ArmL/ArmR, Monster -> LegL/LegR) in
// its own world, stepped on an exactly representable frame time so clip times
// add up without rounding.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/animation/Animator.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"

namespace animtest {

using namespace engine;

class AnimatorFixture : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.0f / 64.0f;

    World world;
    GameObject* root = nullptr;
    Transform* body = nullptr;
    Transform* head = nullptr;
    Transform* armL = nullptr;
    Transform* armR = nullptr;
    Transform* legL = nullptr;
    Transform* legR = nullptr;
    std::vector<std::string> fired; // functionName of every event raised, in order

    void SetUp() override {
        // The log is shared by the whole program, so warnings left by an earlier test would spoil
        // the counts.
        Log::Clear();
        root = GameObject::Create("Monster");
        body = Child("Body", root->transform(), {0.0f, 0.6f, 0.0f});
        head = Child("Head", body, {0.0f, 0.5f, 0.0f});
        armL = Child("ArmL", body, {-0.3f, 0.3f, 0.0f});
        armR = Child("ArmR", body, {0.3f, 0.3f, 0.0f});
        legL = Child("LegL", root->transform(), {-0.15f, 0.3f, 0.0f});
        legR = Child("LegR", root->transform(), {0.15f, 0.3f, 0.0f});
    }

    static Transform* Child(const char* name, Transform* parent, Vector3 localPosition) {
        GameObject* go = GameObject::Create(name, parent);
        go->transform()->SetLocalPosition(localPosition);
        return go->transform();
    }

    Animator* AddAnimator(std::shared_ptr<const AnimatorController> controller) {
        Animator* a = root->AddComponent<Animator>(std::move(controller));
        // Subscribing after the component exists loses no event at clip time 0, because that one
        // is raised by the first step.
        a->onAnimationEvent.Subscribe([this](const AnimationEvent& e) { fired.push_back(e.functionName); });
        return a;
    }

    void Frames(int n) {
        // Goes through the world, so timeScale and the enabled flag take effect as they do in a
        // game.
        for (int i = 0; i < n; ++i)
            world.Frame(kFrame);
    }

    int FiredCount(const std::string& name) const {
        int n = 0;
        for (const std::string& f : fired)
            n += f == name ? 1 : 0;
        return n;
    }
};

} // namespace animtest
