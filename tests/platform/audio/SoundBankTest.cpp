/*
 * Loads sound banks from JSON and checks which clips they hold, what they report and when the
 * samples are ready. Part of the tests use the game's real sounds file, so an edit to that file
 * can make them fail; the others use short inline banks with deliberate mistakes. Problems go to
 * an error sink and never stop the good entries from loading. Background loading is held against
 * immediate loading, which serves as the reference for names, messages and samples. The last tests
 * encode clips as WAV and check the bytes and the written files.
 */
#include "platform/audio/SoundBank.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/WavFile.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <random>
#include <sstream>

namespace engine {
namespace {

using ::testing::HasSubstr;

// MP_SOURCE_DIR is a macro that has to be defined at compile time.
const std::string kSoundsFile = std::string(MP_SOURCE_DIR) + "/assets/audio/sounds.json";

// Collects messages for later checks. The sink holds a pointer to this object, so the object must
// stay in place for as long as a load can call it.
struct Errors {
    std::vector<std::string> lines;
    AudioErrorSink Sink() {
        return [this](std::string_view e) { lines.emplace_back(e); };
    }
};

TEST(SoundBankTest, EveryShippedRecipeLoads) {
    std::ifstream file(kSoundsFile);
    // Fatal on purpose: parsing a file that did not open would throw and hide the real reason.
    ASSERT_TRUE(file) << kSoundsFile;
    // Parsed separately from the bank, so the expected number of sounds does not depend on the
    // code under test.
    const auto doc = nlohmann::json::parse(file);

    // The recipes have to be valid at both rates, as the clips are synthesised at the rate asked
    // for.
    for (int rate : {44100, 48000}) {
        Errors errors;
        SoundBank bank;
        const int loaded = bank.LoadFromFile(kSoundsFile, rate, errors.Sink());
        EXPECT_THAT(errors.lines, ::testing::IsEmpty());
        EXPECT_EQ(loaded, static_cast<int>(doc["sounds"].size()));
        EXPECT_EQ(bank.Count(), loaded);
        bank.ForEach([&](const AudioClip& clip) {
            SCOPED_TRACE(clip.name);
            EXPECT_EQ(clip.sampleRate, rate);
            EXPECT_GT(clip.Length(), 0.0f);
            // The limits apply to every shipped sound: at most two seconds long, no peak above
            // full scale, and none so quiet that it would hardly be heard.
            EXPECT_LE(clip.Length(), 2.0f); // effects stay short
            EXPECT_LE(clip.Peak(), 1.0f);
            EXPECT_GT(clip.Peak(), 0.2f);
        });
    }

    SoundBank bank;
    bank.LoadFromFile(kSoundsFile, 48000, {});
    // Names looked up as fixed strings; renaming one of them in the sounds file fails here.
    for (const char* name :
         {"coin",       "card_take",    "merge",     "punch",    "roar",  "grunt", "button",
          "win",        "lose",         "cash",      "footstep", "pop",   "gem",   "chest_open",
          "wheel_tick", "obstacle_hit", "gate_spin", "upgrade",  "build", "sell"})
        EXPECT_NE(bank.Find(name), nullptr) << name;
    EXPECT_EQ(bank.Find("missing"), nullptr);
}

// "broken" has a volume out of range, while the recipe of "Bad Name" is fine and only its key is
// refused. Each costs one message and neither affects the two good entries.
TEST(SoundBankTest, SkipsBadEntriesAndKeepsTheRest) {
    Errors errors;
    SoundBank bank;
    const int loaded = bank.LoadFromString(R"({"sounds": {
        "good": {"duration": 0.1, "layers": [{"wave": "sine", "freq": 440}]},
        "broken": {"duration": 0.1, "layers": [{"wave": "sine", "freq": 440, "volume": 3}]},
        "Bad Name": {"duration": 0.1, "layers": [{"wave": "noise"}]},
        "also_good": {"duration": 0.2, "layers": [{"wave": "noise"}]}
    }})",
                                           44100, errors.Sink());
    EXPECT_EQ(loaded, 2);
    EXPECT_NE(bank.Find("good"), nullptr);
    EXPECT_NE(bank.Find("also_good"), nullptr);
    EXPECT_EQ(bank.Find("broken"), nullptr);
    ASSERT_EQ(errors.lines.size(), 2u);
    EXPECT_THAT(errors.lines, ::testing::Contains(HasSubstr("\"Bad Name\"")));
    EXPECT_THAT(errors.lines, ::testing::Contains(
                                  ::testing::AllOf(HasSubstr("\"broken\""), HasSubstr("layers[0].volume"))));

    // A second load keeps the clips already handed out.
    const AudioClip* good = bank.Find("good");
    // Cleared so that the last check sees only the second load's message.
    errors.lines.clear();
    // The name is already taken, so the new recipe is refused with a message and counts as 0
    // loaded. Replacing the clip would leave the pointers already handed out with other or freed
    // samples; the length stays 0.1 s, not 0.5.
    EXPECT_EQ(bank.LoadFromString(R"({"sounds": {"good": {"duration": 0.5, "layers": [{"wave": "noise"}]}}})",
                                  44100, errors.Sink()),
              0);
    EXPECT_EQ(bank.Find("good"), good);
    EXPECT_NEAR(good->Length(), 0.1f, 1e-4f);
    EXPECT_THAT(errors.lines, ::testing::ElementsAre(HasSubstr("\"good\"")));
}

