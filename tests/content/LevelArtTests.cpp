// The levels' procedural art: cards on card stages, roadside scenery, the
// runner's stand-in and the monster-look conversion the cards use.
#include <gtest/gtest.h>

#include <tuple>

#include "game/battle/CardController.h"
#include "game/battle/CardStageController.h"

#include <cmath>
#include <string>

#include "content/ContentTestSupport.h"
#include "content/LevelPreview.h"
#include "content/LevelTemplates.h"
#include "game/runner/PlayerCollisionHandler.h"
#include "game/runner/PlayerController.h"
#include "game/battle/FollowerCreationData.h"
#include "game/flow/LevelManager.h"
#include "game/flow/Stage.h"
#include "platform/animation/Animator.h"
#include "platform/host/HeadlessHost.h"
#include "platform/physics/Collider.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/TextLabel.h"

using namespace Game;
using engine::CharacterLook;
using engine::Transform;

namespace {

// A linear search whose result points into the content itself, so it is good only while that
// content lives. Null means no follower has the type, which the card stage test reads as a side
// that must stay empty.
const FollowerCreationData* Record(const GameContent& c, FollowerType t) {
    for (const FollowerCreationData& f : c.monsters.followers)
        if (f.type == t) return &f;
    return nullptr;
}

// Passing true collects labels on inactive children as well, so a hidden label counts as present.
// The whole text has to match: "12" is not found in a label that reads "12 HP".
bool HasLabel(Transform* t, const std::string& text) {
    std::vector<engine::TextLabel*> labels;
    t->gameObject()->GetComponentsInChildren(labels, true);
    for (engine::TextLabel* l : labels)
        if (l->text() == text) return true;
    return false;
}

// Builds level 808 and holds each card stage against its own data: a side whose monster type has a
// record must have a card at its slot with the name and the power on it, and a side without a
// record must have no card.
TEST(LevelArt, CardStagesShowTheirMonstersOnTheSlots) {
    engine::HeadlessHost host;
    std::string error;
    LevelPreview::Built built = LevelPreview::Build(ContentTest::Shipped(), 808, error);
    ASSERT_NE(built.level, nullptr) << error;
    host.Run(2);
    int cardStages = 0;
    for (Transform* child : built.level->transform()->children()) {
        auto* stage = child->gameObject()->GetComponent<Stage>();
        auto* cards = child->gameObject()->GetComponent<CardStageController>();
        // Filtering comes before the controller is asserted, so ordinary children are skipped,
        // while a stage flagged as a card stage but lacking its controller fails.
        if (!stage || !stage->isCardStage) continue;
        ++cardStages;
        ASSERT_NE(cards, nullptr) << stage->ID;
        const CardStageData& d = stage->cardStageData;
        for (auto [card, type, slot] :
             {std::tuple{cards->leftCard(), d.leftMonster, cards->leftCardPosition},
              std::tuple{cards->rightCard(), d.rightMonster, cards->rightCardPosition}}) {
            const FollowerCreationData* f = Record(*ContentTest::Shipped(), type);
            if (!f) {
                EXPECT_EQ(card, nullptr) << stage->ID;
                continue;
            }
            ASSERT_NE(card, nullptr) << stage->ID;
            // Local positions are compared, so the card must have the same offset from its parent
            // as the slot has, wherever the stage lies along the road.
            EXPECT_EQ(card->transform()->localPosition(), slot->localPosition()) << f->name;
            EXPECT_TRUE(HasLabel(card->transform(), f->name)) << f->name;
            EXPECT_TRUE(HasLabel(card->transform(), std::to_string(f->power))) << f->name;
        }
    }
    // Without this the test would pass on a level that has no card stage, as the loop would check
    // nothing.
    EXPECT_GT(cardStages, 0);
}

// Works on the stage prefabs directly, without building a level. Templates that turn, bend or have
// no scenery are still loaded and instantiated, then skipped.
TEST(LevelArt, SceneryIsSharedStaysOffTheRoadAndHasNoColliders) {
    engine::HeadlessHost host;
    const GameContent& content = *ContentTest::Shipped();
    LevelTemplates templates(content);
    const float half = content.environment.roadMeshes.front().width * 0.5f;
    int checked = 0;
    for (const StageTemplate& t : content.stageTemplates) {
        bool straight = !t.isTurn;
        // A single point 0.0001 or more away from x = 0 rules the template out. The clearance
        // check further down takes |x| as the distance from the road's centre line, which holds
        // only for a road running straight along z.
        for (const engine::Vector3& p : t.splinePoints)
            straight = straight && std::abs(p.x) < 1e-4f;
        const engine::Prefab* prefab = templates.LoadTemplate("Stages/" + t.name);
        ASSERT_NE(prefab, nullptr);
        engine::GameObject* a = (*prefab)(nullptr);
        engine::GameObject* b = (*prefab)(nullptr);
        Transform* scenery = a->transform()->Find("Scenery");
        if (!straight || !scenery) continue;
        ++checked;
        auto* renderer = scenery->gameObject()->GetComponent<engine::MeshRenderer>();
        ASSERT_NE(renderer, nullptr);
        // This compares pointers: two instances of one prefab must refer to the same mesh, not to
        // equal copies.
        EXPECT_EQ(renderer->mesh,
                  b->transform()->Find("Scenery")->gameObject()->GetComponent<engine::MeshRenderer>()->mesh);
        EXPECT_EQ(scenery->gameObject()->GetComponentInChildren<engine::Collider>(), nullptr);
        float nearest = 1e9f;
        // Finds the vertex closest to the centre line on either side. On a road 6 wide, half is 3,
        // so a vertex at x = -3.2 gives 3.2 and fails the 3.3 limit, while 3.5 passes.
        for (const engine::Vector3& v : renderer->mesh->positions())
            nearest = std::min(nearest, std::abs(v.x));
        EXPECT_GT(nearest, half + 0.3f) << t.name;
    }
    EXPECT_GT(checked, 3);
}

TEST(LevelArt, TheRunnerIsAnAnimatedCharacterWithAContactTrigger) {
    engine::HeadlessHost host;
    LevelTemplates templates(*ContentTest::Shipped());
    engine::GameObject* runner = templates.runner()(nullptr);
    EXPECT_EQ(runner->name(), "PlayerController");
    auto* animator = runner->GetComponentInChildren<engine::Animator>();
    ASSERT_NE(animator, nullptr);
    EXPECT_NE(animator->transform()->Find("Body/Head"), nullptr);
    auto* trigger = runner->GetComponentInChildren<engine::Collider>();
    ASSERT_NE(trigger, nullptr);
    EXPECT_TRUE(trigger->isTrigger());
    EXPECT_NE(trigger->GetComponent<PlayerCollisionHandler>(), nullptr); // contacts reach the handler
    // The trigger must sit on the very transform that PlayerController holds as its player, not
    // merely somewhere under the runner.
    EXPECT_EQ(trigger->transform(), runner->GetComponent<PlayerController>()->player);
}

TEST(LevelArt, MonsterLooksBecomeCharacterLooks) {
    struct Case {
        MonsterLook::Body body;
        std::vector<std::string> features;
        CharacterLook::Body expectBody;
        int eyes;
        bool legs;
        CharacterLook::Mouth mouth;
        std::vector<CharacterLook::Accessory> accessories;
    };
    using A = CharacterLook::Accessory;
    // The Beast row shows how features spread out: eyes3 sets the eye count, fangs the mouth, and
    // horns, mane and tail become HornsSmall, Mohawk and Tail. Accessories are compared as
    // vectors, so their order counts too. Rows without an eyes entry expect two eyes, and the Bird
    // expects a Beak with no mouth feature listed.
    const Case cases[] = {
        {MonsterLook::Body::Blob,
         {"eyes1", "antenna"},
         CharacterLook::Body::Blob,
         1,
         false,
         CharacterLook::Mouth::Smile,
         {A::Antennae}},
        {MonsterLook::Body::Beast,
         {"eyes3", "fangs", "horns", "mane", "tail"},
         CharacterLook::Body::Pear,
         3,
         true,
         CharacterLook::Mouth::Fangs,
         {A::HornsSmall, A::Mohawk, A::Tail}},
        {MonsterLook::Body::Bird,
         {"wings", "crown"},
         CharacterLook::Body::Round,
         2,
         true,
         CharacterLook::Mouth::Beak,
         {A::Wings, A::Crown}},
        {MonsterLook::Body::Shell,
         {"shell"},
         CharacterLook::Body::Round,
         2,
         true,
         CharacterLook::Mouth::Smile,
         {A::Shell}},
    };
    for (const Case& c : cases) {
        MonsterLook m;
        m.body = c.body;
        m.features = c.features;
        m.primary = engine::Color(0.2f, 0.4f, 0.6f);
        m.size = 1.2f;
        CharacterLook look = m.ToCharacterLook();
        // Names the body in each failure message, since all rows share the same expectations.
        SCOPED_TRACE(std::string(MonsterLook::BodyName(c.body)));
        EXPECT_EQ(look.body, c.expectBody);
        EXPECT_EQ(look.eyes, c.eyes);
        EXPECT_EQ(look.legs, c.legs);
        EXPECT_EQ(look.mouth, c.mouth);
        EXPECT_EQ(look.accessories, c.accessories);
        EXPECT_FLOAT_EQ(look.height, 1.2f);
        EXPECT_EQ(look.primary, m.primary);
    }
}

} // namespace
