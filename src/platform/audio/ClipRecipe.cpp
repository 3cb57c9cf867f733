/*
 * Turns one JSON entry into a checked ClipRecipe or a single error message. FromJson owns the
 * error string and lends it to each FieldReader, so the first problem found at one level of
 * nesting also turns the later field reads at the other levels into no-ops. The Read functions
 * reject unknown keys first, then overwrite the recipe's defaults with the fields that are
 * present. Order matters: the duration is read before the layers that must start within it, and a
 * layer's wave before the frequency it may make optional.
 */
#include "platform/audio/ClipRecipe.h"

#include <cstdio>
#include <initializer_list>
#include <nlohmann/json.hpp>

namespace engine {
namespace {

using nlohmann::json;

constexpr int kMaxLayers = 8;
constexpr int kMaxArpeggioNotes = 16;
// Shared limit for the duration, length, sweep, envelope, arpeggio step and vibrato delay times.
// It also bounds the size of a clip: 10 s at 48000 Hz is 480000 samples.
constexpr float kMaxSeconds = 10.0f;

// %g drops the trailing zeros that std::to_string would print, so a limit reads 0.01 and not
// 0.010000.
std::string FormatNumber(double value) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%g", value);
    return buffer;
}

// Reads the fields of one JSON object whose place in the entry is `path`, keeping the first problem.
class FieldReader {
public:
    // Holds references to the object and the error string, so both must outlive the reader; only
    // the path is its own.
    FieldReader(const json& object, std::string path, std::string& error)
        : _object(object), _path(std::move(path)), _error(error) {}

    // The error string doubles as the state: empty means that no reader sharing it has met a
    // problem.
    bool Failed() const { return !_error.empty(); }

    // The root has an empty path and gets no dot; below it, "layers[0].envelope" and "attack" give
    // "layers[0].envelope.attack".
    std::string PathOf(std::string_view key) const {
        std::string p = _path;
        if (!p.empty()) p += '.';
        p += key;
        return p;
    }

    // Later problems are dropped, so callers can go on reading after a failure without testing for
    // it each time.
    void Fail(std::string_view key, std::string_view problem) {
        if (Failed()) return;
        _error = "field \"" + PathOf(key) + "\": " + std::string(problem);
    }

    // Every key of the object must be one of `known`; a typo would otherwise be silently ignored.
    void AllowOnly(std::initializer_list<std::string_view> known) {
        for (auto it = _object.begin(); it != _object.end() && !Failed(); ++it) {
            bool found = false;
            for (std::string_view k : known)
                found = found || it.key() == k;
            if (!found) Fail(it.key(), "unknown field");
        }
    }

    // The pointer leads into the parsed document and is valid no longer than that is.
    const json* Find(std::string_view key) const {
        auto it = _object.find(key);
        return it == _object.end() ? nullptr : &*it;
    }

    bool Has(std::string_view key) const { return Find(key) != nullptr; }

    // An absent optional key leaves `out` untouched, which is how the defaults in ClipRecipe
    // survive.
    void Number(std::string_view key, float lo, float hi, float& out, bool required = false) {
        if (Failed()) return;
        const json* v = Find(key);
        if (!v) {
            if (required) Fail(key, "missing");
            return;
        }
        double d = v->is_number() ? v->get<double>() : 0.0;
        // The range is tested on the double, before narrowing to float, and the negated form
        // refuses NaN too.
        if (!v->is_number() || !(d >= lo && d <= hi)) {
            Fail(key, "expected a number in [" + FormatNumber(lo) + ", " + FormatNumber(hi) + "]");
            return;
        }
        out = static_cast<float>(d);
    }

    void Bool(std::string_view key, bool& out) {
        if (Failed()) return;
        const json* v = Find(key);
        if (!v) return;
        if (!v->is_boolean()) return Fail(key, "expected true or false");
        out = v->get<bool>();
    }

    void Seed(std::string_view key, std::uint32_t& out) {
        if (Failed()) return;
        const json* v = Find(key);
        if (!v) return;
        // The type test comes first, so 7.0 and "7" are both refused, and the conversions after it
        // only see integers.
        if (!v->is_number_integer() || v->get<long long>() < 0 || v->get<long long>() > 0xffffffffLL)
            return Fail(key, "expected a whole number in [0, 4294967295]");
        out = static_cast<std::uint32_t>(v->get<long long>());
    }

