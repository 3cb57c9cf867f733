/*
 * Checks that analytics events are kept in memory and written as JSON lines, and that named timers
 * measure real time. The event list, the log file and the timers are reached through static calls,
 * so the fixture clears them around each test and gives each its own temporary folder.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/core/Time.h"
#include "platform/host/HeadlessHost.h"
#include "services/analytics/Analytics.h"

using Game::Analytics;

namespace {

class AnalyticsTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "mp-analytics-XXXXXX").string();
        // mkdtemp writes the generated name into the string itself, so dir can be taken from it
        // only after this call.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
        Analytics::Clear();
    }
    void TearDown() override {
        // Detach the file before its folder is removed, so that later events are not sent to a
        // deleted path.
        Analytics::SetLogFile({});
        Analytics::Clear();
        std::filesystem::remove_all(dir);
    }
    std::filesystem::path dir;
};

} // namespace

TEST_F(AnalyticsTest, EventsGoToMemoryAndOneJsonLineEach) {
    Analytics::SetLogFile(dir / "analytics.jsonl");
    Analytics::ProgressionEvent(Analytics::ProgressionStatus::Start, 12);
    Analytics::DesignEvent("GoldenCardRunner");
    Analytics::DesignEvent("ArcadeSession", 42.5f);
    Analytics::ProgressionEvent(Analytics::ProgressionStatus::Fail, "12");

    const auto& events = Analytics::Events();
    ASSERT_EQ(events.size(), 4u);
    EXPECT_EQ(events[0].kind, Analytics::Event::Kind::Progression);
    // A level given as the number 12 or as the text "12" ends up under the same name.
    EXPECT_EQ(events[0].name, "12");
    EXPECT_FALSE(events[1].value.has_value());
    EXPECT_EQ(events[2].value, 42.5f);
    EXPECT_EQ(events[3].status, Analytics::ProgressionStatus::Fail);

    Analytics::SetLogFile({});
    std::ifstream in(dir / "analytics.jsonl");
    std::vector<nlohmann::json> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(nlohmann::json::parse(line));
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0]["type"], "progression");
    EXPECT_EQ(lines[0]["status"], "Start");
    EXPECT_EQ(lines[0]["progression"], "12");
    EXPECT_EQ(lines[1]["event"], "GoldenCardRunner");
    // An event without a value leaves the key out instead of writing null.
    EXPECT_FALSE(lines[1].contains("value"));
    EXPECT_EQ(lines[2]["value"], 42.5);
    EXPECT_EQ(lines[3]["status"], "Fail");
}

TEST_F(AnalyticsTest, TimersCountRealTimeWithoutPauses) {
    engine::HeadlessHost host;
    EXPECT_EQ(Analytics::StopTimer("Arcade"), 0);
    Analytics::StartTimer("Arcade");
    engine::Time::SetTimeScale(0.0f); // real time, not game time
    host.Run(60);
    Analytics::PauseTimer("Arcade");
    host.Run(120);
    Analytics::ResumeTimer("Arcade");
    host.Run(30);
    // 60 frames before the pause and 30 after it make 1.5 seconds, or 1500 ms; the 120 paused
    // frames do not count.
    EXPECT_NEAR(static_cast<double>(Analytics::StopTimer("Arcade")), 1500.0, 1.0);
    // Stopping also forgets the timer, so a second stop gives 0, as for one never started.
    EXPECT_EQ(Analytics::StopTimer("Arcade"), 0);
}
