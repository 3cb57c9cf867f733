#pragma once

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioErrorSink.h"

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The game's sound effects, synthesised from a recipes file of the form
//   { "sounds": { "<snake_case_name>": <ClipRecipe>, ... } }
// Bad entries are reported (naming the entry and the field) and skipped; loading never throws.
// Clips keep their address for the bank's life, so sources may hold pointers to them.
class SoundBank {
public:
    // Loads every entry of the JSON text; returns how many clips were added.
    int LoadFromString(std::string_view jsonText, int sampleRate, const AudioErrorSink& onError);
    int LoadFromFile(const std::string& path, int sampleRate, const AudioErrorSink& onError);
    // Reads the JSON text as LoadFromString would, reporting the same problems, without
    // synthesising anything; returns the names of the entries that would load.
    static std::vector<std::string> Check(std::string_view jsonText, const AudioErrorSink& onError);

    // The clip of that name, or nullptr.
    const AudioClip* Find(std::string_view name) const;
    int Count() const { return static_cast<int>(_clips.size()); }
    std::vector<std::string> Names() const;
    void ForEach(const std::function<void(const AudioClip&)>& visit) const;
    void Clear() { _clips.clear(); }

private:
    std::map<std::string, AudioClip, std::less<>> _clips;
};

} // namespace engine
