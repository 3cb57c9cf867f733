/*
 * Builds one level in a headless world, describes it as text and works out camera poses along and
 * above its road. RunLevelPreview drives the sequence: the content is loaded and checked, a host
 * is made, Build assembles the level, one step runs, and the text from Summary is printed before a
 * window hook is called. Build needs a current world, so the host has to exist first.
 * LoadingHandler's queue is shared state: Build drains it, and it is cleared again before
 * RunLevelPreview returns from a build.
 */
#include "content/LevelPreview.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "common/CollectableController.h"
#include "content/ContentChecker.h"
#include "content/ContentLoader.h"
#include "content/LevelSystems.h"
#include "content/RoadObjectMarker.h"
#include "game/battle/FinishController.h"
#include "game/battle/MonstersManager.h"
#include "game/flow/LevelManager.h"
#include "game/flow/LoadingHandler.h"
#include "game/flow/RuntimeLevelCreator.h"
#include "game/flow/Stage.h"
#include "platform/core/Log.h"
#include "platform/host/HeadlessHost.h"
#include "platform/spline/SplineComputer.h"

namespace Game {

using engine::Quaternion;
using engine::Vector3;

namespace {

std::string Fixed(float v, int digits = 1) {
    std::ostringstream s;
    s.setf(std::ios::fixed);
    s.precision(digits);
    s << v;
    return s.str();
}

std::string At(Vector3 p) {
    std::ostringstream s;
    s.setf(std::ios::fixed);
    s.precision(1);
    s << '(' << p.x << ", " << p.y << ", " << p.z << ')';
    return s.str();
}

// Degrees from +Z towards +X, in the range -180 to 180: a forward of (0, 0, 1) gives 0 and (1, 0,
// 0) gives 90.
float Yaw(Vector3 forward) {
    return std::atan2(forward.x, forward.z) * engine::Mathf::Rad2Deg;
}

} // namespace

// Both early returns leave level null, and that is the field RunLevelPreview tests; data may
// already be set by then.
LevelPreview::Built LevelPreview::Build(std::shared_ptr<const GameContent> content, int levelId,
                                        std::string& error) {
    Built built;
    built.data = content ? content->FindLevel(levelId) : nullptr;
    if (!built.data) {
        error = "no level record with id " + std::to_string(levelId) + " in levels.json";
        return built;
    }
    // Create returns null without content or without a current world. A record was found above, so
    // content is present here and only the world can be the reason.
    built.systems = LevelSystems::Create(content);
    if (!built.systems) {
        error = "no world to build in";
        return built;
    }
    // Runs the queued loading steps to the end at once, with no frames in between, so what the new
    // systems queued is done before CreateLevel needs it.
    while (!LoadingHandler::IsEmpty())
        LoadingHandler::Execute();
    built.level = built.systems->runtimeLevelCreator->CreateLevel(*built.data);
    return built;
}

// Adds up the same segments FlyAlong walks, so distances from 0 to this value cover its whole
// path.
float LevelPreview::RoadLength(const LevelManager& level) {
    float length = 0.0f;
    for (const engine::SplineComputer* s : level.splineList)
        length += s->length();
    return length;
}

// Dereferences all three pointers of built, so call it only after Build gave a level. Stage lines
// and totals come from one walk over the level's direct children.
std::string LevelPreview::Summary(const Built& built) {
    const LevelData& l = *built.data;
    const MonstersManager& monsters = *built.systems->monstersManager;
    std::ostringstream s;
    s << "Level " << l.levelID << (l.isTutorial ? " (tutorial)" : "") << (l.isBossLevel ? " (boss)" : "")
      << (l.isDiamond ? " (diamond)" : "") << "\n";
    s << "  lanes " << l.finishLaneCount << ", start money " << l.startMoney << ", money x"
      << Fixed(l.moneyMultiplier, 2) << "\n";
    s << "  enemies:";
    for (FollowerType e : l.enemyMonsters)
        s << " " << FollowerController::TypeName(e) << " (" << monsters.GetPowerOfType(e) << ")";
    s << "\n";
    if (l.isBossLevel)
        s << "  boss " << FollowerController::TypeName(l.bossMonster) << ", power " << l.bossPower << "\n";

    int totalPiles = 0, totalMoney = 0, totalKeys = 0, totalObstacles = 0, cardStages = 0;
    int index = 0;
    for (engine::Transform* child : built.level->transform()->children()) {
        auto* stage = child->gameObject()->GetComponent<Stage>();
        // Children without a Stage, such as the finish, are passed over before index grows, so the
        // numbering stays consecutive.
        if (!stage) continue;
        ++index;
        int money = 0, keys = 0, obstacles = 0;
        for (const CollectableController* c : stage->collectables())
            money += c->amount;
        std::vector<RoadObjectMarker*> markers;
        for (engine::Transform* part : child->children()) {
            // Keys are looked for by their collectable component, because BuildStage gives them no
            // RoadObjectMarker.
            auto* c = part->gameObject()->GetComponent<CollectableController>();
            keys += c && c->isKey ? 1 : 0;
            if (auto* m = part->gameObject()->GetComponent<RoadObjectMarker>()) {
                obstacles += m->data.kind == StageObject::Kind::Obstacle ? 1 : 0;
                markers.push_back(m);
            }
        }
        auto* spline = stage->spline();
        s << "  " << (index < 10 ? " " : "") << index << ". " << stage->ID << " "
          << child->gameObject()->name() << ": " << Fixed(spline ? spline->length() : 0.0f) << " m, "
          << stage->collectables().size() << " piles (" << money << ")";
        if (keys) s << ", " << keys << (keys > 1 ? " keys" : " key");
        if (obstacles) s << ", " << obstacles << " obstacle" << (obstacles > 1 ? "s" : "");
        if (stage->isTurn) s << ", turn";
        // Obstacles are already counted and card slots show up in the cards text, so just the
        // remaining kinds are named, once per object.
        for (const RoadObjectMarker* m : markers)
            if (m->data.kind != StageObject::Kind::Obstacle && m->data.kind != StageObject::Kind::CardSlot)
                s << ", " << StageObject::KindName(m->data.kind);
        if (stage->isCardStage) {
            ++cardStages;
            // Gives the type name, then cost and power when the catalogue has the type: cost 25
            // and power 10 read "25$/10". An unknown type is left with its name alone.
            auto card = [&](FollowerType t, bool rewarded) {
                std::ostringstream text;
                text << FollowerController::TypeName(t);
                const FollowerCreationData* f = monsters.GetFollowerCreationDataOfType(t, false, false);
                if (f) text << ' ' << f->cost << "$/" << f->power;
                if (f && rewarded) text << " (video)";
                return text.str();
            };
            const CardStageData& c = stage->cardStageData;
            s << ", cards " << card(c.leftMonster, c.isLeftRewarded) << " | "
              << card(c.rightMonster, c.isRightRewarded);
        }
        s << "\n";
        totalPiles += static_cast<int>(stage->collectables().size());
        totalMoney += money;
        totalKeys += keys;
        totalObstacles += obstacles;
    }
    s << "  road " << Fixed(RoadLength(*built.level)) << " m in " << index << " stages and the finish; "
      << totalPiles << " piles worth " << totalMoney << ", " << totalKeys << " key(s), " << totalObstacles
      << " obstacle(s), " << cardStages << " card stages\n";
    if (built.level->finishController) {
        engine::Transform* f = built.level->finishController->transform();
        s << "  finish at " << At(f->position()) << ", facing " << Fixed(Yaw(f->forward())) << " degrees\n";
    }
    return s.str();
}

// Uses up the distance segment by segment. With segments of 20 m and 15 m, a distance of 28 skips
// the first and looks at 8 m into the second. Negative distances start at 0, and a level without
// splines gives a default pose.
LevelPreview::Pose LevelPreview::FlyAlong(const LevelManager& level, float distance) {
    Pose pose;
    float left = std::max(distance, 0.0f);
    for (size_t i = 0; i < level.splineList.size(); ++i) {
        const engine::SplineComputer* s = level.splineList[i];
        float length = s->length();
        // The last segment is not skipped, so a distance beyond the road ends up there and is cut
        // to its length below.
        if (left > length && i + 1 < level.splineList.size()) {
            left -= length;
            continue;
        }
        engine::SplineSample at = s->Evaluate(s->DistanceToPercent(std::min(left, length)));
        // The camera sits 7 m behind and 5 m above the point and aims 8 m ahead of it. On level
        // road that is 5 m down over 15 m, a tilt of about 18 degrees.
        pose.position = at.position - at.forward * 7.0f + Vector3::up() * 5.0f;
        Vector3 target = at.position + at.forward * 8.0f;
        pose.rotation = Quaternion::LookRotation(target - pose.position);
        return pose;
    }
    return pose;
}

LevelPreview::Pose LevelPreview::Overview(const LevelManager& level, float fieldOfView, float aspect) {
    // The box starts inside out, so the first sample sets both corners. If no spline adds one,
    // lo.x stays above hi.x and the check below returns the default pose.
    Vector3 lo(1e9f, 1e9f, 1e9f), hi(-1e9f, -1e9f, -1e9f);
    for (const engine::SplineComputer* s : level.splineList)
        for (int i = 0; i <= 16; ++i) {
            Vector3 p = s->EvaluatePosition(i / 16.0);
            lo = Vector3::Min(lo, p);
            hi = Vector3::Max(hi, p);
        }
    Pose pose;
    if (lo.x > hi.x) return pose;
    Vector3 center = (lo + hi) * 0.5f;
    // Straight down, the road's depth along the screen's height.
    float halfHeight = (hi.z - lo.z) * 0.5f + 8.0f;
    // The samples follow the road's centre line, so the 8 m margin leaves room for the road's own
    // width.
    float halfWidth = (hi.x - lo.x) * 0.5f + 8.0f;
    float tanHalf = std::tan(fieldOfView * 0.5f * engine::Mathf::Deg2Rad);
    // Takes the greater of the heights needed for depth and for width. Half extents of 108 and 18
    // with a 60 degree view and aspect 1.78 need about 187 and 17.5, so 187 is used. The floor on
    // aspect avoids dividing by zero.
    float height = std::max(halfHeight / tanHalf, halfWidth / (tanHalf * std::max(aspect, 0.01f)));
    pose.position = center + Vector3::up() * height;
    // Forward serves as the up direction, since the usual up is parallel to a straight-down view
    // and could not fix the roll. World +Z points up the screen.
    pose.rotation = Quaternion::LookRotation(Vector3::down(), Vector3::forward());
    return pose;
}

int RunLevelPreview(int levelId, const LevelPreviewOptions& options) {
    std::FILE* out = options.out ? options.out : stdout;
    auto content = std::make_shared<GameContent>();
    ContentDiagnostics problems;
    std::string dir = options.assetsDir.empty() ? ContentLoader::DefaultAssetsDir() : options.assetsDir;
    if (!ContentChecker::LoadAndCheck(dir, *content, problems)) {
        std::fprintf(out, "The content in %s has %d problem(s):\n%s", dir.c_str(), problems.count(),
                     problems.Report().c_str());
        return 2;
    }
    engine::HeadlessHost::Options hostOptions;
    hostOptions.seed = options.seed;
    // LevelSystems::Create takes the current world, so the host comes before Build. The content is
    // declared earlier and therefore outlives the host.
    engine::HeadlessHost host(hostOptions);
    // Counted before the build, so the comparison after the step sees just the errors logged in
    // between.
    const size_t errorsBefore = static_cast<size_t>(engine::Log::Count(engine::Log::Level::Error));
    std::string error;
    LevelPreview::Built built = LevelPreview::Build(content, levelId, error);
    if (!built.level) {
        std::fprintf(out, "preview: %s\n", error.c_str());
        LoadingHandler::Clear();
        return 1;
    }
    host.Step();
    std::fputs(LevelPreview::Summary(built).c_str(), out);
    int code = static_cast<size_t>(engine::Log::Count(engine::Log::Level::Error)) > errorsBefore ? 1 : 0;
    if (options.present) {
        // The larger code wins, so a hook returning 0 cannot hide a build that logged errors.
        code = std::max(code, options.present(host.world(), *built.level, options));
    } else if (!options.screenshotPath.empty()) {
        std::fprintf(out, "preview: this build has no window, so no screenshot was written to %s\n",
                     options.screenshotPath.c_str());
        code = 3;
    }
    // Drops steps left in the shared queue before the host and its objects go away on return.
    LoadingHandler::Clear();
    return code;
}

} // namespace Game