    template <typename E>
    void Enum(std::string_view key, std::initializer_list<std::pair<std::string_view, E>> names, E& out,
              bool required = false) {
        if (Failed()) return;
        const json* v = Find(key);
        if (!v) {
            if (required) Fail(key, "missing");
            return;
        }
        // The list of names grows during the search and is complete only when nothing matched, the
        // one case that prints it.
        std::string expected;
        for (const auto& [name, value] : names) {
            if (v->is_string() && v->get_ref<const std::string&>() == name) {
                out = value;
                return;
            }
            if (!expected.empty()) expected += ", ";
            expected += name;
        }
        Fail(key, (v->is_string() ? "unknown value \"" + v->get<std::string>() + "\""
                                  : std::string("not a string")) +
                      " (expected one of " + expected + ")");
    }

    // The nested object under `key`, or nullptr when absent or (after reporting) not an object.
    const json* Object(std::string_view key) {
        if (Failed()) return nullptr;
        const json* v = Find(key);
        if (v && !v->is_object()) {
            Fail(key, "expected an object");
            return nullptr;
        }
        return v;
    }

private:
    const json& _object;
    std::string _path;
    std::string& _error;
};

// An absent envelope keeps the struct's defaults (2 ms attack, full sustain, 20 ms release); a
// partial one replaces just the fields it names.
void ReadEnvelope(FieldReader& parent, std::string& error, ClipRecipe::Envelope& env) {
    const json* obj = parent.Object("envelope");
    if (!obj) return;
    FieldReader r(*obj, parent.PathOf("envelope"), error);
    r.AllowOnly({"attack", "decay", "sustain", "release"});
    r.Number("attack", 0.0f, kMaxSeconds, env.attack);
    r.Number("decay", 0.0f, kMaxSeconds, env.decay);
    r.Number("sustain", 0.0f, 1.0f, env.sustain);
    r.Number("release", 0.0f, kMaxSeconds, env.release);
}

void ReadVibrato(FieldReader& parent, std::string& error, ClipRecipe::Vibrato& vib) {
    const json* obj = parent.Object("vibrato");
    if (!obj) return;
    FieldReader r(*obj, parent.PathOf("vibrato"), error);
    r.AllowOnly({"rate", "depth", "delay"});
    // Rate and depth are required once the object exists, because their defaults of 0 would give
    // no audible vibrato.
    r.Number("rate", 0.01f, 50.0f, vib.rate, true);
    r.Number("depth", 0.0f, 12.0f, vib.depth, true);
    r.Number("delay", 0.0f, kMaxSeconds, vib.delay);
}

void ReadArpeggio(FieldReader& parent, std::string& error, ClipRecipe::Arpeggio& arp) {
    const json* obj = parent.Object("arpeggio");
    if (!obj) return;
    FieldReader r(*obj, parent.PathOf("arpeggio"), error);
    r.AllowOnly({"notes", "step", "repeat"});
    // The lower limit keeps the step above zero, as the synthesiser divides by it to pick a note.
    r.Number("step", 0.001f, kMaxSeconds, arp.step, true);
    r.Bool("repeat", arp.repeat);
    // Find does not look for an earlier failure as the typed reads do, so it is tested by hand
    // here.
    if (r.Failed()) return;
    const json* notes = r.Find("notes");
    if (!notes) return r.Fail("notes", "missing");
    // An empty list is refused because the synthesiser takes empty notes to mean no arpeggio.
    if (!notes->is_array() || notes->empty() || notes->size() > kMaxArpeggioNotes)
        return r.Fail("notes",
                      "expected an array of 1 to " + std::to_string(kMaxArpeggioNotes) + " semitone offsets");
    // Notes are appended as they pass, so a bad one leaves the earlier ones behind; that does no
    // harm, since FromJson drops the whole recipe on an error.
    for (size_t i = 0; i < notes->size(); ++i) {
        const json& n = (*notes)[i];
        if (!n.is_number() || !(n.get<double>() >= -48.0 && n.get<double>() <= 48.0))
            return r.Fail("notes[" + std::to_string(i) + "]", "expected a number in [-48, 48]");
        arp.notes.push_back(n.get<float>());
    }
}

void ReadLayer(const json& obj, std::string path, std::string& error, float duration,
               ClipRecipe::Layer& layer) {
    FieldReader r(obj, std::move(path), error);
    r.AllowOnly({"wave", "freq", "freqEnd", "sweep", "sweepTime", "duty", "start", "length", "volume",
                 "envelope", "vibrato", "arpeggio", "lowpass", "lowpassEnd", "resonance", "highpass", "drive",
                 "seed"});
    using W = ClipRecipe::Wave;
    using S = ClipRecipe::Sweep;
    r.Enum<W>("wave",
              {{"sine", W::Sine},
               {"square", W::Square},
               {"triangle", W::Triangle},
               {"saw", W::Saw},
               {"noise", W::Noise}},
              layer.wave, true);
    // Noise alone may omit freq. It then stays 0, which RenderLayer takes as white noise.
    r.Number("freq", 20.0f, 20000.0f, layer.freq, layer.wave != W::Noise);
    // Must follow the read of freq: with freq 988 and no freqEnd both become 988, and the pitch
    // does not sweep.
    layer.freqEnd = layer.freq;
    // Only noise gets here without freq, and white noise has no pitch to sweep, so a lone freqEnd
    // would have no effect.
    if (r.Has("freqEnd") && !r.Has("freq")) r.Fail("freqEnd", "needs \"freq\"");
    r.Number("freqEnd", 20.0f, 20000.0f, layer.freqEnd);
    r.Enum<S>("sweep",
              {{"linear", S::Linear}, {"exp", S::Exp}, {"ease_in", S::EaseIn}, {"ease_out", S::EaseOut}},
              layer.sweep);
    r.Number("sweepTime", 0.001f, kMaxSeconds, layer.sweepTime);
    r.Number("duty", 0.01f, 0.99f, layer.duty);
    r.Number("start", 0.0f, duration, layer.start);
    // Number accepts both ends of its range, so a start equal to the duration passes above and is
    // caught here; such a layer would have no time left to sound.
    if (!r.Failed() && layer.start >= duration) r.Fail("start", "must be before the end of the sound");
    // The length may run past the end of the clip; RenderLayer cuts it to what remains.
    r.Number("length", 0.001f, kMaxSeconds, layer.length);
    r.Number("volume", 0.0f, 1.0f, layer.volume);
    ReadEnvelope(r, error, layer.envelope);
    ReadVibrato(r, error, layer.vibrato);
    ReadArpeggio(r, error, layer.arpeggio);
    r.Number("lowpass", 20.0f, 20000.0f, layer.lowpass);
    if (r.Has("lowpassEnd") && !r.Has("lowpass")) r.Fail("lowpassEnd", "needs \"lowpass\"");
    r.Number("lowpassEnd", 20.0f, 20000.0f, layer.lowpassEnd);
    r.Number("resonance", 0.5f, 10.0f, layer.resonance);
    r.Number("highpass", 20.0f, 20000.0f, layer.highpass);
    r.Number("drive", 1.0f, 20.0f, layer.drive);
    r.Seed("seed", layer.seed);
}

} // namespace

