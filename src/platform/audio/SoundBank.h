#pragma once

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioErrorSink.h"

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace engine {

// The game's sound effects, synthesised from a recipes file of the form
//   { "sounds": { "<snake_case_name>": <ClipRecipe>, ... } }
// Bad entries are reported (naming the entry and the field) and skipped; loading never throws.
// Clips keep their address for the bank's life, so sources may hold pointers to them.
//
// A load may leave the synthesis to a worker thread: the entries (names, rates) exist at once and
// the worker writes only their samples. Until Finish() returns nobody may read a clip's samples;
// the audio system calls Finish() before any clip is given to a source (AudioMixer::SetClipGate).
class SoundBank {
public:
    enum class Synthesis { Now, InBackground };

    SoundBank() = default;
    SoundBank(const SoundBank&) = delete;
    SoundBank& operator=(const SoundBank&) = delete;
    ~SoundBank();

    // Loads every entry of the JSON text; returns how many clips were added. Problems are reported
    // before it returns, whichever way the samples are made.
    int LoadFromString(std::string_view jsonText, int sampleRate, const AudioErrorSink& onError,
                       Synthesis synthesis = Synthesis::Now);
    int LoadFromFile(const std::string& path, int sampleRate, const AudioErrorSink& onError,
                     Synthesis synthesis = Synthesis::Now);
    // Waits for a background synthesis; afterwards every clip holds its samples. Cheap when none runs.
    void Finish();
    // True while a background synthesis has not been waited for.
    bool Pending() const { return _worker.joinable(); }
    // Reads the JSON text as LoadFromString would, reporting the same problems, without
    // synthesising anything; returns the names of the entries that would load.
    static std::vector<std::string> Check(std::string_view jsonText, const AudioErrorSink& onError);

    // The clip of that name, or nullptr. It does not wait: see Finish() before reading its samples.
    const AudioClip* Find(std::string_view name) const;
    int Count() const { return static_cast<int>(_clips.size()); }
    std::vector<std::string> Names() const;
    // Visits every clip, its samples made (it waits for a background synthesis).
    void ForEach(const std::function<void(const AudioClip&)>& visit);
    void Clear();

private:
    std::map<std::string, AudioClip, std::less<>> _clips;
    std::thread _worker; // writes the samples of the clips of the last background load
};

} // namespace engine
