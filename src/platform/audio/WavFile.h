#pragma once

#include "platform/audio/AudioClip.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// The clip as a 16-bit mono PCM WAV file image; samples beyond [-1, 1] are clipped.
std::vector<std::uint8_t> EncodeWav(const AudioClip& clip);
// Writes EncodeWav(clip) to path (a developer's way to listen to a recipe); false if it cannot write.
bool WriteWav(const std::string& path, const AudioClip& clip);

} // namespace engine
