/*
 * Turns physics callbacks into plain strings that tests can compare. The helpers create an object,
 * give it a logger that points at the fixture's log and add a collider; Step then runs one frame
 * and returns what was logged in it. Callbacks arrive through both partners of a contact, so one
 * event between two logged objects gives two entries, such as "Crate hit Ram" and "Ram hit Crate".
 */
#pragma once
// A bare world with physics, helpers that place colliders, and a component
// that writes every contact callback into a shared log.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/core/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsLayers.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

namespace physics_test {

using namespace engine;
using V = std::vector<std::string>;

// Logs "<own object> <event> <other object>" for every callback it gets.
struct ContactLog : Component {
    // Not owned; the fixture passes the address of its own list, shared by its loggers.
    std::vector<std::string>* log = nullptr;
    explicit ContactLog(std::vector<std::string>* l) : log(l) {}
    void Note(const char* what, const Collider* other) {
        log->push_back(gameObject()->name() + " " + what + " " + other->gameObject()->name());
    }
    void OnTriggerEnter(Collider* o) override { Note("enter", o); }
    void OnTriggerStay(Collider* o) override { Note("stay", o); }
    void OnTriggerExit(Collider* o) override { Note("exit", o); }
    void OnCollisionEnter(const Collision& c) override { Note("hit", c.collider); }
    void OnCollisionStay(const Collision& c) override { Note("touch", c.collider); }
    void OnCollisionExit(const Collision& c) override { Note("part", c.collider); }
};

class PhysicsTest : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.0f / 60.0f;

    World world;
    // Built from `world`, so it must be declared after it.
    PhysicsWorld& physics = world.AddSystem<PhysicsWorld>(world);
    std::vector<std::string> log;

    // One whole frame; returns the callbacks it delivered, sorted.
    std::vector<std::string> Step() {
        // Drops what earlier frames, including those of Run, left in the log.
        log.clear();
        world.Frame(kFrame);
        std::vector<std::string> out = log;
        // Sorting frees the tests from the order in which callbacks are delivered.
        std::sort(out.begin(), out.end());
        return out;
    }
    // Leaves the log uncleared; the next Step empties it.
    void Run(int frames) {
        for (int i = 0; i < frames; ++i)
            world.Frame(kFrame);
    }

    GameObject* Object(const char* name, Vector3 position, Transform* parent = nullptr, bool logged = true) {
        GameObject* go = GameObject::Create(name, parent);
        // Set after parenting and as a world position, so a parent's pose does not shift it.
        go->transform()->SetPosition(position);
        // Unlogged objects still collide, but only their partners report it.
        if (logged) go->AddComponent<ContactLog>(&log);
        return go;
    }
    BoxCollider* Box(const char* name, Vector3 position, Vector3 size = Vector3::one(),
                     bool trigger = false) {
        auto* c = Object(name, position)->AddComponent<BoxCollider>();
        // Full edge lengths, not half: a size of 1 reaches 0.5 to each side.
        c->SetSize(size);
        c->SetTrigger(trigger);
        return c;
    }
    SphereCollider* Sphere(const char* name, Vector3 position, float radius = 0.5f, bool trigger = false) {
        auto* c = Object(name, position)->AddComponent<SphereCollider>();
        c->SetRadius(radius);
        c->SetTrigger(trigger);
        return c;
    }
};

// Works on a copy, so the caller's list keeps its order.
inline std::vector<std::string> Sorted(std::vector<std::string> v) {
    std::sort(v.begin(), v.end());
    return v;
}

} // namespace physics_test
