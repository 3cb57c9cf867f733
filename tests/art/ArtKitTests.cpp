// The procedural art kit, headless: character rigs the clips can pose, shared
// meshes, valid outward-facing geometry, cards and props standing on the ground.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "art/ArtKit.h"
#include "art/CardBuilder.h"
#include "art/CharacterBuilder.h"
#include "art/PropBuilder.h"
#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorController.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/host/HeadlessHost.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/TextLabel.h"

using namespace engine;
using L = CharacterLook;

namespace {

// Walks the tree with an explicit stack and includes the root itself. The order is not that of the
// children, so callers should only count or combine the results.
std::vector<MeshRenderer*> Renderers(GameObject* root) {
    std::vector<MeshRenderer*> out;
    std::vector<Transform*> stack{root->transform()};
    while (!stack.empty()) {
        Transform* t = stack.back();
        stack.pop_back();
        if (auto* r = t->gameObject()->GetComponent<MeshRenderer>()) out.push_back(r);
        for (Transform* c : t->children())
            stack.push_back(c);
    }
    return out;
}

// Joins the world boxes of the model's parts, leaving out the ground shadow, which would otherwise
// widen the box. A model with nothing else to draw gives a default Bounds.
Bounds WorldBounds(GameObject* root, const ArtKit& kit) {
    Bounds b;
    bool any = false;
    for (MeshRenderer* r : Renderers(root)) {
        if (r->sharedMaterial() == kit.shadowMaterial()) continue;
        // The first box replaces the default one; encapsulating into the default would pull its
        // own position into the result.
        if (!any)
            b = r->bounds();
        else
            b.Encapsulate(r->bounds());
        any = true;
    }
    return b;
}

// Six times the signed volume: positive when triangles wind clockwise seen from outside.
float SignedVolume(const Mesh& m) {
    const auto& p = m.positions();
    const auto& idx = m.indices();
    // Measuring from the mesh's centre keeps the terms small. For a closed mesh the choice of
    // point does not change the sum.
    Vector3 c = m.bounds().center;
    float v = 0.0f;
    for (size_t i = 0; i + 2 < idx.size(); i += 3) {
        Vector3 a = p[idx[i]] - c, b = p[idx[i + 1]] - c, d = p[idx[i + 2]] - c;
        // Each term is six times the signed volume of the tetrahedron between the centre and one
        // triangle. With a, b and d at (1,0,0), (0,1,0) and (0,0,1) it is 1, and that
        // tetrahedron's volume is 1/6. Swapping two corners flips the sign.
        v += Vector3::Dot(a, Vector3::Cross(b - a, d - a));
    }
    return v;
}

// Sample looks that between them cover different bodies, heads, eye counts and accessories. Tests
// pick some by index: 0 for the run clip, mesh sharing and dissolve, 2 for the card. New looks
// therefore belong at the end.
std::vector<CharacterLook> Looks() {
    std::vector<CharacterLook> looks;
    L round;
    round.accessories = {L::Accessory::HornsBig, L::Accessory::Tail};
    looks.push_back(round);
    L blob;
    // The sample without arms, and as a blob also without legs, so the joint test sees the
    // missing-limb case.
    blob.body = L::Body::Blob, blob.head = L::Head::Merged, blob.eyes = 1, blob.arms = false;
    blob.accessories = {L::Accessory::Antennae};
    looks.push_back(blob);
    L box;
    box.body = L::Body::Box, box.head = L::Head::Box, box.eyes = 3, box.mouth = L::Mouth::Grin;
    box.pattern = L::Pattern::Stripes, box.height = 1.6f;
    looks.push_back(box);
    L slim;
    slim.body = L::Body::Slim, slim.head = L::Head::Cone, slim.mouth = L::Mouth::Beak;
    slim.accessories = {L::Accessory::Crown, L::Accessory::Cape, L::Accessory::Wings};
    looks.push_back(slim);
    return looks;
}

// Each test gets a fresh host and kit, so mesh counts start anew. The kit is declared after the
// host and is therefore destroyed before it.
class ArtKitTest : public ::testing::Test {
protected:
    HeadlessHost host;
    ArtKit kit;
};

} // namespace

