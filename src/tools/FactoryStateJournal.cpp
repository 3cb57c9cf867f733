/*
 * Writes the factory's tracked values to a file as JSON lines and compares them with the journal
 * of an earlier run. The constructor takes a snapshot of the stores and then subscribes to the
 * prefs and save events, so later lines record changes to that snapshot. Frame waits for the
 * factory controller, reads the live objects once and, given an earlier journal, hands both states
 * to Compare. KeysOf decides what is read from the stores and which writes are journaled, and Live
 * builds the same key strings so that the states can be matched.
 */
#include "tools/FactoryStateJournal.h"

#include <fstream>
#include <nlohmann/json.hpp>

#include "game/arcade/ArcadeIdleController.h"
#include "game/arcade/ArcadeIdleCurrency.h"
#include "game/arcade/ArcadePlayerCarrier.h"
#include "game/arcade/CollectPoint.h"
#include "game/arcade/CollectableStackPoint.h"
#include "game/arcade/MergeCardProducer.h"
#include "game/arcade/PlayerCarrySave.h"
#include "game/arcade/ProducerBase.h"
#include "game/arcade/SellArea.h"
#include "game/arcade/sites/BuildableArea.h"
#include "game/arcade/sites/BuildableAreaSave.h"
#include "game/flow/GameManager.h"
#include "persistence/PlayerPrefKeys.h"
#include "persistence/Prefs.h"
#include "persistence/SaveData.h"
#include "persistence/SaveFile.h"
#include "platform/core/GameObject.h"

