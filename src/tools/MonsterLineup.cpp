/*
 * Fills a world with a display of the monsters in the content. The followers are first gathered
 * into rows of one to three forms; the rows are then laid out in blocks of six columns, with a
 * model, an idle animation and a label for each form. Ground size and camera distance both follow
 * from the number of blocks, so the view grows with the content.
 */
#include "tools/MonsterLineup.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "art/ArtKit.h"
#include "art/CharacterBuilder.h"
#include "content/GameContent.h"
#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorController.h"
#include "platform/animation/ClipLibrary.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/TextLabel.h"

namespace {

using namespace engine;

struct Form {
    std::string name;
    int power;
    const Game::MonsterLook* look;
};

// Keeps the art kit's cached meshes alive as long as the line-up.
class Lineup : public Component {
public:
    ArtKit kit;
};

} // namespace

void BuildMonsterLineup(World& world, const Game::GameContent& content) {
    // No later call names the world, so it has to be current before the first object is created.
    world.MakeCurrent();
    std::vector<std::vector<Form>> rows; // one row per base kind: base, merged, diamond
    for (const Game::FollowerCreationData& f : content.monsters.followers) {
        std::vector<Form> row{{f.name, f.power, &f.model}};
        // The two tests are independent: a kind with only the diamond form gets it in the second
        // place, without a gap.
        if (f.canMerge) row.push_back({f.mergedName, f.mergedPower, &f.mergedModel});
        if (f.canMergeDiamond)
            row.push_back({f.diamondMergedName, f.diamondMergedPower, &f.diamondMergedModel});
        rows.push_back(std::move(row));
    }
    // Six kinds side by side, each kind's forms one behind the other.
    constexpr int kColumns = 6;
    constexpr float kSpacingX = 2.4f, kSpacingZ = 1.9f, kBlockZ = 3.0f * kSpacingZ + 0.8f;
    GameObject* root = GameObject::Create("Monster Lineup");
    Lineup* lineup = root->AddComponent<Lineup>();
    // Rounds up, so 13 rows take (13 + 5) / 6 = 3 blocks, giving a width of 12 and a depth of 3 *
    // 6.5 = 19.5.
    const int blocks = (static_cast<int>(rows.size()) + kColumns - 1) / kColumns;
    const float width = (kColumns - 1) * kSpacingX, depth = blocks * kBlockZ;

    auto ground =
        std::make_shared<Mesh>(MeshBuilder::Plane({width + 8.0f, depth + 8.0f}, Color{0.55f, 0.8f, 0.5f}));
    GameObject* groundObject = GameObject::Create("Ground", root->transform());
    groundObject->AddComponent<MeshRenderer>(ground);
    groundObject->transform()->SetPosition({0.0f, 0.0f, depth * 0.5f - 2.0f});

    for (size_t i = 0; i < rows.size(); ++i) {
        const int column = static_cast<int>(i) % kColumns, block = static_cast<int>(i) / kColumns;
        for (size_t k = 0; k < rows[i].size(); ++k) {
            const Form& form = rows[i][k];
            CharacterLook look = form.look->ToCharacterLook();
            CharacterParts parts = CharacterBuilder::Build(lineup->kit, look, root->transform());
            // For i = 7 and k = 1 the form stands in column 1 of block 1: x = 2.4 - 6 = -3.6 and z
            // = 6.5 + 1.9 = 8.4.
            Vector3 at{column * kSpacingX - width * 0.5f, 0.0f,
                       block * kBlockZ + static_cast<float>(k) * kSpacingZ};
            parts.root->transform()->SetPosition(at);
            parts.root->transform()->SetRotation(Quaternion::Euler(0.0f, 180.0f, 0.0f)); // facing the camera
            // Each form needs its own controller, because the clip is made for the parts of that
            // form's look and its number grows with k: 1.6, 1.7, 1.8.
            auto controller = std::make_shared<AnimatorController>();
            controller->AddState("Idle",
                                 ClipLibrary::Idle(CharacterBuilder::PartsFor(look), 1.6f + 0.1f * k));
            controller->SetDefaultState("Idle");
            parts.root->AddComponent<Animator>()->controller = controller;
            GameObject* label = GameObject::Create(form.name + " label", root->transform());
            auto* text = label->AddComponent<TextLabel>(form.name + "  " + std::to_string(form.power), 0.34f);
            text->outlineWidth = 0.15f;
            label->transform()->SetPosition(at + Vector3{0.0f, parts.height + 0.45f, 0.0f});
            label->transform()->SetRotation(Quaternion::Euler(30.0f, 0.0f, 0.0f));
        }
    }

    GameObject* cameraObject = GameObject::Create("Main Camera");
    cameraObject->SetTag("MainCamera");
    auto* camera = cameraObject->AddComponent<Camera>();
    camera->fieldOfView = 50.0f;
    camera->farClipPlane = 500.0f;
    // Steeply from the front, far enough for the whole depth to fit the portrait view.
    const float distance = depth * 1.05f + 4.0f;
    // A height of 0.9 and a setback of 0.45 times the distance keep the downward angle near 63
    // degrees at any depth. For a depth of 19.5 the distance is about 24.5, the height 22 and z
    // about -2.2.
    cameraObject->transform()->SetPosition({0.0f, distance * 0.9f, depth * 0.45f - distance * 0.45f});
    cameraObject->transform()->LookAt(Vector3{0.0f, 0.0f, depth * 0.45f});
    GameObject* sun = GameObject::Create("Directional Light");
    sun->AddComponent<Light>(Light::Type::Directional);
    sun->transform()->SetRotation(Quaternion::Euler(50.0f, -30.0f, 0.0f));
}