// A background load reports the same problems at once and, once finished, holds the same samples.
TEST(SoundBankTest, BackgroundSynthesisMatchesImmediate) {
    std::ifstream file(kSoundsFile);
    std::stringstream text;
    text << file.rdbuf();
    const std::string broken = R"({"sounds": {
        "good": {"duration": 0.1, "layers": [{"wave": "sine", "freq": 440}]},
        "broken": {"duration": 0.1, "layers": [{"wave": "sine", "freq": 440, "volume": 3}]}
    }})";
    // The shipped file covers many clips at once, and the small bank covers the messages.
    for (const std::string& json : {text.str(), broken}) {
        Errors nowErrors, laterErrors;
        SoundBank now, later;
        const int loaded = now.LoadFromString(json, 48000, nowErrors.Sink());
        // The count and the messages are compared before Finish(), so recipes must be checked
        // during the call itself and only the synthesis may be put off.
        EXPECT_EQ(later.LoadFromString(json, 48000, laterErrors.Sink(), SoundBank::Synthesis::InBackground),
                  loaded);
        EXPECT_EQ(laterErrors.lines, nowErrors.lines);
        EXPECT_EQ(later.Names(), now.Names());
        // Taken before Finish() only to compare addresses. The samples are read after it, when
        // nothing writes to them any more.
        const AudioClip* first = later.Find(now.Names().front());
        later.Finish();
        EXPECT_FALSE(later.Pending());
        EXPECT_EQ(later.Find(now.Names().front()), first); // entries keep their address
        for (const std::string& name : now.Names()) {
            SCOPED_TRACE(name);
            EXPECT_EQ(later.Find(name)->sampleRate, now.Find(name)->sampleRate);
            EXPECT_EQ(later.Find(name)->samples, now.Find(name)->samples);
        }
    }
    // Destroyed, or loaded again, while still synthesising: nothing leaks or races.
    SoundBank dropped;
    dropped.LoadFromString(text.str(), 48000, {}, SoundBank::Synthesis::InBackground);
    // Starts while the first load may still be running, and the bank then goes out of scope with
    // work possibly pending. Both have to end in order, without a call to Finish().
    dropped.LoadFromString(broken, 48000, {}, SoundBank::Synthesis::InBackground);
    EXPECT_NE(dropped.Find("good"), nullptr);
}

// The audio system's bank synthesises in the background, and a source is never given a clip before
// its samples are there.
TEST(SoundBankTest, AudioSystemHandsSourcesFinishedClips) {
    // No call to Finish() appears here: once SetClip() has returned, nothing may be pending and
    // the clip must have its frames. Otherwise the source could start on an empty clip and stop at
    // once.
    AudioSystem audio;
    ASSERT_GT(audio.LoadBank(kSoundsFile), 0);
    const AudioClip* coin = audio.Clip("coin");
    ASSERT_NE(coin, nullptr);
    AudioSource* source = audio.mixer().CreateSource();
    source->SetClip(coin);
    EXPECT_FALSE(audio.bank().Pending());
    EXPECT_GT(coin->FrameCount(), 0);
    source->Play();
    EXPECT_TRUE(source->IsPlaying());
}

// Checking reports what loading would and names the entries that would load.
TEST(SoundBankTest, CheckReportsWhatLoadingWould) {
    const char* text = R"({"sounds": {
        "good": {"duration": 0.1, "layers": [{"wave": "sine", "freq": 440}]},
        "broken": {"duration": 0.1, "layers": [{"wave": "sine", "freq": 440, "volume": 3}]},
        "Bad Name": {"duration": 0.1, "layers": [{"wave": "noise"}]}
    }})";
    // Separate collectors, so that the two lists of messages can be compared line by line, order
    // included.
    Errors loadErrors, checkErrors;
    SoundBank bank;
    bank.LoadFromString(text, 44100, loadErrors.Sink());
    // Check() works without a bank or a sample rate and returns the names in the same order as
    // Names().
    EXPECT_EQ(SoundBank::Check(text, checkErrors.Sink()), bank.Names());
    EXPECT_EQ(checkErrors.lines, loadErrors.lines);
    Errors unreadable;
    EXPECT_TRUE(SoundBank::Check("{ not json", unreadable.Sink()).empty());
    EXPECT_EQ(unreadable.lines.size(), 1u);
}

