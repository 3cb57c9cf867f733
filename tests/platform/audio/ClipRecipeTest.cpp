/*
 * Passes JSON entries to ClipRecipe::FromJson and checks both ways it can end. A bad entry gives
 * no recipe and one message, sent to the callback, that names the sound and the path of the field
 * at fault. A good entry gives a recipe in which the fields left out have their defaults. The bad
 * entries form a table that runs through one parameterised test, so a new rule for recipes needs
 * only another row.
 */
#include "platform/audio/ClipRecipe.h"

#include <gtest/gtest.h>

#include <cctype>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace engine {
namespace {

// One row of the table. The JSON must be well formed and contain a single fault, because the test
// parses it first and then expects exactly one message.
struct BadRecipe {
    const char* json;
    const char* field; // the path the message must name
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// BadRecipe. Without it, a failing case would be printed as raw bytes.
void PrintTo(const BadRecipe& r, std::ostream* os) {
    *os << r.json;
}

class ClipRecipeErrorTest : public ::testing::TestWithParam<BadRecipe> {};

// The callback gets a string_view, so each message is copied into a std::string before it is
// examined.
TEST_P(ClipRecipeErrorTest, RejectsTheEntryNamingItAndTheField) {
    std::vector<std::string> errors;
    const auto entry = nlohmann::json::parse(GetParam().json);
    const auto recipe =
        ClipRecipe::FromJson(entry, "bad_one", [&](std::string_view e) { errors.emplace_back(e); });
    EXPECT_FALSE(recipe.has_value());
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("sound \"bad_one\""), std::string::npos) << errors[0];
    // The quotes are part of the search, so the whole path has to match: a message about
    // "layers[0].wave" does not satisfy a row that expects "layers[0]".
    EXPECT_NE(errors[0].find(std::string("field \"") + GetParam().field + "\""), std::string::npos)
        << errors[0];
}

// The rows cover absent fields, wrong types, values out of range, unknown keys and unknown names.
// Some values are wrong only beside another: a start of 0.3 in a sound of 0.2 seconds, or a
// freqEnd or lowpassEnd without the field it starts from. The layer index in a path counts from 0,
// and the row with two layers checks that it is not always 0.
INSTANTIATE_TEST_SUITE_P(
    Fields, ClipRecipeErrorTest,
    ::testing::Values(
        BadRecipe{R"({"layers":[{"wave":"sine","freq":440}]})", "duration"},
        BadRecipe{R"({"duration":-1,"layers":[{"wave":"sine","freq":440}]})", "duration"},
        BadRecipe{R"({"duration":"long","layers":[{"wave":"sine","freq":440}]})", "duration"},
        BadRecipe{R"({"duration":0.2,"layers":[]})", "layers"},
        BadRecipe{R"({"duration":0.2,"layers":[{"wave":"sine","freq":440}],"colour":1})", "colour"},
        BadRecipe{R"({"duration":0.2,"layers":[{"wave":"sqr","freq":440}]})", "layers[0].wave"},
        BadRecipe{R"({"duration":0.2,"layers":[{"wave":"sine"}]})", "layers[0].freq"},
        BadRecipe{R"({"duration":0.2,"layers":[{"wave":"sine","freq":5}]})", "layers[0].freq"},
        BadRecipe{R"({"duration":0.2,"layers":[{"wave":"noise","freqEnd":300}]})", "layers[0].freqEnd"},
        BadRecipe{R"({"duration":0.2,"layers":[{"wave":"sine","freq":440,"sweep":"log"}]})",
                  "layers[0].sweep"},
        BadRecipe{R"({"duration":0.2,"layers":[{"wave":"sine","freq":440},
                     {"wave":"noise","envelope":{"sustain":2}}]})",
                  "layers[1].envelope.sustain"},
        BadRecipe{R"({"duration":0.2,"layers":[{"wave":"sine","freq":440,"envelope":{"atack":0.1}}]})",
                  "layers[0].envelope.atack"},
        BadRecipe{R"({"duration":0.2,"layers":[{"wave":"sine","freq":440,"vibrato":{"depth":1}}]})",
                  "layers[0].vibrato.rate"},
        BadRecipe{
            R"({"duration":0.2,"layers":[{"wave":"sine","freq":440,"arpeggio":{"step":0.1,"notes":[0,"a"]}}]})",
            "layers[0].arpeggio.notes[1]"},
        BadRecipe{R"({"duration":0.2,"layers":[{"wave":"sine","freq":440,"start":0.3}]})", "layers[0].start"},
        BadRecipe{R"({"duration":0.2,"layers":[{"wave":"noise","seed":-1}]})", "layers[0].seed"},
        BadRecipe{R"({"duration":0.2,"layers":[{"wave":"noise","lowpassEnd":300}]})", "layers[0].lowpassEnd"},
        BadRecipe{R"({"duration":0.2,"layers":[3]})", "layers[0]"},
        BadRecipe{R"({"duration":0.2,"echo":{"delay":0.1,"feedback":1.5},"layers":[{"wave":"noise"}]})",
                  "echo.feedback"}),
    [](const ::testing::TestParamInfo<BadRecipe>& info) { // e.g. "3_layers", "10_layers_1__envelope_sustain"
        // Test names must be unique and may hold only letters, digits and underscores. The index
        // keeps the three "duration" rows apart, and every other character of the path turns into
        // an underscore, so row 5 becomes "5_layers_0__wave".
        std::string name = std::to_string(info.index) + "_";
        // The cast matters because std::isalnum is undefined for negative values, which a plain
        // char can hold.
        for (const char* c = info.param.field; *c; ++c)
            name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
        return name;
    });

