/*
 * These tests check how records derived from SaveData are loaded and stored by SaveManager, and
 * how SerializedDictionary rebuilds itself from its two lists. A record is loaded as it wakes,
 * under keys made of its object's name followed by the field's name; a key that is absent or holds
 * an unsuitable value is written from the field. After that, changes reach storage only through
 * Save. To imitate a restart, a test calls Reopen and then StartRun, and creates a record with the
 * same object name again.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PersistenceTestSupport.h"
#include "persistence/SaveManager.h"
#include "persistence/SerializedDictionary.h"
#include "persistence/records/GiftBoxSave.h"
#include "persistence/records/PlayerUnlockSave.h"
#include "platform/core/Log.h"
#include "platform/host/HeadlessHost.h"

using Save::RecordField;
using Save::SaveManager;

namespace {

enum class Kind { Raw = 0, Card = 3, Figure = 7 };

struct Request {
    Kind kind = Kind::Raw;
    int needed = 0;
};

} // namespace

// Stores a request as two integers, so {Card, 4} and {Figure, 1} become 3, 4, 7, 1 in one flat
// list. The specialization has to be visible before MixedRecord's field table uses the type, and
// it cannot sit in the unnamed namespace because it belongs to a template of Save.
template <> struct Save::SaveCodec<Request> {
    static constexpr int Width = 2;
    static void Encode(const Request& r, int* out) {
        out[0] = static_cast<int>(r.kind);
        out[1] = r.needed;
    }
    static void Decode(const int* in, Request& r) {
        r.kind = static_cast<Kind>(in[0]);
        r.needed = in[1];
    }
};

namespace {

// A record with every kind of entry a field table can hold.
class MixedRecord : public Save::SaveData {
public:
    int coins = 5;
    std::vector<Kind> carried;
    std::vector<Request> requests;
    engine::Vector3 spot{1.0f, 2.0f, 3.0f};
    std::string label = "start";
    std::vector<std::string> notes = {"kept in memory"}; // not saved
    std::vector<engine::GameObject*> objects;            // not saved, not storable
    // One value serves all records, yet it is stored under the object's name like any other field,
    // here as DepotsharedLevel.
    static inline int sharedLevel = 2;                   // class-wide, saved
    static inline engine::Event<int> OnChanged;          // class-wide, not saved

    float speed() const { return _speed; }
    void SetSpeed(float speed) { _speed = speed; }

    std::span<const RecordField> Fields() const override {
        // The table must be static: the returned span only points at it, and a plain local array
        // would be gone once the call returned.
        static constexpr RecordField fields[] = {
            RecordField::Of<&MixedRecord::coins>("coins"),
            RecordField::Of<&MixedRecord::carried>("carried"),
            RecordField::Of<&MixedRecord::requests>("requests"),
            RecordField::Of<&MixedRecord::spot>("spot"),
            RecordField::Of<&MixedRecord::label>("label"),
            RecordField::Of<&MixedRecord::notes>("notes", Save::NotSaved{}),
            RecordField::Of<&MixedRecord::objects>("objects", Save::NotSaved{}),
            RecordField::Of<&MixedRecord::sharedLevel>("sharedLevel"),
            RecordField::Of<&MixedRecord::OnChanged>("OnChanged", Save::NotSaved{}),
            RecordField::Accessor<&MixedRecord::speed, &MixedRecord::SetSpeed>("speed"),
        };
        return fields;
    }

private:
    float _speed = 1.5f; // reached only through the accessor entry
};

class SaveManagerTest : public persistence_test::StorageFixture {
protected:
    void SetUp() override {
        StorageFixture::SetUp();
        engine::Log::Clear();
        // The level is static and survives the world, so a value left by an earlier test would
        // otherwise become this test's starting value.
        MixedRecord::sharedLevel = 2;
        StartRun();
    }
    void TearDown() override {
        // The world goes first, so that the manager and records are gone before the storage they
        // use is taken down.
        host.reset();
        StorageFixture::TearDown();
    }

    // A new world with its save manager, as the main scene creates them.
    void StartRun() {
        // Assigning alone would build the new host while the old one still existed; resetting
        // first keeps two worlds, and two managers, from overlapping. Record pointers from the
        // previous run are invalid afterwards.
        host.reset();
        host = std::make_unique<engine::HeadlessHost>();
        engine::GameObject::Create("SaveManager")->AddComponent<SaveManager>();
    }

    // A record created the way a scene creates it: fields set before it wakes.
    template <class T>
    T* CreateRecord(const std::string& objectName, std::function<void(T&)> configure = {}) {
        T* record = nullptr;
        // The record is configured inside the callback because waking, and with it loading,
        // follows the callback. Configured content is thus what a first load stores and what a
        // later load replaces.
        engine::Instantiate([&](engine::Transform* parent) {
            engine::GameObject* go = engine::GameObject::Create(objectName, parent);
            record = go->AddComponent<T>();
            if (configure) configure(*record);
            return go;
        });
        return record;
    }

    std::unique_ptr<engine::HeadlessHost> host;
};

} // namespace

TEST_F(SaveManagerTest, FirstLoadKeepsTheFieldsAndWritesEveryKey) {
    auto* chest = CreateRecord<Game::GiftBoxSave>("Chest");
    EXPECT_TRUE(chest->unlockList.empty());
    EXPECT_EQ(chest->currentKeyCount, 0);
    // Loading alone has written both keys, without a call to Save. An empty list is stored too,
    // and keeps its type.
    EXPECT_EQ(saves().Keys(), (std::vector<std::string>{"ChestcurrentKeyCount", "ChestunlockList"}));
    EXPECT_EQ(saves().TypeOf("ChestunlockList"), engine::Database::ValueType::IntList);
    EXPECT_EQ(saves().GetOr("ChestcurrentKeyCount", -1), 0);
}

TEST_F(SaveManagerTest, ConfiguredContentOfTheFirstRunIsWhatTheNextRunLoads) {
    CreateRecord<Game::GiftBoxSave>("Chest", [](Game::GiftBoxSave& r) {
        r.unlockList = {4, 8};
        r.currentKeyCount = 1;
    });
    // No Save was called in the first run; the configured content was stored by the load itself,
    // and the second record is created without any configuration to show where its values come
    // from.
    Reopen();
    StartRun();
    auto* chest = CreateRecord<Game::GiftBoxSave>("Chest");
    EXPECT_EQ(chest->unlockList, (std::vector<int>{4, 8}));
    EXPECT_EQ(chest->currentKeyCount, 1);
}

TEST_F(SaveManagerTest, SavedChangesSurviveARestart) {
    auto* chest = CreateRecord<Game::GiftBoxSave>("Chest");
    chest->unlockList.push_back(3);
    chest->currentKeyCount = 2;
    chest->Save();
    Reopen();
    StartRun();
    // The scene's configured content is replaced by what was saved.
    auto* again = CreateRecord<Game::GiftBoxSave>("Chest", [](Game::GiftBoxSave& r) {
        r.unlockList = {9, 9};
    });
    // The stored list replaces the configured one and is not appended to it: {3}, not {9, 9, 3}.
    EXPECT_EQ(again->unlockList, (std::vector<int>{3}));
    EXPECT_EQ(again->currentKeyCount, 2);
}

TEST_F(SaveManagerTest, NothingIsSavedUnlessTheOwnerAsks) {
    auto* chest = CreateRecord<Game::GiftBoxSave>("Chest");
    chest->currentKeyCount = 3;
    engine::Object::Destroy(chest->gameObject());
    host->Step();
    // The 0 was written by the first load. The 3 existed only in memory, and destroying the record
    // did not store it.
    EXPECT_EQ(saves().GetOr("ChestcurrentKeyCount", -1), 0);
}

TEST_F(SaveManagerTest, OnlyTheSavedEntriesOfTheTableReachTheFile) {
    auto* record = CreateRecord<MixedRecord>("Depot");
    record->Save();
    // Seven of the table's ten entries are stored; the three marked NotSaved are not. The keys
    // come back sorted, not in table order.
    EXPECT_EQ(saves().Keys(),
              (std::vector<std::string>{"Depotcarried", "Depotcoins", "Depotlabel", "Depotrequests",
                                        "DepotsharedLevel", "Depotspeed", "Depotspot"}));
    EXPECT_EQ(record->notes, std::vector<std::string>{"kept in memory"});
}

TEST_F(SaveManagerTest, EveryStoredTypeRoundTrips) {
    auto* record = CreateRecord<MixedRecord>("Depot");
    record->coins = 40;
    record->carried = {Kind::Card, Kind::Figure, Kind::Card};
    record->requests = {{Kind::Card, 4}, {Kind::Figure, 1}};
    record->spot = {-1.5f, 0.0f, 8.25f};
    record->label = "built";
    record->SetSpeed(3.0f);
    MixedRecord::sharedLevel = 6;
    record->Save();

    // The static value would survive the restart in memory, so it is overwritten here; the 6
    // expected below can then come only from storage.
    MixedRecord::sharedLevel = 0;
    Reopen();
    StartRun();
    auto* loaded = CreateRecord<MixedRecord>("Depot");
    EXPECT_EQ(loaded->coins, 40);
    EXPECT_EQ(loaded->carried, (std::vector<Kind>{Kind::Card, Kind::Figure, Kind::Card}));
    ASSERT_EQ(loaded->requests.size(), 2u);
    EXPECT_EQ(loaded->requests[1].kind, Kind::Figure);
    EXPECT_EQ(loaded->requests[1].needed, 1);
    EXPECT_EQ(loaded->spot, (engine::Vector3{-1.5f, 0.0f, 8.25f}));
    EXPECT_EQ(loaded->label, "built");
    EXPECT_EQ(loaded->speed(), 3.0f);
    EXPECT_EQ(MixedRecord::sharedLevel, 6);
}

TEST_F(SaveManagerTest, AStoredValueOfAnotherShapeIsReplacedByTheFieldsValue) {
    // Each stored value is unusable in its own way: text for an integer, three integers where
    // requests take two each, and two floats where a vector needs three. They must be in place
    // before the records wake. The fields then keep their own values, and the stored ones are
    // overwritten.
    saves().Set("ChestcurrentKeyCount", "two");
    const int odd[] = {3, 4, 7}; // not a whole number of requests
    saves().Set("Depotrequests", std::span<const int>(odd));
    const float flat[] = {1.0f, 2.0f}; // not a vector
    saves().Set("Depotspot", std::span<const float>(flat));

    auto* chest = CreateRecord<Game::GiftBoxSave>("Chest");
    auto* depot = CreateRecord<MixedRecord>("Depot", [](MixedRecord& r) { r.requests = {{Kind::Raw, 2}}; });
    EXPECT_EQ(chest->currentKeyCount, 0);
    EXPECT_EQ(saves().GetOr("ChestcurrentKeyCount", -1), 0);
    ASSERT_EQ(depot->requests.size(), 1u);
    EXPECT_EQ(depot->requests[0].needed, 2);
    // The configured request was written back over the odd list: Raw is 0 and the needed count is
    // 2.
    EXPECT_EQ(saves().GetOr("Depotrequests", std::vector<int>{}), (std::vector<int>{0, 2}));
    EXPECT_EQ(depot->spot, (engine::Vector3{1.0f, 2.0f, 3.0f}));
    EXPECT_TRUE(engine::Log::Contains("ChestcurrentKeyCount", engine::Log::Level::Warning));
}

TEST_F(SaveManagerTest, RecordsWithTheSameObjectNameShareKeysOfTheSameFieldName) {
    auto* gifts = CreateRecord<Game::GiftBoxSave>("Shop");
    gifts->unlockList = {1, 2};
    gifts->Save();
    // The key holds no record type, so both classes use ShopunlockList and the second record loads
    // the first one's list. Object names must therefore differ wherever such fields are meant to
    // be separate.
    auto* skins = CreateRecord<Game::PlayerUnlockSave>("Shop");
    EXPECT_EQ(skins->unlockList, (std::vector<int>{1, 2}));
}

TEST_F(SaveManagerTest, ARecordCreatedBeforeTheManagerIsNotLoaded) {
    // SetUp has already created a world with a manager, so a fresh one without it is needed here.
    host.reset();
    host = std::make_unique<engine::HeadlessHost>();
    saves().Set("ChestcurrentKeyCount", 5);
    auto* early = CreateRecord<Game::GiftBoxSave>("Chest");
    engine::GameObject::Create("SaveManager")->AddComponent<SaveManager>();
    EXPECT_EQ(early->currentKeyCount, 0);
    // The early record was neither loaded nor written: its stored 5 was not read, and its list has
    // no key even after the manager arrives. The later record of the same name does get the 5.
    EXPECT_FALSE(saves().HasKey("ChestunlockList"));
    auto* late = CreateRecord<Game::GiftBoxSave>("Chest");
    EXPECT_EQ(late->currentKeyCount, 5);
}

TEST_F(SaveManagerTest, TearingTheWorldDownLeavesNoListener) {
    // Checked first, so that the null expected after the teardown shows a change.
    ASSERT_EQ(SaveManager::Instance != nullptr, true);
    host.reset();
    EXPECT_EQ(SaveManager::Instance, nullptr);
    EXPECT_EQ(Save::SaveData::OnCreated.ListenerCount(), 0);
    EXPECT_EQ(Save::SaveData::OnDestroyed.ListenerCount(), 0);
}

TEST_F(SaveManagerTest, SingleFieldsLoadOnlyWhatIsThere) {
    int target = 7;
    // Single fields use the key exactly as given, with no object name before it. A missing key
    // leaves the target at 7.
    SaveManager::LoadField("Missing", target);
    EXPECT_EQ(target, 7);
    SaveManager::SaveField("Present", 11);
    SaveManager::LoadField("Present", target);
    EXPECT_EQ(target, 11);
}

TEST(SerializedDictionaryTest, ListsPairUpToTheShorterAndLaterKeysOverwrite) {
    Game::SerializedDictionary<int, std::string> map;
    map.keyData = {3, 1, 2};
    map.valueData = {"c", "a"};
    // Pairs are made by position: 3 with "c" and 1 with "a". Key 2 has no partner and is dropped.
    map.OnAfterDeserialize();
    EXPECT_EQ(map.Count(), 2);
    EXPECT_EQ(*map.Find(1), "a");
    EXPECT_FALSE(map.ContainsKey(2));

    map.keyData = {5, 6, 5};
    map.valueData = {"first", "x", "second"};
    // Rebuilding starts from an empty map: two entries remain, not four with the earlier 3 and 1.
    // The second 5 overwrites the value of the first.
    map.OnAfterDeserialize();
    EXPECT_EQ(map.Count(), 2);
    EXPECT_EQ(*map.Find(5), "second");

    map[9] = "z";
    // Both lists are rewritten from the map, so the duplicate 5 disappears and the new 9 appears
    // at the same position in each.
    map.OnBeforeSerialize();
    EXPECT_EQ(map.keyData, (std::vector<int>{5, 6, 9}));
    EXPECT_EQ(map.valueData, (std::vector<std::string>{"second", "x", "z"}));
}