TEST(SoundBankTest, UnreadableFilesAreReportedNotThrown) {
    // In turn: broken syntax, an array at the top, "sounds" that is not an object, no "sounds" at
    // all, and empty text. Each gives one message and loads nothing.
    for (const char* text : {"{ not json", "[1, 2]", R"({"sounds": 4})", R"({"other": {}})", ""}) {
        Errors errors;
        SoundBank bank;
        EXPECT_EQ(bank.LoadFromString(text, 48000, errors.Sink()), 0) << text;
        EXPECT_EQ(errors.lines.size(), 1u) << text;
    }
    Errors errors;
    SoundBank bank;
    EXPECT_EQ(bank.LoadFromFile("/nonexistent/sounds.json", 48000, errors.Sink()), 0);
    ASSERT_EQ(errors.lines.size(), 1u);
    // The message has to contain the path, since a caller with several files could not tell
    // otherwise which one failed.
    EXPECT_THAT(errors.lines[0], HasSubstr("/nonexistent/sounds.json"));
    EXPECT_EQ(bank.LoadFromString("{ not json", 48000, {}), 0); // no sink: still fine
}

// Reads four bytes with the lowest first, as WAV stores them. The top byte is widened to unsigned
// before the shift, because shifting a value of 128 or more by 24 would not fit in a signed int.
std::uint32_t Read32(const std::vector<std::uint8_t>& b, size_t at) {
    return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<std::uint32_t>(b[at + 3]) << 24);
}

TEST(WavFileTest, EncodesSixteenBitMonoPcm) {
    AudioClip clip;
    clip.sampleRate = 44100;
    // Zero, both ends of the range, a value beyond it and one that needs rounding.
    clip.samples = {0.0f, 1.0f, -1.0f, 2.0f, 0.5f};
    const auto bytes = EncodeWav(clip);
    // A 44-byte header and five samples of two bytes each.
    ASSERT_EQ(bytes.size(), 44u + 10u);
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 4), "RIFF");
    // The RIFF size leaves out the first eight bytes of the file: 54 - 8 = 46.
    EXPECT_EQ(Read32(bytes, 4), 36u + 10u);
    EXPECT_EQ(std::string(bytes.begin() + 8, bytes.begin() + 16), "WAVEfmt ");
    EXPECT_EQ(bytes[22], 1); // channels
    EXPECT_EQ(Read32(bytes, 24), 44100u);
    // Bytes per second: 44100 frames of one 16-bit channel, so twice the rate.
    EXPECT_EQ(Read32(bytes, 28), 88200u);
    EXPECT_EQ(bytes[34], 16); // bits
    EXPECT_EQ(Read32(bytes, 40), 10u);
    // Joins the low and high byte; the cast to int16_t brings back the sign.
    auto sample = [&](int i) {
        return static_cast<std::int16_t>(bytes[44 + 2 * i] | (bytes[45 + 2 * i] << 8));
    };
    EXPECT_EQ(sample(0), 0);
    EXPECT_EQ(sample(1), 32767);
    // The scale is 32767 in both directions, so -1 does not reach -32768. A half is 16383.5 and
    // rounds up to 16384.
    EXPECT_EQ(sample(2), -32767);
    EXPECT_EQ(sample(3), 32767); // clipped
    EXPECT_EQ(sample(4), 16384);
}

// Writes every shipped sound as a WAV file. To listen to the recipes:
//   MP_AUDIO_DUMP_DIR=/tmp/sounds test_audio --gtest_filter='WavFileTest.WritesEveryShippedSound'
TEST(WavFileTest, WritesEveryShippedSound) {
    const char* env = std::getenv("MP_AUDIO_DUMP_DIR");
    // An unset or empty variable selects a temporary directory. Its random suffix keeps parallel
    // runs apart and makes sure that the clean-up below removes only what this run wrote.
    const std::filesystem::path dir = env && *env
                                          ? std::filesystem::path(env)
                                          : std::filesystem::temp_directory_path() /
                                                ("mp_audio_wav_" + std::to_string(std::random_device{}()));
    std::filesystem::create_directories(dir);
    SoundBank bank;
    ASSERT_GT(bank.LoadFromFile(kSoundsFile, 44100, {}), 0);
    bank.ForEach([&](const AudioClip& clip) {
        const std::filesystem::path path = dir / (clip.name + ".wav");
        // Inside the lambda a failed ASSERT leaves only this call, so the remaining clips are
        // still written.
        ASSERT_TRUE(WriteWav(path.string(), clip)) << path;
        EXPECT_EQ(std::filesystem::file_size(path), 44u + 2u * clip.samples.size()) << path;
    });
    // A directory named by the caller is kept, since its files are there to be listened to.
    if (!env || !*env) std::filesystem::remove_all(dir);
    // WriteWav() does not create directories; it returns false when the path cannot be opened.
    EXPECT_FALSE(WriteWav("/nonexistent/dir/x.wav", *bank.Find("coin")));
}

} // namespace
} // namespace engine
