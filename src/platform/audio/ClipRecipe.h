#pragma once

#include "platform/audio/AudioErrorSink.h"

#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// How to synthesise one sound effect: a few oscillator layers summed, shaped and normalised.
// Written as JSON in the sound recipes file; every field but "duration", "layers", a layer's "wave"
// and (for tonal waves) "freq" is optional:
//
//   "chime": {
//     "duration": 0.35,              seconds, (0, 10]
//     "volume": 0.7,                 peak level of the finished clip, [0, 1], default 0.8
//     "echo": { "delay": 0.08, "feedback": 0.3 },
//     "layers": [ {
//       "wave": "square",            sine | square | triangle | saw | noise
//       "freq": 988,                 Hz; for noise, the sample-and-hold rate (absent: white noise)
//       "freqEnd": 1319,             Hz at the end of the sweep, default freq
//       "sweep": "exp",              linear (in Hz) | exp | ease_in | ease_out (in pitch), default exp
//       "sweepTime": 0.1,            seconds the sweep takes, default the layer's length
//       "duty": 0.5,                 square pulse width, [0.01, 0.99]
//       "start": 0.0, "length": 0.3, seconds within the clip, default the rest of the clip
//       "volume": 1.0,               layer gain before normalisation, [0, 1]
//       "envelope": { "attack": 0.002, "decay": 0.1, "sustain": 0.5, "release": 0.1 },
//       "vibrato": { "rate": 6, "depth": 0.3, "delay": 0.1 },   Hz, semitones, seconds
//       "arpeggio": { "notes": [0, 4, 7], "step": 0.06, "repeat": false },   semitones, seconds
//       "lowpass": 3000, "lowpassEnd": 800, "resonance": 0.7, "highpass": 200,   Hz, Q
//       "drive": 2,                  soft saturation, [1, 20]
//       "seed": 7                    noise seed
//     } ]
//   }
class ClipRecipe {
public:
    enum class Wave { Sine, Square, Triangle, Saw, Noise };
    enum class Sweep { Linear, Exp, EaseIn, EaseOut };

    struct Envelope {
        float attack = 0.002f;
        float decay = 0.0f;
        float sustain = 1.0f;
        float release = 0.02f;
    };

    struct Vibrato {
        float rate = 0.0f;  // Hz
        float depth = 0.0f; // semitones
        float delay = 0.0f; // seconds before it starts
    };

    struct Arpeggio {
        std::vector<float> notes; // semitone offsets, one per step; empty: no arpeggio
        float step = 0.1f;        // seconds per note
        bool repeat = false;      // cycle the notes instead of holding the last
    };

    struct Echo {
        float delay = 0.0f; // seconds; 0: no echo
        float feedback = 0.0f;
    };

    struct Layer {
        Wave wave = Wave::Sine;
        float freq = 0.0f; // 0 only for white noise
        float freqEnd = 0.0f;
        Sweep sweep = Sweep::Exp;
        float sweepTime = 0.0f; // 0: the layer's length
        float duty = 0.5f;
        float start = 0.0f;
        float length = 0.0f; // 0: to the end of the clip
        float volume = 1.0f;
        Envelope envelope;
        Vibrato vibrato;
        Arpeggio arpeggio;
        float lowpass = 0.0f;    // 0: off
        float lowpassEnd = 0.0f; // 0: same as lowpass
        float resonance = 0.707f;
        float highpass = 0.0f; // 0: off
        float drive = 1.0f;
        std::uint32_t seed = 1;
    };

    std::string name;
    float duration = 0.0f;
    float volume = 0.8f;
    Echo echo;
    std::vector<Layer> layers;

    // Reads one entry of the recipes file. On the first bad field, reports
    // `sound "<name>": field "<path>": <problem>` to onError and returns nothing. Never throws.
    static std::optional<ClipRecipe> FromJson(const nlohmann::json& entry, std::string_view name,
                                              const AudioErrorSink& onError);
};

} // namespace engine
