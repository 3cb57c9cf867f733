/*
 * Parses the recipes text and fills a map of named clips, either at once or through one worker
 * thread. ReadRecipes does the parsing and reporting for both LoadFromString and Check, which
 * differ in the callback they pass. In a background load the calling thread creates the map
 * entries and the worker later fills in their samples through pointers, so whatever starts another
 * load, empties the map or visits samples calls Finish first.
 */
#include "platform/audio/SoundBank.h"

#include "platform/audio/ClipRecipe.h"
#include "platform/audio/ClipSynth.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

namespace engine {
namespace {

// Digits may come first and underscores may repeat, so "8bit" and "a__b" pass, while "_a" and "a_"
// do not.
bool IsSnakeCase(std::string_view name) {
    if (name.empty() || name.front() == '_' || name.back() == '_') return false;
    for (char c : name)
        if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_')) return false;
    return true;
}

void Report(const AudioErrorSink& onError, const std::string& message) {
    if (onError) onError(message);
}

} // namespace

namespace {

// Calls use(name, recipe) for each good entry; use returns false for a name already taken.
template <class Use> void ReadRecipes(std::string_view jsonText, const AudioErrorSink& onError, Use&& use) {
    try {
        // The last argument turns parse exceptions off; bad text comes back as a discarded value
        // instead.
        const nlohmann::json doc = nlohmann::json::parse(jsonText.begin(), jsonText.end(), nullptr, false);
        if (doc.is_discarded()) {
            Report(onError, "sounds: not valid JSON");
            return;
        }
        const auto sounds = doc.is_object() ? doc.find("sounds") : doc.end();
        if (!doc.is_object() || sounds == doc.end() || !sounds->is_object()) {
            Report(onError, "sounds: expected an object with a \"sounds\" object");
            return;
        }
        for (auto it = sounds->begin(); it != sounds->end(); ++it) {
            const std::string& name = it.key();
            if (!IsSnakeCase(name)) {
                Report(onError, "sound \"" + name + "\": name must be snake_case (a-z, 0-9, _)");
                // A bad entry is skipped and the rest still load, unlike a bad document, which
                // ends the read.
                continue;
            }
            std::optional<ClipRecipe> recipe = ClipRecipe::FromJson(*it, name, onError);
            if (recipe && !use(name, *recipe))
                Report(onError, "sound \"" + name + "\": already loaded, entry ignored");
        }
    } catch (const std::exception& e) {
        Report(onError, std::string("sounds: ") + e.what());
    }
}

} // namespace

// The worker writes into the map's clips, and destroying a thread that is still joinable ends the
// program.
SoundBank::~SoundBank() {
    Finish();
}

int SoundBank::LoadFromString(std::string_view jsonText, int sampleRate, const AudioErrorSink& onError,
                              Synthesis synthesis) {
    // One worker at a time: the map must not change while one writes into it.
    Finish();
    struct Job {
        // Points into the map, which is sound because std::map does not move its entries when
        // others are inserted.
        AudioClip* clip;
        ClipRecipe recipe;
    };
    std::vector<Job> jobs;
    int added = 0;
    ReadRecipes(jsonText, onError, [&](const std::string& name, const ClipRecipe& recipe) {
        // The first clip of a name wins; replacing it would change a clip that a source may
        // already be using.
        if (_clips.count(name)) return false;
        if (synthesis == Synthesis::Now) {
            _clips.emplace(name, ClipSynth::Synthesize(recipe, sampleRate));
        } else {
            // The entry as Synthesize names it, its samples to come.
            AudioClip& clip = _clips[name];
            clip.name = recipe.name;
            clip.sampleRate = ClipSynth::OutputRate(sampleRate);
            // The recipe is copied because the callback's argument does not outlive ReadRecipes.
            jobs.push_back({&clip, recipe});
        }
        ++added;
        return true;
    });
    // The thread starts only after all insertions are done, and owns its jobs because it outlives
    // this call. With nothing to render none starts, and Pending() stays false.
    if (!jobs.empty())
        _worker = std::thread([jobs = std::move(jobs), sampleRate] {
            for (const Job& job : jobs)
                job.clip->samples = ClipSynth::Synthesize(job.recipe, sampleRate).samples;
        });
    return added;
}

void SoundBank::Finish() {
    if (_worker.joinable()) _worker.join();
}

void SoundBank::Clear() {
    Finish();
    _clips.clear();
}

std::vector<std::string> SoundBank::Check(std::string_view jsonText, const AudioErrorSink& onError) {
    std::vector<std::string> names;
    // Returns true each time, as there is no bank here whose names could clash.
    ReadRecipes(jsonText, onError, [&](const std::string& name, const ClipRecipe&) {
        names.push_back(name);
        return true;
    });
    return names;
}

int SoundBank::LoadFromFile(const std::string& path, int sampleRate, const AudioErrorSink& onError,
                            Synthesis synthesis) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        Report(onError, "sounds: cannot open " + path);
        return 0;
    }
    std::ostringstream text;
    text << file.rdbuf();
    return LoadFromString(text.str(), sampleRate, onError, synthesis);
}

// The map's std::less<> lets it search by string_view without building a string.
const AudioClip* SoundBank::Find(std::string_view name) const {
    auto it = _clips.find(name);
    return it == _clips.end() ? nullptr : &it->second;
}

std::vector<std::string> SoundBank::Names() const {
    std::vector<std::string> names;
    names.reserve(_clips.size());
    for (const auto& [name, clip] : _clips)
        names.push_back(name);
    return names;
}

void SoundBank::ForEach(const std::function<void(const AudioClip&)>& visit) {
    Finish();
    for (const auto& [name, clip] : _clips)
        visit(clip);
}

} // namespace engine