// Compares two descriptions of one look: the joints Build really makes and the part names PartsFor
// hands to the clips. They must agree on which limbs are there, as a clip that names an absent
// part has nothing to pose.
TEST_F(ArtKitTest, CharactersHaveTheJointsTheClipsPose) {
    for (const CharacterLook& look : Looks()) {
        CharacterParts p = CharacterBuilder::Build(kit, look);
        ClipParts clip = CharacterBuilder::PartsFor(look);
        // These stop the test at once, because the lines below dereference both joints.
        ASSERT_NE(p.body, nullptr);
        ASSERT_NE(p.head, nullptr);
        EXPECT_EQ(p.body->gameObject()->name(), "Body");
        EXPECT_EQ(p.body->parent(), p.root->transform());
        EXPECT_EQ(p.head->parent(), p.body) << "the body carries the head";
        // A blob has no legs even when its look asks for them.
        bool legs = look.legs && look.body != L::Body::Blob;
        EXPECT_EQ(p.legL != nullptr, legs);
        EXPECT_EQ(clip.legL.empty(), !legs);
        EXPECT_EQ(p.armL != nullptr, look.arms);
        EXPECT_EQ(clip.armR.empty(), !look.arms);
        if (p.armL) {
            EXPECT_EQ(p.armL->parent(), p.body);
            EXPECT_EQ(p.armR->gameObject()->name(), "ArmR");
            // Arms pivot at the shoulder and hang down.
            const Mesh& arm = *p.armL->gameObject()->GetComponent<MeshRenderer>()->mesh;
            // The mesh's origin is the pivot, so at most a fifth of the arm's length may lie above
            // it. An arm 0.5 long may rise less than 0.1 over the shoulder.
            EXPECT_LT(arm.bounds().max().y, arm.bounds().size().y * 0.2f);
            EXPECT_LT(p.armL->localPosition().x, 0.0f);
            EXPECT_GT(p.armR->localPosition().x, 0.0f);
        }
        if (p.legL) {
            EXPECT_EQ(p.legL->parent(), p.root->transform());
            EXPECT_LT(p.legL->localPosition().x, 0.0f);
        }
        // Standing on the ground at about the asked height.
        Bounds b = WorldBounds(p.root, kit);
        // The tolerances grow with the figure. For the look of height 1.6 the feet may be 0.096
        // off the ground and the top must pass 1.44. There is no upper limit, which leaves room
        // for horns and crowns.
        EXPECT_NEAR(b.min().y, 0.0f, 0.06f * look.height);
        EXPECT_GT(b.max().y, look.height * 0.9f);
        EXPECT_NEAR(clip.size, look.height, 1e-5f);
        Object::Destroy(p.root);
    }
}

TEST_F(ArtKitTest, TheRunClipPosesEveryPartWithoutWarnings) {
    // Messages logged earlier would be counted in the warning check at the end.
    Log::Clear();
    CharacterLook look = Looks()[0];
    CharacterParts p = CharacterBuilder::Build(kit, look);
    auto controller = std::make_shared<AnimatorController>("Test");
    // The clip takes its part names from the same look the model was built from; another look
    // could name parts this model lacks.
    controller->AddState("Run", ClipLibrary::Run(CharacterBuilder::PartsFor(look)));
    p.root->AddComponent<Animator>(controller);
    // The rest pose has to be read before the host runs, since the animator then overwrites these
    // rotations.
    Quaternion armRest = p.armL->localRotation(), legRest = p.legR->localRotation();
    host.Run(10);
    EXPECT_GT(Quaternion::Angle(armRest, p.armL->localRotation()), 2.0f);
    EXPECT_GT(Quaternion::Angle(legRest, p.legR->localRotation()), 2.0f);
    EXPECT_EQ(Log::Count(Log::Level::Warning), 0) << "every part the clip names exists";
}

TEST_F(ArtKitTest, EqualLooksShareMeshesAndDifferentLooksDoNot) {
    std::vector<CharacterLook> looks = Looks();
    CharacterParts a = CharacterBuilder::Build(kit, looks[0]);
    // Counted after the first build, so whatever the second adds would show as a difference.
    int cached = kit.cachedMeshCount();
    CharacterParts b = CharacterBuilder::Build(kit, looks[0]);
    EXPECT_EQ(kit.cachedMeshCount(), cached) << "a second copy builds nothing";
    auto meshOf = [](Transform* t) { return t->gameObject()->GetComponent<MeshRenderer>()->mesh; };
    EXPECT_EQ(meshOf(a.head), meshOf(b.head));
    EXPECT_EQ(meshOf(a.armL), meshOf(a.armR)) << "left and right limbs are one mesh";
    EXPECT_EQ(a.body->gameObject()->GetComponent<MeshRenderer>()->sharedMaterial(), kit.opaqueMaterial());

    // Only the colour differs. The body uses the kit's common opaque material, so the new colour
    // has to come from a mesh of its own, and the look's hash has to change with it.
    CharacterLook recoloured = looks[0];
    recoloured.primary = Color(0.9f, 0.2f, 0.2f);
    CharacterParts c = CharacterBuilder::Build(kit, recoloured);
    EXPECT_NE(meshOf(c.body), meshOf(a.body));
    EXPECT_NE(looks[0].Hash(), recoloured.Hash());
    // Every sample look gets its own silhouette.
    std::set<const Mesh*> heads;
    // The models are not destroyed here, so their meshes stay alive and two equal addresses really
    // mean one shared mesh.
    for (const CharacterLook& l : looks)
        heads.insert(meshOf(CharacterBuilder::Build(kit, l).head).get());
    EXPECT_EQ(heads.size(), looks.size());
}

