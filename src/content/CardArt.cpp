/*
 * Renders the card portraits at run time by photographing built characters into the textures that
 * the card sprites already use. MakeJobs lists one job per follower form, Run carries a job out,
 * and _remaining counts those left. Boss icons are painted at Start and a level's cards at the
 * next LateUpdate after it loads; the rest are spread over menu frames, or finished at once when
 * the game leaves the waiting states or the monster list opens. If one render fails, all jobs are
 * closed and the placeholders stay.
 */
#include "content/CardArt.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "art/ArtKit.h"
#include "art/CharacterBuilder.h"
#include "content/GameContent.h"
#include "game/battle/CardController.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelController.h"
#include "game/flow/LevelManager.h"
#include "game/progression/MonsterListController.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderWorld.h"
#include "platform/render/Sprite.h"
#include "platform/render/Texture.h"

namespace Game {

using engine::Color;
using engine::GameObject;
using engine::Texture;

namespace {

// Rows bottom to top: a flat copy of `from` turned grey and a little lighter.
void Greyed(const Texture& from, Texture& to) {
    if (to.width() != from.width() || to.height() != from.height())
        to.Reinitialize(from.width(), from.height());
    const auto& src = from.pixels();
    auto& dst = to.mutablePixels();
    for (size_t i = 0; i + 3 < src.size(); i += 4) {
        float l = 0.3f * src[i] + 0.59f * src[i + 1] + 0.11f * src[i + 2];
        // Brightness is squeezed upward: black becomes 40 and white about 244, so the result
        // cannot pass 255. Alpha is copied unchanged to keep the outline.
        uint8_t g = static_cast<uint8_t>(std::min(255.0f, l * 0.8f + 40.0f));
        dst[i] = dst[i + 1] = dst[i + 2] = g;
        dst[i + 3] = src[i + 3];
    }
    to.Apply();
}

// The golden burst behind a rewarded card's portrait, one colour per pixel (rows
// bottom to top); the same for every portrait, so it is made once.
void MakeBurst(int width, int height, std::vector<Color>& burst) {
    burst.resize(static_cast<size_t>(width) * static_cast<size_t>(height));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            float dx = (x + 0.5f) / width - 0.5f, dy = (y + 0.5f) / height - 0.5f;
            float r = std::sqrt(dx * dx + dy * dy) * 2.0f;
            // Twelve rays, as the cosine goes through twelve periods in one turn.
            float rays = 0.5f + 0.5f * std::cos(std::atan2(dy, dx) * 12.0f);
            Color back = Color(1.0f, 0.78f + 0.12f * rays, 0.25f + 0.3f * (1.0f - r), 1.0f);
            // r is 0 in the centre and 1 at the middle of an edge: the burst is solid up to 0.75,
            // then fades to nothing at 1, so the corners stay empty.
            back.a = std::clamp((1.0f - r) * 4.0f, 0.0f, 1.0f);
            burst[static_cast<size_t>(y) * width + x] = back;
        }
}

// The portrait over a golden burst: the picture of a card won with an advert.
void Golden(const Texture& portrait, const std::vector<Color>& burst, Texture& to) {
    const int n = portrait.width();
    if (to.width() != n || to.height() != portrait.height()) to.Reinitialize(n, portrait.height());
    // The loop indexes the burst by the portrait's size, so a burst of another size could be read
    // out of bounds.
    if (burst.size() != static_cast<size_t>(n) * static_cast<size_t>(portrait.height())) return;
    for (int y = 0; y < portrait.height(); ++y)
        for (int x = 0; x < n; ++x) {
            const Color& back = burst[static_cast<size_t>(y) * n + x];
            Color c = portrait.GetPixel(x, y);
            // Ordinary alpha blending: at a portrait alpha of 0.25 the pixel takes a quarter of
            // the portrait and three quarters of the burst.
            Color out(c.r * c.a + back.r * (1 - c.a), c.g * c.a + back.g * (1 - c.a),
                      c.b * c.a + back.b * (1 - c.a), std::max(c.a, back.a));
            to.SetPixel(x, y, out);
        }
    to.Apply();
}

} // namespace

