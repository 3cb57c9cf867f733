/*
 * Exercises three static services, comparing what they record or report with what the test handed
 * them. Haptics and log state is static and outlives a test, so the tests clear it around their
 * checks.
 */
#include <gtest/gtest.h>

#include "platform/core/Log.h"
#include "platform/services/Haptics.h"
#include "platform/services/Http.h"

using namespace engine;

TEST(Haptics, RequestsAreLoggedAndSentToTheSink) {
    Haptics::Clear();
    std::vector<HapticType> sunk;
    Haptics::SetSink([&](HapticType t) { sunk.push_back(t); });
    Haptics::Play(HapticType::Success);
    Haptics::Play(HapticType::LightImpact);
    EXPECT_EQ(Haptics::Requests(), sunk);
    EXPECT_STREQ(HapticTypeName(HapticType::MediumImpact), "MediumImpact");
    // The sink holds a reference to the local sunk, so it must be removed before the test returns.
    Haptics::SetSink(nullptr);
}

TEST(Http, OfflineGetFailsOnTheNextPollNeverSynchronously) {
    bool called = false;
    HttpResponse got;
    Http::Get("https://example.org/", [&](const HttpResponse& r) {
        called = true;
        got = r;
    });
    // Get only queues the request; the failure arrives through Poll, while the captured locals
    // still exist.
    EXPECT_FALSE(called);
    Http::Poll();
    EXPECT_TRUE(called);
    EXPECT_FALSE(got.ok);
}

TEST(UrlOpener, OnlyWebAddressesAreOpened) {
    UrlOpener::SetRecordOnly(true);
    EXPECT_TRUE(UrlOpener::Open("https://example.org/rate?app=1"));
    EXPECT_EQ(UrlOpener::LastOpened(), "https://example.org/rate?app=1");
    Log::Clear();
    for (const char* bad : {"file:///etc/passwd", "javascript:alert(1)", "https://x.org/ ; rm -rf ~", "-h"})
        EXPECT_FALSE(UrlOpener::Open(bad)) << bad;
    EXPECT_TRUE(Log::Contains("not a web address"));
    Log::Clear();
}
