/*
 * Renders a recipe offline into mono float samples. Synthesize sizes the buffer, lets RenderLayer
 * add each layer to it, then applies echo, end fade and peak scaling, in that order. Within a
 * layer each sample goes from oscillator through drive, lowpass and highpass to the envelope and
 * the layer's volume. Pitch comes from the sweep multiplied by the arpeggio and vibrato offsets.
 * Noise and filter state is local to one RenderLayer call, so layers do not influence each other
 * before they are summed.
 */
#include "platform/audio/ClipSynth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace engine {
namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr int kControlInterval = 8; // samples between updates of pitch and filter cutoff

// Small deterministic noise source; values in [-1, 1).
class Noise {
public:
    // The generator below only shifts and xors, so a zero state would stay zero and give a
    // constant -1; the one seed that mixes to zero gets another start value.
    explicit Noise(std::uint32_t seed) : _state(seed * 2654435761u + 0x9e3779b9u) {
        if (_state == 0) _state = 0x6d2b79f5u;
    }
    float Next() {
        _state ^= _state << 13;
        _state ^= _state >> 17;
        _state ^= _state << 5;
        // The top 24 bits fit a float exactly and are divided by 2^23: 0 gives -1, 8388608 gives
        // 0, and 1 is never reached.
        return static_cast<float>(_state >> 8) * (1.0f / 8388608.0f) - 1.0f;
    }

private:
    std::uint32_t _state;
};

