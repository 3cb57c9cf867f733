#pragma once

#include <string>
#include <vector>

namespace engine {

// A sound as mono float PCM in [-1, 1] at a fixed sample rate.
class AudioClip {
public:
    std::string name;
    int sampleRate = 44100;
    std::vector<float> samples;

    int FrameCount() const { return static_cast<int>(samples.size()); }
    // Length in seconds.
    float Length() const;
    // Largest absolute sample value.
    float Peak() const;
};

} // namespace engine