std::shared_ptr<engine::Sprite> CardArt::Placeholder(const char* name, Color color) {
    const int n = kPortraitPixels;
    auto t = std::make_shared<Texture>(n, n, Color::clear());
    t->name = name;
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            float dx = (x + 0.5f) / n * 2.0f - 1.0f, dy = (y + 0.5f) / n * 2.0f - 1.2f;
            float d = std::sqrt(dx * dx + dy * dy);
            Color c = color;
            // Opaque inside d of about 0.62 and clear from 0.7 on; the ramp between softens the
            // disc's edge.
            c.a = std::clamp((0.7f - d) * 12.0f, 0.0f, 1.0f);
            t->SetPixel(x, y, c);
        }
    t->Apply();
    auto s = engine::Sprite::Create(std::move(t), {}, {0.5f, 0.5f}, n / kPortraitMetres);
    s->name = name;
    return s;
}

void CardArt::Start() {
    MakeJobs();
    // The boss icons: the menu's strip of coming levels shows them.
    if (content)
        for (const LevelData& level : content->levels)
            if (level.isBossLevel) PaintKind(level.bossMonster);
    if (levelController) {
        _levelToken = levelController->OnLevelLoaded.Subscribe([this](int) { _levelBuilt = true; });
        // A level loaded before this subscription sent no event here, so look for one directly.
        _levelBuilt = levelController->activeLevel != nullptr;
    }
}

void CardArt::OnDestroy() {
    if (levelController) levelController->OnLevelLoaded.Unsubscribe(_levelToken);
}

void CardArt::LateUpdate() {
    if (_remaining == 0) return;
    // Painted after every update of the frame, so whatever the frame shows has its picture.
    if (_levelBuilt) {
        _levelBuilt = false;
        PaintLevelCards();
    }
    const GameManager* gm = GameManager::Instance;
    const GameState state = gm ? gm->CurrentGameState() : GameState::None;
    // Without a GameManager this is false, and everything is painted on the first pass.
    const bool waiting =
        gm && (state == GameState::None || state == GameState::Loading || state == GameState::Menu);
    if (!waiting || (monsterList && monsterList->isOpen())) {
        PaintAll();
        return;
    }
    if (state != GameState::Menu) {
        // Restarts the delay, so it is counted from the latest entry into the menu.
        _menuSince = -1.0;
        return;
    }
    const double now = engine::Time::unscaledTimeAsDouble();
    if (_menuSince < 0.0) _menuSince = now;
    if (now - _menuSince < kSpreadDelaySeconds) return;
    int budget = kSpreadPerFrame;
    // Finished jobs do not use up the budget, because it is only counted down for open ones. A
    // failed Run ends the loop.
    for (Job& job : _jobs)
        if (!job.done && budget-- > 0 && !Run(job)) return;
}

void CardArt::FramePortrait(engine::Camera& camera, float height, float radius, engine::Vector3 feet) {
    camera.orthographic = true;
    // Half the visible height, with room around the figure: height 2 and radius 0.5 give max(2.3,
    // 1.2) * 0.5 = 1.15. A wide figure is framed by its radius instead.
    camera.orthographicSize = std::max(height * 1.15f, radius * 2.4f) * 0.5f;
    camera.clearFlags = engine::Camera::ClearFlags::SolidColor;
    // The clear background leaves alpha 0 around the figure, which Greyed copies and Golden fills
    // with the burst.
    camera.backgroundColor = Color(0, 0, 0, 0);
    camera.cullingMask = 1 << kPortraitLayer;
    camera.nearClipPlane = 0.1f;
    camera.farClipPlane = 50.0f;
    // A little from above and to the side, like a trading-card portrait.
    engine::Vector3 centre = feet + engine::Vector3(0, height * 0.5f, 0);
    camera.transform()->SetPosition(centre + engine::Vector3(-2.5f, 3.0f, 9.0f));
    camera.transform()->LookAt(centre);
}

// Builds the character, renders it once into target at the target's own size and removes it with
// its camera. Returns false if the render fails, or earlier, with target untouched, when there is
// no render world, art kit or built character.
bool CardArt::Paint(const MonsterLook& look, Texture& target) {
    engine::RenderWorld* world = engine::RenderWorld::Get();
    if (!world || !kit) return false;
    engine::CharacterLook character = look.ToCharacterLook();
    engine::CharacterBuilder::Options options;
    options.name = "Portrait";
    options.shadow = false;
    engine::CharacterParts parts = engine::CharacterBuilder::Build(*kit, character, nullptr, options);
    if (!parts.root) return false;
    // Far below the world, facing the camera, on its own layer.
    const engine::Vector3 at(0, -500.0f, 0);
    parts.root->transform()->SetPosition(at);
    parts.root->SetLayerRecursively(kPortraitLayer);
    GameObject* eye = GameObject::Create("PortraitCamera");
    auto* camera = eye->AddComponent<engine::Camera>();
    camera->SetTargetSize(target.width(), target.height());
    FramePortrait(*camera, parts.height, parts.radius, at);
    bool ok = world->RenderToTexture(*camera, target);
    // Gone before any frame draws them.
    parts.root->SetActive(false);
    eye->SetActive(false);
    engine::Object::Destroy(parts.root);
    engine::Object::Destroy(eye);
    return ok;
}

