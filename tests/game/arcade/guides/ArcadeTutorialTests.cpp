#include <gtest/gtest.h>

#include "../FactoryTestSupport.h"
#include "content/ContentDiagnostics.h"
#include "content/ContentLoader.h"
#include "content/FactoryChecker.h"
#include "content/FactoryLoader.h"
#include "game/arcade/ArcadePlayerCarrier.h"
#include "game/arcade/CollectableManager.h"
#include "game/arcade/ProducerBase.h"
#include "game/arcade/TruckSell.h"
#include "game/arcade/guides/ArcadeTutorial.h"
#include "game/arcade/guides/ArcadeTutorialController.h"
#include "game/arcade/guides/BandTutorial.h"
#include "game/arcade/sites/BuildableArea.h"
#include "persistence/PlayerPrefKeys.h"
#include "persistence/Prefs.h"
#include "platform/core/GameObject.h"

#include <fstream>
#include <sstream>

using namespace Game;
using Collectables::CollectableManager;
using Collectables::CollectableType;
using FactoryTest::FactoryGame;

namespace {

ArcadeTutorialController* Guide() {
    engine::GameObject* go = engine::GameObject::Find("ArcadeTutorialController");
    return go ? go->GetComponent<ArcadeTutorialController>() : nullptr;
}

// The steps whose hint is on show.
std::vector<int> Shown(ArcadeTutorialController* guide) {
    std::vector<int> shown;
    for (size_t i = 0; i < guide->arcadeTutorials.size(); ++i) {
        ArcadeTutorial* step = guide->arcadeTutorials[i];
        EXPECT_EQ(step->gameObject()->activeSelf(), step->isShown()) << "step " << i;
        if (step->isShown()) shown.push_back(static_cast<int>(i));
    }
    return shown;
}

int Stored() {
    return Prefs::GetInt(PlayerPrefKeys::ArcadeTutorialIndex, -1);
}

CollectPoint* StartPile(FactoryGame& g) {
    return g.arcade()->startCollection;
}
ProducerBase* CardMachine() {
    return FactoryGame::Find("CardProducer")->GetComponent<ProducerBase>();
}

BuildableArea* Site(std::string_view name) {
    engine::GameObject* go = FactoryGame::Find(name);
    return go ? go->GetComponent<BuildableArea>() : nullptr;
}

// The shipped guide's actions, done to the watched objects themselves, in step order.
void DoStep(int step, FactoryGame& g) {
    switch (step) {
    case 0: // an item taken from the start pile
        StartPile(g)->GetCollectable();
        break;
    case 1: // an item lands on the card machine's input
        CardMachine()->collectableStackPoint->AddCollectableNoTween(
            CollectableManager::Instance->GetFromPool(CollectableType::Sample));
        break;
    case 2: { // a card taken from its output
        CollectPoint* out = CardMachine()->productStackPoint;
        out->AddCollectableNoTween(CollectableManager::Instance->GetFromPool(CollectableType::Card));
        out->GetCollectable();
        break;
    }
    case 3: // the truck sells
        FactoryGame::Find("Truck")->GetComponent<TruckSell>()->OnSell.Raise();
        break;
    case 4: // the merge machine's site is built (a built site hides)
        if (BuildableArea* site = Site("MergeSite")) site->CreateBuilding(false);
        break;
    }
}

} // namespace