// With an array in place of an object there is no field to blame, so the message only has to name
// the sound.
TEST(ClipRecipeTest, NonObjectEntryIsReported) {
    std::vector<std::string> errors;
    EXPECT_FALSE(ClipRecipe::FromJson(nlohmann::json::array(), "odd", [&](std::string_view e) {
                     errors.emplace_back(e);
                 }).has_value());
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("sound \"odd\""), std::string::npos);
}

// The first layer sets its fields explicitly, and the second gives nothing but its wave, so what
// is read from the second is all defaults.
TEST(ClipRecipeTest, ReadsEveryFieldAndFillsDefaults) {
    const auto entry = nlohmann::json::parse(R"({
        "duration": 0.5, "volume": 0.4, "echo": {"delay": 0.05, "feedback": 0.3},
        "layers": [
          {"wave": "square", "freq": 440, "freqEnd": 880, "sweep": "ease_out", "sweepTime": 0.1, "duty": 0.25,
           "start": 0.1, "length": 0.2, "volume": 0.5,
           "envelope": {"attack": 0.01, "decay": 0.02, "sustain": 0.3, "release": 0.04},
           "vibrato": {"rate": 5, "depth": 0.5, "delay": 0.1},
           "arpeggio": {"notes": [0, 4, 7], "step": 0.05, "repeat": true},
           "lowpass": 2000, "lowpassEnd": 500, "resonance": 2, "highpass": 100, "drive": 3, "seed": 9},
          {"wave": "noise"}
        ]})");
    // The name comes from the argument, not from the JSON. The empty callback is accepted here, as
    // this entry has nothing to report.
    const auto r = ClipRecipe::FromJson(entry, "full", {});
    ASSERT_TRUE(r.has_value());
    EXPECT_EQ(r->name, "full");
    EXPECT_FLOAT_EQ(r->duration, 0.5f);
    EXPECT_FLOAT_EQ(r->volume, 0.4f);
    EXPECT_FLOAT_EQ(r->echo.feedback, 0.3f);
    ASSERT_EQ(r->layers.size(), 2u);
    const ClipRecipe::Layer& a = r->layers[0];
    // Names in the JSON arrive as enum values: "square" as Wave::Square and "ease_out" as
    // Sweep::EaseOut.
    EXPECT_EQ(a.wave, ClipRecipe::Wave::Square);
    EXPECT_EQ(a.sweep, ClipRecipe::Sweep::EaseOut);
    EXPECT_FLOAT_EQ(a.freqEnd, 880.0f);
    EXPECT_FLOAT_EQ(a.envelope.release, 0.04f);
    EXPECT_FLOAT_EQ(a.vibrato.delay, 0.1f);
    EXPECT_EQ(a.arpeggio.notes, (std::vector<float>{0, 4, 7}));
    EXPECT_TRUE(a.arpeggio.repeat);
    EXPECT_FLOAT_EQ(a.lowpassEnd, 500.0f);
    EXPECT_EQ(a.seed, 9u);

    const ClipRecipe::Layer& b = r->layers[1];
    EXPECT_EQ(b.wave, ClipRecipe::Wave::Noise);
    EXPECT_EQ(b.freq, 0.0f); // white noise
    EXPECT_EQ(b.start, 0.0f);
    EXPECT_EQ(b.length, 0.0f);
    EXPECT_EQ(b.lowpass, 0.0f);
    EXPECT_TRUE(b.arpeggio.notes.empty());
    // A seed left out must not repeat the 9 of the layer before it.
    EXPECT_NE(b.seed, a.seed);
}

} // namespace
} // namespace engine
