/*
 * Draws the moving pictures of video cards at run time from the monsters' own models. MakeClip
 * lays out a clip as a grid of equal cells with no pictures yet; Awake gives each undrawn clip a
 * Painter as its preparer. Each call of the Painter renders one frame into a memory buffer, and
 * the call that draws the last one copies them all into the clip's atlas. OnDestroy takes the
 * preparer back from clips left unfinished, since a Painter's model and camera belong to the world
 * that is going away.
 */
#include "content/CardVideo.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

#include "art/ArtKit.h"
#include "art/CharacterBuilder.h"
#include "content/CardArt.h"
#include "content/GameContent.h"
#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorController.h"
#include "platform/animation/ClipLibrary.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderWorld.h"
#include "platform/render/Texture.h"
#include "platform/video/VideoClip.h"

namespace Game {

using engine::GameObject;
using engine::Texture;
using engine::VideoClip;

namespace {

// A name not listed here falls back to the idle motion instead of failing. The names are matched
// exactly, case included, and have to stay in step with those in IsMotion.
std::shared_ptr<engine::AnimationClip> Motion(const std::string& motion, const engine::ClipParts& parts,
                                              float length) {
    using engine::ClipLibrary;
    if (motion == "Win") return ClipLibrary::Win(parts, length);
    if (motion == "Walk") return ClipLibrary::Walk(parts, length);
    if (motion == "Run") return ClipLibrary::Run(parts, length);
    if (motion == "Roar") return ClipLibrary::Roar(parts, length);
    if (motion == "Attack") return ClipLibrary::Attack(parts, length);
    if (motion == "Punch") return ClipLibrary::Punch(parts, length);
    return ClipLibrary::Idle(parts, length);
}

// Draws one clip's frames, one per call, into a buffer, and hands the atlas its
// pixels once every frame is drawn. The model and its camera stay switched off
// between calls, so no frame of the game draws them.
struct Painter {
    MonsterLook look;
    std::shared_ptr<engine::ArtKit> kit;
    std::string motion;
    float turnDegrees = 0.0f;

    // The world owns these objects and can destroy them between two calls, so they are held as
    // Refs, and operator() tests model and eye before it draws.
    engine::Ref<GameObject> model, eye;
    engine::Ref<engine::Animator> animator;
    engine::Ref<engine::Camera> camera;
    std::shared_ptr<Texture> frame; // one frame's picture
    std::vector<uint8_t> frames;    // every frame drawn so far, one after the other
    int next = 0;

    // Sets up the model, its one-state animator and the camera, then reserves room for every
    // frame: a 128-pixel square takes 128 * 128 * 4 = 65,536 bytes. The camera is framed on the
    // same point the model stands on, so the two must move together. Returns false, with nothing
    // kept, if no model could be built.
    bool Build(const VideoClip& clip) {
        engine::CharacterLook character = look.ToCharacterLook();
        engine::CharacterBuilder::Options options;
        options.name = "CardVideo";
        options.shadow = false;
        engine::CharacterParts parts = engine::CharacterBuilder::Build(*kit, character, nullptr, options);
        if (!parts.root) return false;
        const engine::Vector3 at(0, CardVideo::kStageDepth, 0);
        parts.root->transform()->SetPosition(at);
        parts.root->SetLayerRecursively(CardArt::kPortraitLayer);
        auto controller = std::make_shared<engine::AnimatorController>("CardVideo");
        controller->AddState("Loop", Motion(motion, engine::CharacterBuilder::PartsFor(character),
                                            static_cast<float>(clip.length())));
        animator = parts.root->AddComponent<engine::Animator>(std::move(controller));
        GameObject* e = GameObject::Create("CardVideoCamera");
        auto* c = e->AddComponent<engine::Camera>();
        const engine::Rect r = clip.frameRect(0);
        frame = std::make_shared<Texture>(static_cast<int>(r.width), static_cast<int>(r.height),
                                          engine::Color::clear());
        c->SetTargetSize(frame->width(), frame->height());
        CardArt::FramePortrait(*c, parts.height, parts.radius, at);
        model = parts.root;
        eye = e;
        camera = c;
        frames.assign(static_cast<size_t>(clip.frameCount()) * frame->pixels().size(), 0);
        parts.root->SetActive(false);
        e->SetActive(false);
        return true;
    }

    // May be called at any stage, even before Build, as objects that are gone are skipped.
    // Swapping with an empty vector gives the buffer's memory back, which clear() would not do.
    void Drop() {
        if (GameObject* m = model.Get()) engine::Object::Destroy(m);
        if (GameObject* e = eye.Get()) engine::Object::Destroy(e);
        model.Reset();
        eye.Reset();
        frame.reset();
        std::vector<uint8_t>().swap(frames);
    }

    // One frame: the motion at its share of the loop, the turn at the same share.
    bool Draw(engine::RenderWorld& world, const VideoClip& clip, int index) {
        // Divides by the count, not by count - 1, so the last frame stops one step before the loop
        // closes. Ten frames fall at 0, 0.1 up to 0.9, and frame 0 follows without the same pose
        // showing twice.
        const float share = static_cast<float>(index) / static_cast<float>(clip.frameCount());
        model->SetActive(true);
        eye->SetActive(true);
        animator->Play("Loop", 0, share);
        // A step of zero time applies the pose chosen by Play without moving past it; the picture
        // is taken right after.
        animator->Advance(0.0f);
        // One full sine swing per loop, so the turn ends where it began. With 20 degrees and 8
        // frames, frame 2 is at +20, frame 4 at 0 and frame 6 at -20.
        const float yaw = turnDegrees * std::sin(share * 6.2831853f);
        model->transform()->SetRotation(engine::Quaternion::Euler(0, yaw, 0));
        const bool ok = world.RenderToTexture(*camera.Get(), *frame);
        model->SetActive(false);
        eye->SetActive(false);
        if (ok) {
            const auto& px = frame->pixels();
            std::memcpy(frames.data() + static_cast<size_t>(index) * px.size(), px.data(), px.size());
        }
        return ok;
    }