// A first visit shows step 0 only; walking to the start pile and picking a sample up
// completes it. Doing a later step's action early does nothing; each step done in turn
// advances and stores the index, the last one stores the count and shows nothing, and no
// event of the factory changes a finished guide.
TEST(ArcadeTutorial, FirstVisitWalksTheStepsInOrderAndStoresEachOne) {
    FactoryGame g;
    ASSERT_TRUE(g.EnterVisit(3));
    g.Run(2);
    ArcadeTutorialController* guide = Guide();
    ASSERT_NE(guide, nullptr);
    const int count = static_cast<int>(guide->arcadeTutorials.size());
    ASSERT_EQ(count, 5) << "the shipped guide";
    EXPECT_EQ(Shown(guide), std::vector<int>{0});
    EXPECT_EQ(Stored(), -1) << "nothing is stored before a step is done";

    // A hidden step ignores its object: the card output and the truck are watched later.
    DoStep(2, g);
    DoStep(3, g);
    EXPECT_EQ(guide->unlockIndex(), 0);
    EXPECT_EQ(Shown(guide), std::vector<int>{0});

    // The player picks a sample up from the start pile.
    ASSERT_TRUE(g.WalkTo(FactoryGame::AreaOf("StartPile", "Zone")));
    g.host->RunUntil([&] { return g.carried() > 0; }, 240);
    EXPECT_EQ(guide->unlockIndex(), 1);
    EXPECT_EQ(Stored(), 1);
    EXPECT_EQ(Shown(guide), std::vector<int>{1});

    for (int step = 1; step < count; ++step) {
        SCOPED_TRACE(step);
        DoStep(step, g);
        EXPECT_EQ(guide->unlockIndex(), step + 1);
        EXPECT_EQ(Stored(), step + 1);
        if (step + 1 < count) {
            EXPECT_EQ(Shown(guide), std::vector<int>{step + 1});
        }
    }
    EXPECT_TRUE(Shown(guide).empty());
    EXPECT_EQ(guide->current(), nullptr);
    for (int step = 0; step < count; ++step)
        DoStep(step, g);
    EXPECT_EQ(Stored(), count);
    EXPECT_TRUE(Shown(guide).empty());
}

// The stored index decides what a new game shows: a restart in the middle shows the stored
// step and goes on from there; a finished guide (the count, or a
// larger value) shows nothing and stays finished; a damaged negative value starts over.
TEST(ArcadeTutorial, ARestartShowsTheStoredStep) {
    {
        FactoryGame g;
        ASSERT_TRUE(g.EnterVisit(2));
        DoStep(0, g);
        DoStep(1, g);
        ASSERT_EQ(Stored(), 2);
    }
    {
        // The restart: the samples handed over before still lie on the machine's input.
        FactoryGame g(false);
        ASSERT_TRUE(g.EnterVisit(2));
        EXPECT_EQ(Shown(Guide()), std::vector<int>{2});
        DoStep(2, g);
        EXPECT_EQ(Stored(), 3);
    }
    struct Case {
        int stored;
        std::vector<int> shown;
        int index;
    };
    for (const Case& c : {Case{2, {2}, 2}, Case{5, {}, 5}, Case{9, {}, 9}, Case{-3, {0}, 0}}) {
        SCOPED_TRACE(c.stored);
        Prefs::SetInt(PlayerPrefKeys::ArcadeTutorialIndex, c.stored);
        FactoryGame g(false);
        ASSERT_TRUE(g.EnterVisit(2));
        ArcadeTutorialController* guide = Guide();
        EXPECT_EQ(Shown(guide), c.shown);
        EXPECT_EQ(guide->unlockIndex(), c.index);
        if (c.shown.empty()) {
            for (int step = 0; step < 5; ++step)
                DoStep(step, g);
            EXPECT_EQ(Stored(), c.stored) << "a finished guide stays as stored";
        }
    }
}

