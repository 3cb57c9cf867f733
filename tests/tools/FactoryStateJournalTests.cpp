/*
 * Checks the comparison of a killed run's journal with the state found in the store afterwards and
 * the state the game restored. Each case writes a small journal that differs only in its last
 * line, passes it in with two states and expects a number of differences.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "tools/FactoryStateJournal.h"

using Game::FactoryStateJournal;

namespace {

// A killed run's journal: what it found at its start, then its writes in order; the
// last line may be cut short by the kill.
std::string Journal(const std::string& tail) {
    // One path serves all cases, as opening the stream empties the file. The stream closes on
    // return, so the lines are written out before the caller reads them.
    std::string path = ::testing::TempDir() + "/journal-test.jsonl";
    std::ofstream out(path);
    out << R"({"event":"stored","state":{"ArcadeMoney":[10],"CardProducerSample":[2]}})"
        << "\n"
        << R"({"event":"write","key":"ArcadeMoney","value":[11]})"
        << "\n"
        << R"({"event":"write","key":"Carrier_collectables","value":[1]})"
        << "\n"
        << R"({"event":"write","key":"ArcadeMoney","value":[12]})"
        << "\n"
        << tail;
    return path;
}

} // namespace

TEST(FactoryStateJournal, StoredAndRestoredStatesAreCheckedAgainstTheLastWrites) {
    using State = FactoryStateJournal::State;
    // The state after replaying the journal: ArcadeMoney goes 10, 11, 12, Carrier_collectables
    // comes only from a write, and CardProducerSample only from the stored line.
    const State stored{{"ArcadeMoney", {12}}, {"Carrier_collectables", {1}}, {"CardProducerSample", {2}}};
    struct Case {
        const char* what;
        std::string tail;
        State stored, live;
        int differences;
    };
    // Only the very last write may be missing: ArcadeMoney may be 11 instead of 12, but a lost
    // Carrier_collectables counts as a difference. An empty live state adds no difference.
    const Case cases[] = {
        {"everything as last written", "", stored, stored, 0},
        {"a cut line is ignored", R"({"event":"write","key":"ArcadeMoney","va)", stored, stored, 0},
        {"the very last write not committed",
         "",
         {{"ArcadeMoney", {11}}, {"Carrier_collectables", {1}}, {"CardProducerSample", {2}}},
         {{"ArcadeMoney", {11}}},
         0},
        {"an earlier write lost",
         "",
         {{"ArcadeMoney", {12}}, {"Carrier_collectables", {}}, {"CardProducerSample", {2}}},
         {},
         1},
        {"a value changed without a write",
         "",
         {{"ArcadeMoney", {12}}, {"Carrier_collectables", {1}}, {"CardProducerSample", {3}}},
         {},
         1},
        {"a restore that differs from the store", "", stored, {{"Carrier_collectables", {}}}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FactoryStateJournal::Check check = FactoryStateJournal::Compare(Journal(c.tail), c.stored, c.live);
        EXPECT_EQ(check.differences, c.differences);
        EXPECT_EQ(static_cast<int>(check.details.size()), c.differences);
        EXPECT_GE(check.checked, 3);
    }
}
