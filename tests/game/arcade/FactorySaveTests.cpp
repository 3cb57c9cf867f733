// What a restart gives back of the factory: the carried stack, the machines'
// waiting items, the balance; and stored values that cannot be meant.
#include <gtest/gtest.h>

#include <vector>

#include "FactoryTestSupport.h"
#include "game/arcade/ArcadeIdleCurrency.h"
#include "game/arcade/CardProducer.h"
#include "game/arcade/CollectableManager.h"
#include "game/arcade/IdleCard.h"
#include "game/arcade/IdleMonster.h"
#include "game/arcade/MergeCardProducer.h"
#include "persistence/PlayerPrefKeys.h"
#include "persistence/Prefs.h"
#include "persistence/SaveFile.h"
#include "platform/core/Log.h"
#include "platform/storage/SaveFileStore.h"
#include "sites/SiteTestSupport.h"

using namespace Game;
using Collectables::CollectableManager;
using Collectables::CollectableType;
using FactoryTest::FactoryGame;

namespace {

std::vector<CollectableType> Kinds(FactoryGame& g) {
    return g.carrier()->playerCarrySave->Kinds();
}

} // namespace

// The carried stack is written as it changes, so the game need not close for it to
// come back; the merge machine's waiting cards and figures come back as the feeding
// machines' products.
TEST(FactorySaves, CarriedStackAndWaitingItemsComeBackAfterARestart) {
    const std::vector<CollectableType> carried = {CollectableType::Card, CollectableType::Monster,
                                                  CollectableType::Sample, CollectableType::Card};
    std::vector<int> storedAfterPickUps;
    {
        FactoryGame g;
        ASSERT_TRUE(g.EnterVisit(0));
        FactoryTest::BuildAllSites(g);
        for (CollectableType t : carried)
            g.carrier()->AddCollectable(CollectableManager::Instance->GetFromPool(t));
        Save::SaveFile::Store().Get("Carrier_collectables", storedAfterPickUps);
        auto* merge = FactoryTest::Child(g, "MergeCardProducer")->GetComponent<MergeCardProducer>();
        ASSERT_TRUE(merge);
        // Two cards wait for figures.
        for (int i = 0; i < 2; ++i)
            merge->collectableStackPoint->AddCollectable(
                CollectableManager::Instance->GetFromPool(CollectableType::Card));
        g.Wait(1.0f);
        EXPECT_EQ(Prefs::GetInt("MergeCardProducerSample"), 2);
        ArcadePlayerCarrier::OnMoneyCollected.Raise(33);
        EXPECT_EQ(Prefs::GetInt(PlayerPrefKeys::ArcadeMoney), ArcadeIdleCurrency::currencyAmount);
    }
    EXPECT_EQ(storedAfterPickUps, (std::vector<int>{2, 3, 1, 2})) << "stored at once, bottom first";
    const int money = Prefs::GetInt(PlayerPrefKeys::ArcadeMoney);
    FactoryGame again(false);
    ASSERT_TRUE(again.EnterVisit(0));
    EXPECT_EQ(Kinds(again), carried);
    EXPECT_EQ(again.carried(), 4);
    EXPECT_EQ(ArcadeIdleCurrency::currencyAmount, money);
    auto* merge = FactoryTest::Child(again, "MergeCardProducer")->GetComponent<MergeCardProducer>();
    ASSERT_EQ(merge->collectableStackPoint->CollectableCount(), 2);
    for (Collectables::Collectable* c : merge->collectableStackPoint->collectables())
        EXPECT_NE(dynamic_cast<IdleCard*>(c), nullptr) << "cards, not samples";
}

// Values a store cannot mean are read as defaults, with a log line, and never crash.
TEST(FactorySaves, DamagedStoredValuesReadAsDefaults) {
    Prefs::UseFreshMemoryStore();
    Save::SaveFile::UseFreshMemoryStore();
    Prefs::SetInt(PlayerPrefKeys::ArcadeMoney, -40);
    Prefs::SetInt("CardProducerSample", 1000000000);
    Prefs::SetInt("CardProducerItemCount", -3);
    const std::vector<int> kinds = {2, 77, 0, 3};
    Save::SaveFile::Store().Set("Carrier_collectables", std::span<const int>(kinds));
    FactoryGame g(false);
    ASSERT_TRUE(g.EnterVisit(0));
    EXPECT_EQ(ArcadeIdleCurrency::currencyAmount, CurrentArcadeSettings().startMoney);
    EXPECT_TRUE(engine::Log::Contains("Invalid stored ArcadeMoney"));
    auto* card = dynamic_cast<CardProducer*>(FactoryGame::Find("CardProducer")->GetComponent<ProducerBase>());
    ASSERT_TRUE(card);
    EXPECT_LE(card->collectableStackPoint->CollectableCount() + card->consumedInFlight(),
              card->collectableStackPoint->maxSize);
    EXPECT_EQ(card->productStackPoint->CollectableCount(), 0);
    // An unknown kind and a coin (never carried) are dropped; the rest keep their order.
    EXPECT_EQ(Kinds(g), (std::vector<CollectableType>{CollectableType::Card, CollectableType::Monster}));
}