TEST_F(ArtKitTest, MeshesAreValidAndFaceOutwards) {
    std::vector<GameObject*> models;
    for (const CharacterLook& look : Looks())
        models.push_back(CharacterBuilder::Build(kit, look).root);
    // Goes by number from 0 through Coin, so a kind placed after Coin in the enum would be left
    // out, here and in the ground test below.
    for (int k = 0; k <= static_cast<int>(PropBuilder::Kind::Coin); ++k)
        models.push_back(PropBuilder::Build(kit, static_cast<PropBuilder::Kind>(k)));
    models.push_back(PropBuilder::BuildMoneyPile(kit, 7));
    models.push_back(PropBuilder::BuildKey(kit));
    models.push_back(PropBuilder::BuildMachine(kit, MachineLook{}));
    for (GameObject* m : models)
        for (MeshRenderer* r : Renderers(m))
            for (const Mesh* mesh : {r->mesh.get(), r->lowDetailMesh.get()}) {
                // A low-detail mesh is optional in this test; the character test below is the one
                // that demands it.
                if (!mesh) continue;
                std::string error;
                // Stops at an invalid mesh before SignedVolume uses its indices to look up
                // positions.
                ASSERT_TRUE(mesh->IsValid(&error)) << m->name() << ": " << error;
                EXPECT_TRUE(mesh->hasNormals() && mesh->hasColors());
                // The shadow is held to validity, normals and colours, but not to enclosing a
                // volume.
                if (r->sharedMaterial() != kit.shadowMaterial()) {
                    EXPECT_GT(SignedVolume(*mesh), 0.0f) << m->name() << "/" << r->gameObject()->name();
                }
            }
}

// Checks each part by itself for shape and the whole figure for savings. A part may keep as many
// triangles as its full mesh, as long as the others save enough.
TEST_F(ArtKitTest, CharacterPartsHaveCheaperStandInsOfTheSameShape) {
    for (const CharacterLook& look : Looks()) {
        GameObject* root = CharacterBuilder::Build(kit, look).root;
        int full = 0, low = 0;
        for (MeshRenderer* r : Renderers(root)) {
            if (r->sharedMaterial() == kit.shadowMaterial()) continue;
            const std::string part = r->gameObject()->name();
            ASSERT_TRUE(r->lowDetailMesh) << part;
            EXPECT_GT(r->lowDetailBelow, 0.0f);
            EXPECT_LE(r->lowDetailMesh->triangleCount(), r->mesh->triangleCount()) << part;
            full += r->mesh->triangleCount();
            low += r->lowDetailMesh->triangleCount();
            // Fewer facets, the same extent: the swap does not make a part jump or shrink.
            Bounds a = r->mesh->bounds(), b = r->lowDetailMesh->bounds();
            // The diagonal of the full mesh's box sets the scale for both limits: with a diagonal
            // of 0.5, the centre may move by less than 0.025 and the size may differ by less than
            // 0.06.
            float size = a.size().magnitude();
            EXPECT_LT((a.center - b.center).magnitude(), 0.05f * size) << part;
            EXPECT_LT((a.size() - b.size()).magnitude(), 0.12f * size) << part;
        }
        EXPECT_LT(low, full * 3 / 4) << "a figure's stand-ins cost at most three quarters of it";
    }
}

TEST_F(ArtKitTest, PropsStandOnTheGroundAndShareMeshes) {
    for (int k = 0; k <= static_cast<int>(PropBuilder::Kind::Coin); ++k) {
        GameObject* p = PropBuilder::Build(kit, static_cast<PropBuilder::Kind>(k));
        Bounds b = WorldBounds(p, kit);
        EXPECT_NEAR(b.min().y, 0.0f, 0.06f) << p->name();
        // Some height is required too, so that a flat or empty model does not pass on its ground
        // contact alone.
        EXPECT_GT(b.size().y, 0.05f) << p->name();
    }
    // The loop above has already built a round tree, so the hundred seeds below may add three more
    // meshes at most.
    int cached = kit.cachedMeshCount();
    for (int i = 0; i < 100; ++i)
        PropBuilder::Build(kit, PropBuilder::Kind::TreeRound, nullptr, static_cast<uint32_t>(i));
    EXPECT_LE(kit.cachedMeshCount(), cached + 3) << "variants are a handful of meshes";
    // Named parts that the game animates.
    EXPECT_NE(PropBuilder::Build(kit, PropBuilder::Kind::Saw)->transform()->Find("Blade"), nullptr);
    EXPECT_NE(PropBuilder::Build(kit, PropBuilder::Kind::Chest)->transform()->Find("Lid"), nullptr);
    GateLook gate;
    gate.text = "?";
    GameObject* g = PropBuilder::BuildGate(kit, gate);
    Transform* label = g->transform()->Find("Label");
    // The next line goes through this pointer, so a gate without a label ends the test here.
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->gameObject()->GetComponent<TextLabel>()->text(), "?");
    EXPECT_TRUE(g->transform()
                    ->Find("Panel")
                    ->gameObject()
                    ->GetComponent<MeshRenderer>()
                    ->sharedMaterial()
                    ->isTransparent());
    Bounds road = WorldBounds(PropBuilder::BuildRoad(kit, 60.0f), kit);
    // The road starts at z = 0 and runs forward for at least the length asked, rather than being
    // centred on its origin.
    EXPECT_NEAR(road.min().z, 0.0f, 1e-3f);
    EXPECT_GE(road.max().z, 60.0f);
}

