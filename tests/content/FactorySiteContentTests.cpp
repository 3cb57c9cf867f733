/*
 * Checks the building sites of the factory layout, first as shipped and then with one piece of
 * text changed at a time. The shipped JSON is read once, and each case edits its own copy in
 * memory before passing it through the reader and then the checker. Both stages add to one
 * diagnostics object, where the test looks for a message with the file, the record and the field.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "content/ContentDiagnostics.h"
#include "content/ContentLoader.h"
#include "content/FactoryChecker.h"
#include "content/FactoryLoader.h"

using namespace Game;

namespace {

// Returns the whole layout as text. If the file cannot be opened the result is an empty string,
// and the checks that follow then fail.
std::string ShippedLayout() {
    std::ifstream in(ContentLoader::DefaultAssetsDir() + "/factory.json");
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

} // namespace

TEST(FactorySiteContent, ShippedSitesReadInOrderAndBadSitesNameFileAndField) {
    const std::string shipped = ShippedLayout();
    {
        FactoryLayout layout;
        ContentDiagnostics d;
        FactoryLoader::Read(shipped, "factory.json", layout, d);
        EXPECT_TRUE(FactoryChecker::Check(layout, d)) << d.Report();
        ASSERT_EQ(layout.sites.order.size(), 3u);
        // The order holds names, so the site is looked up by name and not by its index in the area
        // list.
        const FactorySite* first = layout.sites.Find(layout.sites.order[0]);
        ASSERT_TRUE(first);
        EXPECT_EQ(first->building, "MergeCardProducer");
        ASSERT_EQ(first->bill.size(), 2u);
        // The second entry must be the money one, which shows that a bill keeps the sequence in
        // which it was written.
        EXPECT_EQ(first->bill[1].collectableType, Collectables::CollectableType::Money);
    }
    struct Case {
        const char* what;
        // The first match of from is replaced by to, so from must first occur in the area that the
        // expected message names.
        std::string from, to;
        const char* expected;
    };
    // A message points at the place where the fault shows, which need not be the text that was
    // edited. Dropping GoldenSite from the order is reported against sites.areas[2], the area left
    // without a turn. Using MergeCardProducer a second time is reported against the later of the
    // two areas. A bill may not ask for GoldenCard at the second site, since its producer is built
    // by the third.
    const Case cases[] = {
        {"an order naming a missing site", R"("order": ["MergeSite", "MarketSite", "GoldenSite"])",
         R"("order": ["MergeSite", "MarketSite", "GoldSite"])",
         "factory.json: sites.order[2]: no site is named \"GoldSite\""},
        {"a site left out of the order", R"("order": ["MergeSite", "MarketSite", "GoldenSite"])",
         R"("order": ["MergeSite", "MarketSite"])",
         "factory.json: sites.areas[2].name: \"GoldenSite\" is not in sites.order"},
        {"a site listed twice in the order", R"("order": ["MergeSite", "MarketSite", "GoldenSite"])",
         R"("order": ["MergeSite", "MarketSite", "GoldenSite", "MergeSite"])",
         "factory.json: sites.order[3]: \"MergeSite\" is also sites.order[0]"},
        {"an unknown building", R"("building": "Market2")", R"("building": "Market3")",
         "factory.json: sites.areas[1].building: no machine, seller or spawner is named \"Market3\""},
        {"a kind twice in one bill",
         R"("bill": [{"type": "Card", "amount": 3}, {"type": "Money", "amount": 30}])",
         R"("bill": [{"type": "Money", "amount": 3}, {"type": "Money", "amount": 30}])",
         "factory.json: sites.areas[0].bill[1].type: Money is listed twice (also bill[0])"},
        {"a negative amount", R"({"type": "Monster", "amount": 4})", R"({"type": "Monster", "amount": -4})",
         "factory.json: sites.areas[1].bill[0].amount: must be at least 1, found -4"},
        {"an unknown kind in a bill", R"({"type": "Monster", "amount": 4})",
         R"({"type": "Gem", "amount": 4})",
         "factory.json: sites.areas[1].bill[0].type: unknown item kind \"Gem\""},
        {"an empty bill", R"("bill": [{"type": "Card", "amount": 3}, {"type": "Money", "amount": 30}])",
         R"("bill": [])", "factory.json: sites.areas[0].bill: a site needs at least one entry"},
        {"a site off the floor", R"("position": [-4.2, 0, 4.3])", R"("position": [-7.2, 0, 4.3])",
         "factory.json: sites.areas[0].position: the site lies outside the floor"},
        {"a bill asking for what a later site builds",
         R"({"type": "Monster", "amount": 4}, {"type": "Money", "amount": 80})",
         R"({"type": "GoldenCard", "amount": 4}, {"type": "Money", "amount": 80})",
         "factory.json: sites.areas[1].bill: asks for GoldenCard, which only GoldenCardProducer makes"},
        {"two sites building one machine", R"("building": "GoldenCardProducer")",
         R"("building": "MergeCardProducer")",
         "factory.json: sites.areas[2].building: \"MergeCardProducer\" is already built by sites.areas[0]"},
        {"a misspelt field", R"("title": "NEW MARKET")", R"("titel": "NEW MARKET")",
         "factory.json: sites.areas[1].titel: unknown field"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string text = shipped;
        size_t at = text.find(c.from);
        // Here the assertion ends the whole test, so rows after a stale search text are not run.
        // Going on would make the replace throw.
        ASSERT_NE(at, std::string::npos) << c.from;
        text.replace(at, c.from.size(), c.to);
        // A new layout and new diagnostics for each row keep sites and messages from the previous
        // one out of the result.
        FactoryLayout layout;
        ContentDiagnostics d;
        FactoryLoader::Read(text, "factory.json", layout, d);
        // A fault may be noticed by the reader or by the checker. The row fails just when the
        // check passes and no problem at all was recorded.
        EXPECT_FALSE(FactoryChecker::Check(layout, d) && d.count() == 0);
        EXPECT_TRUE(d.Contains(c.expected)) << d.Report();
    }
}