std::optional<ClipRecipe> ClipRecipe::FromJson(const nlohmann::json& entry, std::string_view name,
                                               const AudioErrorSink& onError) {
    std::string error;
    ClipRecipe recipe;
    recipe.name = std::string(name);
    try {
        if (!entry.is_object()) {
            error = "expected an object";
        } else {
            FieldReader r(entry, "", error);
            r.AllowOnly({"duration", "volume", "echo", "layers"});
            r.Number("duration", 0.001f, kMaxSeconds, recipe.duration, true);
            r.Number("volume", 0.0f, 1.0f, recipe.volume);
            if (const json* echo = r.Object("echo")) {
                FieldReader e(*echo, "echo", error);
                e.AllowOnly({"delay", "feedback"});
                e.Number("delay", 0.001f, 1.0f, recipe.echo.delay, true);
                e.Number("feedback", 0.0f, 0.9f, recipe.echo.feedback, true);
            }
            const json* layers = r.Find("layers");
            if (!r.Failed()) {
                if (!layers) {
                    r.Fail("layers", "missing");
                } else if (!layers->is_array() || layers->empty() || layers->size() > kMaxLayers) {
                    r.Fail("layers", "expected an array of 1 to " + std::to_string(kMaxLayers) + " layers");
                }
            }
            // A missing or malformed array has already been recorded as a failure, so `layers` is
            // not null when the second condition uses it.
            for (size_t i = 0; !r.Failed() && i < layers->size(); ++i) {
                std::string path = "layers[" + std::to_string(i) + "]";
                const json& layer = (*layers)[i];
                if (!layer.is_object()) {
                    error = "field \"" + path + "\": expected an object";
                    break;
                }
                // The reference is good for this pass only, as the next emplace_back may move the
                // layers.
                Layer& out = recipe.layers.emplace_back();
                // The default seed is the layer's position counted from 1, so two noise layers
                // without a "seed" do not play identical noise. It is set before ReadLayer, which
                // overwrites it when the entry has one.
                out.seed = static_cast<std::uint32_t>(i + 1);
                ReadLayer(layer, path, error, recipe.duration, out);
            }
        }
    } catch (const std::exception& e) {
        error = std::string("unreadable: ") + e.what();
    }
    if (error.empty()) return recipe;
    if (onError) onError("sound \"" + std::string(name) + "\": " + error);
    return std::nullopt;
}

} // namespace engine
