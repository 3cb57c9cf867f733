#pragma once
// Ready-made procedural clips for the figures the game builds from simple
// meshes. They pose the parts by name; each part should pivot at its joint
// (arms at the shoulder, legs at the hip) and hang along -Y at rest, and the
// body should carry the head and arms (poses of the body, such as Die's fall
// and Spawn's scale, then move the whole figure). A part name left empty is
// skipped, so figures without arms or legs can use every clip.
//
// Angles follow the engine's conventions: a negative rotation about X swings a
// hanging arm or leg forward, a positive one leans the body forward; a
// positive rotation about Z raises the right arm sideways, a negative one the
// left arm.
#include <memory>
#include <string>

#include "platform/animation/AnimationClip.h"

namespace engine {

struct ClipParts {
    std::string body = "Body";
    std::string head = "Head";
    std::string armL = "ArmL";
    std::string armR = "ArmR";
    std::string legL = "LegL";
    std::string legR = "LegR";
    float size = 1.0f;      // figure height in metres; scales positional offsets
    float intensity = 1.0f; // scales the motions' amplitudes
};

class ClipLibrary {
public:
    // Looping clips (one cycle each, so they loop seamlessly).
    static std::shared_ptr<AnimationClip> Idle(const ClipParts& parts = {}, float length = 2.0f);
    static std::shared_ptr<AnimationClip> Walk(const ClipParts& parts = {}, float length = 0.8f);
    static std::shared_ptr<AnimationClip> Run(const ClipParts& parts = {}, float length = 0.5f);
    // Walking with both arms held forward (carrying a stack).
    static std::shared_ptr<AnimationClip> CarryWalk(const ClipParts& parts = {}, float length = 0.8f);
    // Hopping with raised, waving arms.
    static std::shared_ptr<AnimationClip> Win(const ClipParts& parts = {}, float length = 1.0f);

    // One-shot clips.
    static std::shared_ptr<AnimationClip> Punch(const ClipParts& parts = {}, float length = 0.6f);
    // Two-armed overhead smash.
    static std::shared_ptr<AnimationClip> Attack(const ClipParts& parts = {}, float length = 0.9f);
    static std::shared_ptr<AnimationClip> Roar(const ClipParts& parts = {}, float length = 1.5f);
    static std::shared_ptr<AnimationClip> Hit(const ClipParts& parts = {}, float length = 0.4f);
    // Staggers, falls over backwards, then sinks into the ground.
    static std::shared_ptr<AnimationClip> Die(const ClipParts& parts = {}, float length = 1.5f);
    // Grows from nothing with an overshoot.
    static std::shared_ptr<AnimationClip> Spawn(const ClipParts& parts = {}, float length = 0.6f);
};

} // namespace engine