    // Every frame into its rectangle of the atlas.
    void Fill(VideoClip& clip) {
        Texture& atlas = *clip.texture();
        // The atlas gets its size only now that all frames exist. ArmOnce reads a width above zero
        // as "already drawn", so sizing it earlier would make a half-drawn clip look finished.
        atlas.Reinitialize(clip.atlasWidth(), clip.atlasHeight(), engine::Color::clear());
        const int w = frame->width(), h = frame->height();
        const size_t row = static_cast<size_t>(w) * 4, size = row * static_cast<size_t>(h);
        auto& dst = atlas.mutablePixels();
        for (int i = 0; i < clip.frameCount(); ++i) {
            const engine::Rect r = clip.frameRect(i);
            for (int y = 0; y < h; ++y) {
                // Byte offset of row y of the cell, at 4 bytes a pixel. In an atlas 512 wide, row
                // 1 of the cell at (128, 0) starts at 1 * 512 * 4 + 128 * 4 = 2560. The copy takes
                // each cell to be as large as the first, whose size the frame texture has.
                const size_t to = (static_cast<size_t>(r.y) + static_cast<size_t>(y)) *
                                      static_cast<size_t>(atlas.width()) * 4 +
                                  static_cast<size_t>(r.x) * 4;
                std::memcpy(dst.data() + to, frames.data() + static_cast<size_t>(i) * size + row * y, row);
            }
        }
        atlas.Apply();
    }

    // Returns true when there is nothing more to do, which includes having no world, kit or
    // frames, and false to be called again. A ten-frame clip returns false nine times; the tenth
    // call draws, fills the atlas and returns true.
    bool operator()(VideoClip& clip) {
        engine::RenderWorld* world = engine::RenderWorld::Get();
        if (!world || !kit || clip.frameCount() == 0) return true;
        if (!model || !eye) {
            // First step, or the last world went before the clip was done: start over.
            Drop();
            next = 0;
            if (!Build(clip)) return true;
        }
        if (!Draw(*world, clip, next)) {
            Drop(); // no pixels: the clip keeps its empty atlas
            return true;
        }
        if (++next < clip.frameCount()) return false;
        Fill(clip);
        Drop();
        return true;
    }
};

} // namespace

bool CardVideo::IsMotion(const std::string& motion) {
    for (const char* m : {"Idle", "Win", "Walk", "Run", "Roar", "Attack", "Punch"})
        if (motion == m) return true;
    return false;
}

// A frame count out of range moves to the nearest limit, but a rate out of range is replaced by
// 10; NaN fails both comparisons and ends up there too. The density is 128 / 0.8 = 160 pixels per
// metre, which makes the video as wide as the still portrait it stands in for.
std::shared_ptr<VideoClip> CardVideo::MakeClip(const std::string& name,
                                               const MonstersData::VideoCards& settings) {
    const int n = CardArt::kPortraitPixels;
    const int frames = std::clamp(settings.frameCount, kMinFrames, kMaxFrames);
    const float rate =
        settings.framesPerSecond >= kMinFramesPerSecond && settings.framesPerSecond <= kMaxFramesPerSecond
            ? settings.framesPerSecond
            : 10.0f;
    return VideoClip::Grid(name + "Video", n, n, kColumns, frames, rate, {0.5f, 0.5f},
                           n / CardArt::kPortraitMetres, false);
}

void CardVideo::Awake() {
    if (!content) return;
    const MonstersData& m = content->monsters;
    for (const FollowerCreationData& f : m.followers) {
        ArmOnce(f.video, f.model);
        ArmOnce(f.mergedVideo, f.mergedModel);
        ArmOnce(f.diamondMergedVideo, f.diamondMergedModel);
    }
}

// The look and settings are copied into the painter, so the caller's need not outlive this call.
// Nothing is drawn until the clip runs its preparer.
void CardVideo::Arm(VideoClip& clip, const MonsterLook& look, std::shared_ptr<engine::ArtKit> kit,
                    const MonstersData::VideoCards& settings) {
    Painter painter;
    painter.look = look;
    painter.kit = std::move(kit);
    painter.motion = settings.motion;
    painter.turnDegrees = settings.turnDegrees;
    clip.SetPreparer(std::move(painter));
}

void CardVideo::ArmOnce(const std::shared_ptr<VideoClip>& clip, const MonsterLook& look) {
    // A clip drawn by an earlier world keeps its pictures.
    if (!clip || clip->texture()->width() > 0) return;
    Arm(*clip, look, kit, content->monsters.videoCards);
    // Only clips armed here are remembered, so pending() and OnDestroy leave the ones skipped
    // above alone.
    _armed.push_back(clip);
}

int CardVideo::pending() const {
    return static_cast<int>(std::count_if(
        _armed.begin(), _armed.end(), [](const std::shared_ptr<VideoClip>& c) { return !c->isPrepared(); }));
}

void CardVideo::OnDestroy() {
    // What a clip still had to draw belonged to this world: the next one starts it afresh.
    for (const std::shared_ptr<VideoClip>& clip : _armed)
        if (!clip->isPrepared()) clip->SetPreparer(nullptr);
    _armed.clear();
}

} // namespace Game