void CardArt::PaintLevelCards() {
    LevelManager* level = levelController ? levelController->activeLevel : nullptr;
    if (!level) return;
    std::vector<CardController*> cards;
    level->gameObject()->GetComponentsInChildren(cards, true);
    // Several cards of one kind cost one render, as Run skips finished jobs.
    for (const CardController* card : cards)
        PaintKind(card->followerType);
}

void CardArt::MakeJobs() {
    // Without content the flag stays unset, so a later call can still build the list.
    if (_jobsMade || !content) return;
    _jobsMade = true;
    for (const FollowerCreationData& f : content->monsters.followers) {
        if (!f.sprite || !f.sprite->texture) continue;
        // Jobs point into the followers list, so it must not be resized while they exist.
        _jobs.push_back({&f, Form::Base});
        if (f.canMerge && f.mergedSprite && f.mergedSprite->texture) _jobs.push_back({&f, Form::Merged});
        if (f.canMergeDiamond && f.diamondMergedSprite && f.diamondMergedSprite->texture)
            _jobs.push_back({&f, Form::Diamond});
    }
    _remaining = static_cast<int>(_jobs.size());
}

bool CardArt::Run(Job& job) {
    if (job.done) return true;
    const FollowerCreationData& f = *job.follower;
    bool ok = true;
    switch (job.form) {
    case Form::Base:
        ok = Paint(f.model, *f.sprite->texture);
        if (!ok) break;
        // The grey and golden pictures are derived from the fresh portrait, so they must come
        // after it and need no jobs of their own.
        if (f.spriteGrey && f.spriteGrey->texture) Greyed(*f.sprite->texture, *f.spriteGrey->texture);
        if (const auto* rewarded = content->monsters.rewardedCardSprites.Find(f.type))
            if (*rewarded && (*rewarded)->texture) {
                const Texture& portrait = *f.sprite->texture;
                if (_burst.size() !=
                    static_cast<size_t>(portrait.width()) * static_cast<size_t>(portrait.height()))
                    MakeBurst(portrait.width(), portrait.height(), _burst);
                Golden(portrait, _burst, *(*rewarded)->texture);
            }
        break;
    case Form::Merged:
        ok = Paint(f.mergedModel, *f.mergedSprite->texture);
        break;
    case Form::Diamond:
        ok = Paint(f.diamondMergedModel, *f.diamondMergedSprite->texture);
        break;
    }
    if (!ok) {
        // No pixels: every picture keeps its placeholder.
        for (Job& j : _jobs)
            j.done = true;
        // Zero stops LateUpdate for good, so a failed render is not tried again, and _noPixels
        // makes IsPainted answer false for every kind.
        _remaining = 0;
        _noPixels = true;
        return false;
    }
    job.done = true;
    --_remaining;
    ++_painted;
    return true;
}

int CardArt::IndexOf(FollowerType type) const {
    // None is refused first, or a form whose type was left at None could match.
    if (type == FollowerType::None) return -1;
    for (size_t i = 0; i < _jobs.size(); ++i) {
        const Job& job = _jobs[i];
        const FollowerCreationData& f = *job.follower;
        const FollowerType form = job.form == Form::Base     ? f.type
                                  : job.form == Form::Merged ? f.mergedType
                                                             : f.diamondMergedType;
        if (form == type) return static_cast<int>(i);
    }
    return -1;
}

void CardArt::PaintKind(FollowerType type) {
    MakeJobs();
    if (int i = IndexOf(type); i >= 0) Run(_jobs[static_cast<size_t>(i)]);
}

bool CardArt::IsPainted(FollowerType type) const {
    const int i = IndexOf(type);
    return i >= 0 && _jobs[static_cast<size_t>(i)].done && !_noPixels;
}

bool CardArt::PaintAll() {
    MakeJobs();
    if (!content) return false;
    for (Job& job : _jobs)
        if (!Run(job)) break;
    // Asked of the flag and not of the loop: after an earlier failure all jobs count as done and
    // Run returns true.
    return !_noPixels;
}

} // namespace Game
