/*
 * Turns a level record into a tree of joined stage objects. Awake fills the id table; CreateLevel
 * then walks the stage list, finds each template and passes it to InstantiateRoad, which joins it
 * to the previous piece through _lastSpline and deals out card records by _cardStageIndex.
 * PlaceFinish reads the last child, so it follows the stages, and the splines are collected after
 * that so the finish road is included. An unknown id or absent template is logged and that piece
 * left out, while the build goes on.
 */
#include "game/flow/RuntimeLevelCreator.h"

#include <nlohmann/json.hpp>

#include "game/battle/FinishController.h"
#include "game/flow/LevelManager.h"
#include "game/flow/Stage.h"
#include "platform/core/Log.h"
#include "platform/spline/SplineComputer.h"

namespace Game {

using engine::GameObject;
using engine::Log;
using engine::Transform;
using engine::Vector3;

namespace {

// The result is a view into the caller's text and must not outlive it; blank input gives an empty
// view.
std::string_view Trim(std::string_view s) {
    constexpr std::string_view kSpace = " \t\r\n";
    size_t b = s.find_first_not_of(kSpace);
    if (b == std::string_view::npos) return {};
    size_t e = s.find_last_not_of(kSpace);
    return s.substr(b, e - b + 1);
}

// Turns t about the world up axis through its own position so that `from` points along `to`.
void TurnTowards(Transform* t, Vector3 from, Vector3 to) {
    // A zero vector has no direction, so the object keeps its pose.
    if (from.sqrMagnitude() <= 0.0f || to.sqrMagnitude() <= 0.0f) return;
    float angle = Vector3::SignedAngle(from, to, Vector3::up());
    if (angle != 0.0f) t->RotateAround(t->position(), Vector3::up(), angle);
}

} // namespace

// Parsing runs with exceptions off, so malformed text arrives as a discarded value. Entries read
// before a bad one stay in out, so use out only when this returns true. A third entry without an
// id gives "stageInfos[2].id: missing or not a string".
bool GameInfo::Parse(std::string_view json, GameInfo& out, std::string& error) {
    out.stageInfos.clear();
    nlohmann::json doc = nlohmann::json::parse(json, nullptr, false);
    if (doc.is_discarded()) return error = "not valid JSON", false;
    if (!doc.is_object()) return error = "the table is not a JSON object", false;
    auto infos = doc.find("stageInfos");
    if (infos == doc.end() || !infos->is_array()) return error = "stageInfos: missing or not an array", false;
    for (size_t i = 0; i < infos->size(); ++i) {
        const nlohmann::json& e = (*infos)[i];
        std::string at = "stageInfos[" + std::to_string(i) + "]";
        if (!e.is_object()) return error = at + ": not an object", false;
        auto id = e.find("id");
        auto name = e.find("name");
        if (id == e.end() || !id->is_string()) return error = at + ".id: missing or not a string", false;
        if (name == e.end() || !name->is_string())
            return error = at + ".name: missing or not a string", false;
        out.stageInfos.push_back({id->get<std::string>(), name->get<std::string>()});
    }
    return true;
}

void RuntimeLevelCreator::Awake() {
    BuildStageTable();
}

// The table is cleared first, so after a failed load it is empty and later lookups report their
// ids as unknown.
void RuntimeLevelCreator::BuildStageTable() {
    _stageIdTable.Clear();
    const std::string* text = resources ? resources->LoadText("StagesInfo") : nullptr;
    if (!text) {
        Log::Error("StagesInfo: stage table not found");
        return;
    }
    GameInfo info;
    std::string error;
    if (!GameInfo::Parse(*text, info, error)) {
        Log::Error("StagesInfo: " + error);
        return;
    }
    for (const StageInfo& s : info.stageInfos) {
        // The first entry of a repeated id wins.
        if (_stageIdTable.ContainsKey(s.id)) {
            Log::Error("Duplicated stage id: " + s.id);
            continue;
        }
        _stageIdTable[s.id] = s.name;
    }
}

// Without an underscore, find gives npos and substr keeps the whole entry. " CDS_3" gives "CDS",
// and "TT2" stays "TT2".
std::string_view RuntimeLevelCreator::StageIdOf(std::string_view entry) {
    entry = Trim(entry);
    return entry.substr(0, entry.find('_'));
}

// The codes match anywhere in the id, so a longer id that contains "CDS" counts as a card stage
// too.
bool RuntimeLevelCreator::IsCardStage(std::string_view id) {
    return id.find(CardStage) != std::string_view::npos || id.find(Tutorial2) != std::string_view::npos ||
           id.find(Tutorial3) != std::string_view::npos || id.find(Tutorial4) != std::string_view::npos;
}

const engine::Prefab* RuntimeLevelCreator::FindPart(std::string_view stageID) const {
    const std::string* name = _stageIdTable.Find(std::string(stageID));
    if (!name) {
        Log::Error(Log::Str("Unknown stage id: ", stageID));
        return nullptr;
    }
    std::string path = std::string(StagesPath) + *name;
    const engine::Prefab* part = resources ? resources->LoadTemplate(path) : nullptr;
    // A template can be found and still be empty; both cases end here, so callers may invoke a
    // non-null result directly.
    if (!part || !*part) {
        Log::Error("Stage template not found: " + path);
        return nullptr;
    }
    return part;
}

// The address of levelData is kept here and handed to the finish controller, so the record must
// outlive the built level.
LevelManager* RuntimeLevelCreator::CreateLevel(const LevelData& levelData) {
    // Per-level state is reset first; a leftover spline would join the first stage to the end of
    // the previous level.
    _lastSpline = nullptr;
    _currentLevelData = &levelData;
    _cardStageIndex = 0;

    GameObject* levelObject = sampleLevel ? engine::Instantiate(sampleLevel) : nullptr;
    if (!levelObject) levelObject = GameObject::Create("Level");
    LevelManager* level = levelObject->GetComponent<LevelManager>();
    if (!level) level = levelObject->AddComponent<LevelManager>();
    levelObject->SetName(Log::Str("Level ", levelData.levelID));
    // Set before the stages and finish are built, because PlaceFinish stores the finish controller
    // through it.
    levelController = level;

    std::string_view rest = Trim(levelData.stageIDs);
    // The last piece has no comma, so it is handled before the loop ends. "CDS_1, TT2" yields
    // "CDS" and then "TT2"; an empty list still makes one pass, with an empty id.
    while (true) {
        size_t comma = rest.find(',');
        std::string_view id = StageIdOf(rest.substr(0, comma));
        if (const engine::Prefab* part = FindPart(id))
            InstantiateRoad(*part, levelObject->transform(), IsCardStage(id), id);
        if (comma == std::string_view::npos) break;
        rest = rest.substr(comma + 1);
    }

    PlaceFinish(levelObject->transform());
    levelObject->transform()->SetParent(transform(), true);
    level->CreateLevel();
    return level;
}

void RuntimeLevelCreator::InstantiateRoad(const engine::Prefab& stageTemplate, Transform* parent,
                                          bool isCardStage, std::string_view stageID) {
    // Built in the template's pose; the stage borrows its piles and road mesh as it wakes.
    engine::World& w = world();
    w.MakeCurrent();
    // The batch leaves time to set the pools before the stage wakes, since Stage::Awake borrows
    // from them at once.
    w.BeginBatch();
    GameObject* go = stageTemplate(nullptr);
    Stage* stage = go ? go->GetComponent<Stage>() : nullptr;
    if (stage) {
        stage->collectablePool = collectablePool;
        stage->splineMeshPool = splineMeshPool;
    }
    w.EndBatch();
    if (!go) return;

    Transform* t = go->transform();
    // The piece's origin goes to the end of the previous road, or to world zero for the first
    // piece.
    t->SetPosition(_lastSpline ? _lastSpline->EvaluatePosition(1.0) : Vector3::zero());
    t->SetParent(parent, true);

    engine::SplineComputer* spline = go->GetComponent<engine::SplineComputer>();
    if (!spline) {
        Log::Error(Log::Str("Stage ", stageID, " has no road spline"));
    } else {
        if (_lastSpline) {
            // The piece turns about its own origin, so the joint stays in place while its starting
            // direction meets the previous road's end direction. If that road ends a quarter turn
            // to the right, this piece turns 90 degrees.
            TurnTowards(t, spline->Evaluate(0.0).forward, _lastSpline->Evaluate(1.0).forward);
            // The next piece and the finish read this spline's end, so it is rebuilt to match the
            // turned pose.
            spline->Rebuild();
        }
        // A piece without a spline leaves this unchanged, so the following piece joins the last
        // road that had one.
        _lastSpline = spline;
    }

    if (!isCardStage) return;
    const std::vector<CardStageData>& cards = _currentLevelData->cardStageData;
    // The index advances even when a record is absent, so later stages keep their numbers. With
    // two records, the third card stage arrives with index 2 and is logged as card stage 3.
    if (_cardStageIndex >= static_cast<int>(cards.size())) {
        Log::Error(Log::Str("Level ", _currentLevelData->levelID, " has no card stage data for card stage ",
                            _cardStageIndex + 1, " (", stageID, ")"));
        ++_cardStageIndex;
        return;
    }
    const CardStageData& data = cards[static_cast<size_t>(_cardStageIndex)];
    if (stage) {
        stage->isCardStage = true;
        stage->cardStageData = data;
    }
    if (auto* setup = go->GetComponent<Stage::CardStageSetup>())
        setup->InitializeCardStage(data.leftMonster, data.isLeftRewarded, data.rightMonster,
                                   data.isRightRewarded);
    ++_cardStageIndex;
}

void RuntimeLevelCreator::PlaceFinish(Transform* level) {
    // Read before the finish is instantiated under the level, as the finish would otherwise be the
    // last child itself. With no child or no spline, the finish goes to world zero, facing
    // forward.
    Transform* last = level->childCount() > 0 ? level->GetChild(level->childCount() - 1) : nullptr;
    engine::SplineComputer* spline =
        last ? last->gameObject()->GetComponent<engine::SplineComputer>() : nullptr;
    Vector3 position = spline ? spline->lastPointPosition() : Vector3::zero();
    Vector3 direction = spline ? spline->Evaluate(1.0).forward : Vector3::forward();

    GameObject* finish = finishTemplate ? engine::Instantiate(finishTemplate, level) : nullptr;
    if (!finish) {
        Log::Error("Level finish template missing");
        return;
    }
    levelController->finishController = finish->GetComponent<FinishController>();
    if (levelController->finishController) levelController->finishController->levelData = _currentLevelData;
    Transform* t = finish->transform();
    t->SetPosition(position);
    TurnTowards(t, t->forward(), direction);
    // The finish has just been moved and turned, so its own road is rebuilt in the final pose.
    if (auto* road = finish->GetComponent<engine::SplineComputer>()) road->Rebuild();
}

} // namespace Game