// Smooths the step of a naive square or saw where the phase wraps, which removes most aliasing.
double PolyBlep(double t, double dt) {
    // t is the phase in [0, 1) and dt its step per sample; only the samples within one step of the
    // wrap are corrected. With dt 0.01, t 0.005 gives -0.25 and t 0.995 gives 0.25.
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

// Two-pole state-variable filter (trapezoidal integration); stable while its cutoff moves.
class Svf {
public:
    void SetCutoff(double cutoff, double q, double sampleRate) {
        // tan() grows without bound as the cutoff nears half the sample rate, so it is held at
        // 0.45 of the rate, 21600 Hz at 48000. The integrator state is left alone, so a moving
        // cutoff does not restart the filter.
        cutoff = std::clamp(cutoff, 10.0, 0.45 * sampleRate);
        const double g = std::tan(kPi * cutoff / sampleRate);
        _k = 1.0 / q;
        _a1 = 1.0 / (1.0 + g * (g + _k));
        _a2 = g * _a1;
        _a3 = g * _a2;
    }
    // Low and High both advance the state, so call just one of them, once per sample, on a given
    // filter.
    double Low(double x) {
        Step(x);
        return _low;
    }
    double High(double x) {
        Step(x);
        return x - _k * _band - _low;
    }

private:
    void Step(double x) {
        const double v3 = x - _ic2;
        _band = _a1 * _ic1 + _a2 * v3;
        _low = _ic2 + _a2 * _ic1 + _a3 * v3;
        _ic1 = 2.0 * _band - _ic1;
        _ic2 = 2.0 * _low - _ic2;
    }
    double _k = 1.0, _a1 = 0.0, _a2 = 0.0, _a3 = 0.0;
    double _ic1 = 0.0, _ic2 = 0.0, _band = 0.0, _low = 0.0;
};

double SquaredFall(double u) {
    return (1.0 - u) * (1.0 - u);
}

// Level of the attack/decay/sustain part at time t, before any release.
double HeldLevel(const ClipRecipe::Envelope& e, double t) {
    if (e.attack > 0.0f && t < e.attack) return t / e.attack;
    t -= e.attack;
    // With attack 0.01, decay 0.1 and sustain 0.5, t 0.06 is halfway through the decay: 0.5 + 0.5
    // * 0.25 = 0.625.
    if (e.decay > 0.0f && t < e.decay) return e.sustain + (1.0 - e.sustain) * SquaredFall(t / e.decay);
    return e.sustain;
}

// The note is held until `length - release`, then falls to silence at `length`.
double EnvelopeAt(const ClipRecipe::Envelope& e, double t, double length) {
    const double releaseStart = std::max(0.0, length - e.release);
    if (t < releaseStart || e.release <= 0.0f) return HeldLevel(e, t);
    const double u = std::min(1.0, (t - releaseStart) / e.release);
    // The release scales the level held when it began, so there is no jump there. With length 0.3
    // and release 0.1 it starts at 0.2, and at 0.25 a quarter of that level is left.
    return HeldLevel(e, releaseStart) * SquaredFall(u);
}

double SweepShape(ClipRecipe::Sweep sweep, double u) {
    switch (sweep) {
    case ClipRecipe::Sweep::EaseIn:
        return u * u;
    case ClipRecipe::Sweep::EaseOut:
        return 1.0 - (1.0 - u) * (1.0 - u);
    default:
        return u;
    }
}

// Base frequency at time t of the layer, before arpeggio and vibrato.
double SweptFrequency(const ClipRecipe::Layer& layer, double t, double sweepTime) {
    if (layer.freqEnd == layer.freq) return layer.freq;
    // Once sweepTime has passed, the clamp keeps the pitch at freqEnd. Halfway from 440 to 880 Hz,
    // linear gives 660 and exp about 622, the midpoint in pitch.
    const double u = std::clamp(t / sweepTime, 0.0, 1.0);
    if (layer.sweep == ClipRecipe::Sweep::Linear) return layer.freq + (layer.freqEnd - layer.freq) * u;
    return layer.freq * std::pow(static_cast<double>(layer.freqEnd) / layer.freq, SweepShape(layer.sweep, u));
}

double SemitoneOffset(const ClipRecipe::Layer& layer, double t) {
    double semitones = 0.0;
    const auto& arp = layer.arpeggio;
    if (!arp.notes.empty()) {
        size_t step = static_cast<size_t>(t / arp.step);
        // With notes 0, 4, 7 and step 0.06, t 0.2 falls in step 3: repeating wraps to index 0,
        // otherwise the last note, 7, is held.
        step = arp.repeat ? step % arp.notes.size() : std::min(step, arp.notes.size() - 1);
        semitones += arp.notes[step];
    }
    const auto& vib = layer.vibrato;
    if (vib.depth > 0.0f && t >= vib.delay) {
        // Vibrato depth grows over its first 50 ms rather than starting at full swing.
        const double fadeIn = std::min(1.0, (t - vib.delay) / 0.05);
        semitones += vib.depth * fadeIn * std::sin(2.0 * kPi * vib.rate * (t - vib.delay));
    }
    return semitones;
}

void RenderLayer(const ClipRecipe::Layer& layer, float duration, int sampleRate, std::vector<float>& out) {
    const double sr = sampleRate;
    const double length =
        layer.length > 0.0f ? std::min(layer.length, duration - layer.start) : duration - layer.start;
    const int first = static_cast<int>(std::lround(layer.start * sr));
    // Limited to the room left in the buffer, since start and length are rounded separately and
    // could together overshoot by a sample.
    const int count =
        std::min(static_cast<int>(std::lround(length * sr)), static_cast<int>(out.size()) - first);
    if (count <= 0) return;
    const double sweepTime = layer.sweepTime > 0.0f ? layer.sweepTime : length;
    const bool tonal = layer.freq > 0.0f;
    const bool movingCutoff =
        layer.lowpass > 0.0f && layer.lowpassEnd > 0.0f && layer.lowpassEnd != layer.lowpass;
    const double driveNorm = layer.drive > 1.0f ? 1.0 / std::tanh(layer.drive) : 1.0;

    Noise noise(layer.seed);
    float held = noise.Next();
    Svf lowpass, highpass;
    if (layer.lowpass > 0.0f) lowpass.SetCutoff(layer.lowpass, layer.resonance, sr);
    if (layer.highpass > 0.0f) highpass.SetCutoff(layer.highpass, 0.707, sr);
    double phase = 0.0;

    double inc = 0.0;
    for (int i = 0; i < count; ++i) {
        const double t = i / sr;
        // Pitch and cutoff move at a control rate; sample-exact changes would cost far more and sound the
        // same.
        const bool control = i % kControlInterval == 0;
        if (tonal && control) {
            const double f = SweptFrequency(layer, t, sweepTime) * std::exp2(SemitoneOffset(layer, t) / 12.0);
            // The cap at half a cycle per sample lets a single subtraction wrap the phase below.
            // 15000 Hz raised 12 semitones at a 48000 rate would be 0.625 and becomes 0.5.
            inc = std::min(f / sr, 0.5);
        }

        double x = 0.0;
        switch (layer.wave) {
        case ClipRecipe::Wave::Sine:
            x = std::sin(2.0 * kPi * phase);
            break;
        case ClipRecipe::Wave::Triangle:
            x = 4.0 * std::fabs(phase - 0.5) - 1.0;
            break;
        case ClipRecipe::Wave::Saw:
            x = 2.0 * phase - 1.0 - PolyBlep(phase, inc);
            break;
        case ClipRecipe::Wave::Square: {
            x = phase < layer.duty ? 1.0 : -1.0;
            x += PolyBlep(phase, inc);
            // Shifts the phase so that the falling edge, at phase == duty, sits at 0 and gets the
            // same smoothing with the opposite sign.
            x -= PolyBlep(std::fmod(phase + 1.0 - layer.duty, 1.0), inc);
            x -= 2.0 * layer.duty - 1.0; // a narrow pulse is centred on zero
            break;
        }
        case ClipRecipe::Wave::Noise:
            // Pitched noise repeats one value until the phase wraps: at 12000 Hz and a 48000 rate,
            // a new value comes every 4 samples.
            x = tonal ? held : noise.Next();
            break;
        }

        phase += inc;
        if (phase >= 1.0) {
            phase -= 1.0;
            if (layer.wave == ClipRecipe::Wave::Noise) held = noise.Next();
        }

        // Dividing by tanh(drive) keeps an input of 1 at 1 while quieter parts rise: with drive 2,
        // 0.5 becomes about 0.79. Running before the filters lets the lowpass soften the harmonics
        // this adds.
        if (layer.drive > 1.0f) x = std::tanh(x * layer.drive) * driveNorm;
        if (movingCutoff && control) {
            // The cutoff glides evenly in pitch over the whole layer, whatever sweepTime is: from
            // 3000 to 800 Hz it passes about 1549 halfway.
            const double u = t / length;
            lowpass.SetCutoff(layer.lowpass *
                                  std::pow(static_cast<double>(layer.lowpassEnd) / layer.lowpass, u),
                              layer.resonance, sr);
        }
        if (layer.lowpass > 0.0f) x = lowpass.Low(x);
        if (layer.highpass > 0.0f) x = highpass.High(x);

        out[first + i] += static_cast<float>(x * EnvelopeAt(layer.envelope, t, length) * layer.volume);
    }
}

} // namespace

