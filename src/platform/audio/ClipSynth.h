#pragma once

#include "platform/audio/AudioClip.h"
#include "platform/audio/ClipRecipe.h"

namespace engine {

// Renders a recipe into a clip. Pure and deterministic: the same recipe and rate give the same samples.
// Layers are summed, the echo is applied, and the result is scaled so its peak equals the recipe's volume.
class ClipSynth {
public:
    static AudioClip Synthesize(const ClipRecipe& recipe, int sampleRate);
    // The rate a clip synthesised at `sampleRate` has (kept within what the synthesiser supports).
    static int OutputRate(int sampleRate);
};

} // namespace engine