// A site built ahead of the guide completes its step as soon as the step comes up (that
// action cannot be done twice). The band hint shows with its site once the site is
// revealed and goes for good once it is built, after a restart too.
TEST(ArcadeTutorial, SitesBuiltAheadAndTheBandHint) {
    {
        FactoryGame g;
        ASSERT_TRUE(g.EnterVisit(2));
        ArcadeTutorialController* guide = Guide();
        ASSERT_NE(Site("MergeSite"), nullptr);
        DoStep(4, g); // built before the guide asks for it
        g.Run(2);
        EXPECT_EQ(guide->unlockIndex(), 0);
        for (int step = 0; step < 4; ++step)
            DoStep(step, g);
        EXPECT_EQ(guide->unlockIndex(), 5);
        EXPECT_EQ(Stored(), 5);
        EXPECT_TRUE(Shown(guide).empty());

        engine::Transform* bandAt = g.arcade()->transform()->Find("GoldenSite/BandTutorial");
        auto* band = bandAt ? bandAt->GetComponent<BandTutorial>() : nullptr;
        ASSERT_NE(band, nullptr);
        EXPECT_FALSE(band->gameObject()->activeInHierarchy()) << "its site is not revealed yet";
        g.Run(60); // the next site shows once the merge machine has grown
        Site("MarketSite")->CreateBuilding(false);
        g.Run(60);
        EXPECT_TRUE(band->gameObject()->activeInHierarchy()) << "shown with the golden machine's site";
        Site("GoldenSite")->CreateBuilding(false);
        EXPECT_FALSE(band->gameObject()->activeSelf());
    }
    FactoryGame g(false);
    ASSERT_TRUE(g.EnterVisit(2));
    g.Run(60);
    engine::Transform* band = g.arcade()->transform()->Find("GoldenSite/BandTutorial");
    ASSERT_NE(band, nullptr);
    EXPECT_FALSE(band->gameObject()->activeInHierarchy()) << "a built site's band hint stays off";
}

// The guide is designer data: steps name the objects they watch, and the checker names the
// file and field of a step that watches something the floor does not have.
TEST(ArcadeTutorial, LayoutStepsAreCheckedByName) {
    std::ifstream in(ContentLoader::DefaultAssetsDir() + "/factory.json");
    std::stringstream s;
    s << in.rdbuf();
    const std::string shipped = s.str();
    struct Case {
        const char* what;
        std::string from, to;
        const char* expected;
    };
    const Case cases[] = {
        {"an unknown machine", R"("target": "CardProducer", "label": "FEED)",
         R"("target": "CardMaker", "label": "FEED)",
         "factory.json: tutorial.steps[1].target: Send watches a machine's input: no machine named "
         "\"CardMaker\""},
        {"a missing input", R"("target": "CardProducer", "label": "FEED)",
         R"("target": "CardProducer", "input": 1, "label": "FEED)",
         "factory.json: tutorial.steps[1].input: machine \"CardProducer\" has 1 input stack(s)"},
        {"a seller that is not the truck", R"("kind": "CardSell", "target": "Truck")",
         R"("kind": "CardSell", "target": "Market")", "tutorial.steps[3].target: CardSell watches the truck"},
        {"an unknown kind", R"("kind": "CardGet")", R"("kind": "Fetch")",
         "tutorial.steps[2].kind: unknown step \"Fetch\""},
        {"a long label", R"("label": "PICK UP SAMPLES")", R"("label": "PICK UP ALL THE SAMPLES YOU CAN SEE")",
         "tutorial.steps[0].label: longer than 24 characters"},
        {"a pad on a machine", R"("wheelPad": {"position": [1.0, 0, -10.0]})",
         R"("wheelPad": {"position": [-4.5, 0, -1.5]})", "wheelPad.position: stands on machines[0]"},
        {"a misspelt key", R"("label": "TAKE THE CARDS")", R"("lable": "TAKE THE CARDS")",
         "tutorial.steps[2]"},
        {"an unknown site", R"("target": "MergeSite")", R"("target": "MergeSpot")",
         "tutorial.steps[4].target: Unlock watches a building site: there is no site named \"MergeSpot\""},
        {"a band over no site", R"("site": "GoldenSite")", R"("site": "Golden")",
         "tutorial.band.site: there is no building site named \"Golden\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string text = shipped;
        size_t at = text.find(c.from);
        ASSERT_NE(at, std::string::npos) << c.from;
        text.replace(at, c.from.size(), c.to);
        FactoryLayout layout;
        ContentDiagnostics d;
        FactoryLoader::Read(text, "factory.json", layout, d);
        FactoryChecker::Check(layout, d);
        EXPECT_TRUE(d.Contains(c.expected)) << d.Report();
    }
}