int ClipSynth::OutputRate(int sampleRate) {
    return std::clamp(sampleRate, 8000, 192000);
}

AudioClip ClipSynth::Synthesize(const ClipRecipe& recipe, int sampleRate) {
    AudioClip clip;
    clip.name = recipe.name;
    clip.sampleRate = OutputRate(sampleRate);
    // At least one frame, so the buffer is never empty.
    const int frames = std::max(1, static_cast<int>(std::lround(recipe.duration * clip.sampleRate)));
    clip.samples.assign(frames, 0.0f);
    for (const ClipRecipe::Layer& layer : recipe.layers)
        RenderLayer(layer, recipe.duration, clip.sampleRate, clip.samples);

    if (recipe.echo.delay > 0.0f && recipe.echo.feedback > 0.0f) {
        const int delay = std::max(1, static_cast<int>(std::lround(recipe.echo.delay * clip.sampleRate)));
        // Works forwards in place, so each echo feeds the next: feedback 0.3 gives repeats at 0.3,
        // 0.09, 0.027. The clip is not lengthened, and repeats past its end are lost.
        for (int i = delay; i < frames; ++i)
            clip.samples[i] += clip.samples[i - delay] * recipe.echo.feedback;
    }

    // A short fade at the very end so a layer cut by the clip's end does not click.
    const int tail = std::min(frames, clip.sampleRate / 400);
    for (int i = 0; i < tail; ++i)
        clip.samples[frames - 1 - i] *= static_cast<float>(i) / tail;

    // Measured after the echo and the fade, since both change the peak. A silent clip skips the
    // scaling, which would divide by zero.
    const float peak = clip.Peak();
    if (peak > 1e-9f) {
        const float scale = recipe.volume / peak;
        for (float& s : clip.samples)
            s *= scale;
    }
    return clip;
}

} // namespace engine