TEST_F(ArtKitTest, CardsCarryLabelsAndAPictureFacingTheViewer) {
    CardLook look;
    // The box look asks for a height of 1.6 and has to end up within 60 percent of the card's
    // height.
    look.monster = Looks()[2];
    look.name = "Robo";
    look.cost = 25;
    look.power = 7;
    look.stars = 2;
    CardParts card = CardBuilder::Build(kit, look);
    ASSERT_NE(card.name, nullptr);
    EXPECT_EQ(card.name->text(), "Robo");
    EXPECT_EQ(card.cost->text(), "25");
    EXPECT_EQ(card.power->text(), "7");
    // The miniature turns to face -Z and fits inside the card.
    Transform* pic = card.monster.root->transform();
    // The dot product of two unit vectors is 1 only when they point the same way, so this allows
    // almost no tilt or turn.
    EXPECT_NEAR(Vector3::Dot(pic->forward(), Vector3(0, 0, -1)), 1.0f, 1e-4f);
    Bounds b = WorldBounds(card.monster.root, kit);
    EXPECT_LT(b.size().y, CardBuilder::kHeight * 0.6f);
    EXPECT_LT(b.size().x, CardBuilder::kWidth);
    EXPECT_EQ(card.monster.root->transform()->Find("Shadow"), nullptr) << "no ground shadow on a card";
    int stars = 0;
    for (Transform* c : card.root->transform()->children())
        stars += c->gameObject()->name() == "Star";
    EXPECT_EQ(stars, 2);
}

// Dissolving swaps the material on the model's parts for one new instance, so a single change to
// it reaches all of them. The ground shadow keeps its own material.
TEST_F(ArtKitTest, DissolveSharesOneMaterialOverTheWholeModel) {
    CharacterParts p = CharacterBuilder::Build(kit, Looks()[0]);
    auto m = kit.Dissolve(p.root);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->shader(), "Dissolve");
    int dissolving = 0;
    for (MeshRenderer* r : Renderers(p.root)) {
        if (r->gameObject()->name() == "Shadow") {
            EXPECT_EQ(r->sharedMaterial(), kit.shadowMaterial());
        } else {
            dissolving += r->sharedMaterial() == m;
        }
    }
    // An exact count for the look at index 0; giving that look another rendered part changes this
    // number.
    EXPECT_EQ(dissolving, 6);
    // x and y hold the bottom and top of the model, so the effect's range has to start at the
    // ground and reach at least 90 percent of the figure's height.
    Vector4 range = m->GetVector("_HeightRange");
    EXPECT_NEAR(range.x, 0.0f, 1e-4f);
    EXPECT_GT(range.y, p.height * 0.9f);
}

TEST(CharacterLook, ParsesContentKeywords) {
    // Starts at a value other than the expected one, so the first check proves that the parser
    // wrote to it.
    L::Body body = L::Body::Round;
    EXPECT_TRUE(L::ParseBody("blob", body));
    EXPECT_EQ(body, L::Body::Blob);
    EXPECT_FALSE(L::ParseBody("dragon", body));
    EXPECT_EQ(body, L::Body::Blob) << "unknown words leave the value";
    L::Accessory a{};
    EXPECT_TRUE(L::ParseAccessory("ears-long", a));
    EXPECT_EQ(a, L::Accessory::EarsLong);
    L::Mouth mouth{};
    EXPECT_TRUE(L::ParseMouth("tusks", mouth));
    EXPECT_EQ(mouth, L::Mouth::Tusks);
    L::Head head{};
    EXPECT_TRUE(L::ParseHead("merged", head));
    L::Pattern pattern{};
    EXPECT_TRUE(L::ParsePattern("spots", pattern));
    EXPECT_EQ(pattern, L::Pattern::Spots);
}