namespace Game {

using Json = nlohmann::json;

namespace {

// Must equal a carry record's name plus the suffix added in the save handler: only a record named
// "Carrier" gives this key, and other carry records fail Tracked.
constexpr const char* kCarryKey = "Carrier_collectables";
// Frames after the factory scene was built before the restored state is taken: its
// components have started (restoring what was stored), and nothing has had time to move.
constexpr int kSettleFrames = 1;

// Flattens a bill into kind and amount pairs in bill order, so kind 2 needing 30 and kind 5
// needing 10 give [2, 30, 5, 10]. Order matters, since Compare tests whole lists for equality.
std::vector<int> Flat(const std::vector<RequestedItem>& items) {
    std::vector<int> v;
    for (const RequestedItem& r : items) {
        v.push_back(static_cast<int>(r.collectableType));
        v.push_back(r.needed);
    }
    return v;
}

// The prefs keys of each machine (by name) that a restart restores, and the record keys.
struct Keys {
    std::vector<std::string> prefs, lists;
};
// Builds each key as a layout name plus a fixed suffix. A new kind of value added here also has to
// be added in Live, with the same key, to be compared after a restore.
Keys KeysOf(const FactoryLayout& f) {
    Keys k;
    k.prefs.push_back(std::string(PlayerPrefKeys::ArcadeMoney));
    for (const FactoryMachine& m : f.machines) {
        if (m.kind == FactoryMachine::Kind::Golden) continue; // nothing at the golden machine is kept
        k.prefs.push_back(m.name + std::string(PlayerPrefKeys::Sample));
        if (m.kind == FactoryMachine::Kind::Merge)
            k.prefs.push_back(m.name + std::string(PlayerPrefKeys::Model));
        else
            k.prefs.push_back(m.name + std::string(PlayerPrefKeys::ItemCount));
    }
    k.lists.push_back(kCarryKey);
    for (const FactorySite& s : f.sites.areas)
        k.lists.push_back(s.name + "requestedItems");
    for (const FactorySeller& s : f.sellers)
        k.lists.push_back(s.name + "PricesrequestedItems");
    return k;
}

// Starting from an explicit object keeps an empty state as {}; a default Json would be dumped as
// null.
Json ToJson(const FactoryStateJournal::State& s) {
    Json j = Json::object();
    for (const auto& [k, v] : s)
        j[k] = v;
    return j;
}

ArcadeIdleController* Factory() {
    GameManager* gm = GameManager::Instance;
    return gm ? dynamic_cast<ArcadeIdleController*>(gm->arcadeIdleController) : nullptr;
}

} // namespace

// Keeps a reference to the layout, not a copy, so the layout has to outlive the journal. If the
// file can't be opened, the constructor stops before subscribing and Frame does nothing.
FactoryStateJournal::FactoryStateJournal(std::string path, std::string previous, const FactoryLayout& layout)
    : _path(std::move(path)), _previous(std::move(previous)), _layout(layout) {
    _file = std::fopen(_path.c_str(), "w");
    if (!_file) return;
    // Read before either subscription, as the next run's Compare uses this state for keys that
    // were never written.
    _storedAtStart = Stored();
    Line(Json{{"event", "stored"}, {"state", ToJson(_storedAtStart)}}.dump());
    // Each write is journaled before it reaches the store.
    _prefsToken = Prefs::OnSettingInt.Subscribe([this](std::string_view key, int value) {
        std::string k(key);
        // The single int is wrapped in a list so that prefs and records share one value format,
        // which Compare reads back as a list of ints.
        if (Tracked(k)) Line(Json{{"event", "write"}, {"key", k}, {"value", std::vector<int>{value}}}.dump());
    });
    _saveToken = Save::SaveData::OnSaving.Subscribe([this](Save::SaveData& record) {
        std::vector<int> value;
        std::string key;
        // The record's type chooses the suffix, which must match the one used in KeysOf; records
        // of other types are ignored.
        if (auto* carry = dynamic_cast<PlayerCarrySave*>(&record)) {
            key = record.name() + "_collectables";
            for (auto kind : carry->_collectables)
                value.push_back(static_cast<int>(kind));
        } else if (auto* bill = dynamic_cast<BuildableAreaSave*>(&record)) {
            key = record.name() + "requestedItems";
            value = Flat(bill->requestedItems);
        } else {
            return;
        }
        if (Tracked(key)) Line(Json{{"event", "write"}, {"key", key}, {"value", value}}.dump());
    });
}

FactoryStateJournal::~FactoryStateJournal() {
    Prefs::OnSettingInt.Unsubscribe(_prefsToken);
    Save::SaveData::OnSaving.Unsubscribe(_saveToken);
    if (_file) std::fclose(_file);
}

void FactoryStateJournal::Line(const std::string& json) {
    if (!_file) return;
    std::fputs(json.c_str(), _file);
    std::fputc('\n', _file);
    std::fflush(_file); // in the kernel before the store is written
}

bool FactoryStateJournal::Tracked(const std::string& key) const {
    Keys k = KeysOf(_layout);
    for (const std::string& p : k.prefs)
        if (p == key) return true;
    for (const std::string& l : k.lists)
        if (l == key) return true;
    return false;
}

FactoryStateJournal::State FactoryStateJournal::Stored() const {
    State s;
    Keys k = KeysOf(_layout);
    // Keys the store lacks are left out instead of being entered as 0, which lets Compare tell a
    // missing value from a zero.
    for (const std::string& key : k.prefs)
        if (Prefs::HasKey(key)) s[key] = {Prefs::GetInt(key)};
    for (const std::string& key : k.lists) {
        std::vector<int> v;
        if (Save::SaveFile::Store().Get(key, v)) s[key] = v;
    }
    return s;
}

// Reads the running objects instead of the stores, finding sites, sellers and machines under the
// controller by their layout names. Whatever can't be found gets no key, so Compare's live pass
// skips it. Without a controller or player the state is empty.
FactoryStateJournal::State FactoryStateJournal::Live(const FactoryLayout& f) {
    State s;
    ArcadeIdleController* a = Factory();
    if (!a || !a->player) return s;
    engine::Transform* root = a->transform();
    s[std::string(PlayerPrefKeys::ArcadeMoney)] = {ArcadeIdleCurrency::currencyAmount};
    if (auto* carrier = a->player->GetComponentInChildren<ArcadePlayerCarrier>())
        if (carrier->playerCarrySave) {
            std::vector<int> kinds;
            for (auto kind : carrier->playerCarrySave->Kinds())
                kinds.push_back(static_cast<int>(kind));
            s[kCarryKey] = kinds;
        }
    for (const FactorySite& site : f.sites.areas)
        if (engine::Transform* t = root->Find(site.name))
            if (auto* area = t->GetComponent<BuildableArea>())
                s[site.name + "requestedItems"] = Flat(area->requestedItems());
    for (const FactorySeller& seller : f.sellers)
        if (engine::Transform* t = root->Find(seller.name))
            if (auto* area = t->GetComponent<SellArea>(); area && area->buildableAreaSave)
                s[seller.name + "PricesrequestedItems"] = Flat(area->buildableAreaSave->requestedItems);
    for (const FactoryMachine& m : f.machines) {
        if (m.kind == FactoryMachine::Kind::Golden) continue;
        engine::Transform* t = root->Find(m.name);
        auto* p = t ? t->GetComponent<ProducerBase>() : nullptr;
        if (!p) continue;
        // Samples on their way into the machine still count as the input's.
        int input = (p->collectableStackPoint ? p->collectableStackPoint->CollectableCount() : 0);
        if (auto* merge = dynamic_cast<MergeCardProducer*>(p)) {
            // A merge started at the restore has taken one card and one figure.
            const int merging = merge->isProducing() ? 1 : 0;
            const int figures =
                merge->collectableStackPointModel ? merge->collectableStackPointModel->CollectableCount() : 0;
            // With 3 cards and 2 figures left on the stacks during a merge, these give 4 and 3.
            s[m.name + std::string(PlayerPrefKeys::Sample)] = {input + merging};
            s[m.name + std::string(PlayerPrefKeys::Model)] = {figures + merging};
        } else {
            s[m.name + std::string(PlayerPrefKeys::Sample)] = {input + p->consumedInFlight()};
            s[m.name + std::string(PlayerPrefKeys::ItemCount)] = {
                p->productStackPoint ? p->productStackPoint->CollectableCount() : 0};
        }
    }
    return s;
}

void FactoryStateJournal::Frame() {
    if (!_file || _restoredWritten) return;
    if (!Factory()) return;
    // Counts only calls that find a factory controller. With kSettleFrames at 1, the first such
    // call sees 0 < 1 and returns; the second sees 1 < 1 fail and goes on.
    if (_activeFrames++ < kSettleFrames) return;
    _restoredWritten = true;
    State live = Live(_layout);
    Line(Json{{"event", "restored"}, {"state", ToJson(live)}}.dump());
    if (_previous.empty()) return;
    Check c = Compare(_previous, _storedAtStart, live);
    Line(Json{
        {"event", "check"}, {"checked", c.checked}, {"differences", c.differences}, {"details", c.details}}
             .dump());
    std::printf("restore-check: %d values checked, %d differences\n", c.checked, c.differences);
    for (const std::string& d : c.details)
        std::printf("restore-check: %s\n", d.c_str());
    std::fflush(stdout);
}

// Rebuilds the earlier run from its journal, then makes three passes: written keys, unwritten keys
// and live values. Each comparison counts once in checked, and each mismatch adds one to
// differences and one line to details.
FactoryStateJournal::Check FactoryStateJournal::Compare(const std::string& previousJournal,
                                                        const State& storedAtStart, const State& live) {
    Check c;
    auto text = [](const std::vector<int>& v) { return Json(v).dump(); };
    // The run before: what it found at its start, and each key's writes in order.
    State before;
    std::map<std::string, std::vector<std::vector<int>>> writes;
    std::string lastKey;
    std::ifstream in(previousJournal);
    std::string line;
    while (std::getline(in, line)) {
        // Passing false turns off parse exceptions, so a broken line comes back as a discarded
        // value and the loop goes on.
        Json j = Json::parse(line, nullptr, false);
        if (j.is_discarded() || !j.is_object()) continue; // a line cut short by the kill
        const std::string event = j.value("event", "");
        if (event == "stored" && j.contains("state"))
            for (const auto& [k, v] : j["state"].items())
                before[k] = v.get<std::vector<int>>();
        if (event == "write") {
            // After the loop this names the key of the final write line, the only key allowed to
            // lag behind its journal.
            lastKey = j.value("key", "");
            writes[lastKey].push_back(j["value"].get<std::vector<int>>());
        }
    }
    // 1. The store holds each key's last journaled write (the very last write of the run
    //    may have been cut off before it was committed: then the one before it).
    for (const auto& [key, list] : writes) {
        auto it = storedAtStart.find(key);
        if (it == storedAtStart.end()) {
            ++c.checked;
            ++c.differences;
            c.details.push_back(key + ": written " + text(list.back()) + " but missing from the store");
            continue;
        }
        ++c.checked;
        bool ok = it->second == list.back();
        // If the final write is K = [6] after an earlier K = [5], a store holding [5] passes. If
        // [6] was K's only write, the store must still hold the value from the "stored" line. For
        // a key other than the last, [5] counts as a difference, because another write was
        // journaled after it.
        if (!ok && key == lastKey) {
            const std::vector<int>* prior = list.size() > 1 ? &list[list.size() - 2] : nullptr;
            auto b = before.find(key);
            ok = prior ? it->second == *prior : (b != before.end() && it->second == b->second);
        }
        if (!ok) {
            ++c.differences;
            c.details.push_back(key + ": stored " + text(it->second) + ", last written " + text(list.back()));
        }
    }
    // Keys not written in the run before keep the value it found at its start.
    for (const auto& [key, value] : before)
        if (!writes.count(key)) {
            auto it = storedAtStart.find(key);
            ++c.checked;
            if (it == storedAtStart.end() || it->second != value) {
                ++c.differences;
                c.details.push_back(key + ": changed without a write");
            }
        }
    // 2. The restored factory holds what is stored.
    for (const auto& [key, value] : live) {
        auto it = storedAtStart.find(key);
        if (it == storedAtStart.end()) continue; // a first run: nothing stored yet
        ++c.checked;
        if (it->second != value) {
            ++c.differences;
            c.details.push_back(key + ": restored " + text(value) + ", stored " + text(it->second));
        }
    }
    return c;
}

} // namespace Game
