/*
 * Steps a world in fixed 1/64 s frames and checks which clip frame a VideoPlayer puts on a sprite
 * or raw image. Clips are grid atlases, and the fixture finds the shown frame by matching the
 * picture's sprite against the clip's own. Time passes only when a test steps the world, so
 * expected frames follow from counting steps. Preparation on demand, time scaling and allocations
 * during play are covered too.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/RawImage.h"
#include "platform/video/VideoClip.h"
#include "platform/video/VideoPlayer.h"

#include "support/AllocationHook.h"

using namespace engine;

namespace {

// 1/64 s frames add up exactly; a clip of 8 frames a second shows a frame for 8 of them.
constexpr float kFrame = 1.0f / 64.0f;

class VideoPlayerTest : public ::testing::Test {
protected:
    World world;
    SpriteRenderer* picture = nullptr;
    VideoPlayer* player = nullptr;

    void SetUp() override {
        GameObject* go = GameObject::Create("Screen");
        picture = go->AddComponent<SpriteRenderer>();
        player = go->AddComponent<VideoPlayer>();
        player->targetSprite = picture;
    }
    // With the defaults a clip lasts 4 / 8 = 0.5 s, or 32 world frames, and its atlas has two
    // columns and two rows.
    static std::shared_ptr<VideoClip> Clip(int frames = 4, float rate = 8.0f) {
        return VideoClip::Grid("Clip", 16, 16, 2, frames, rate);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            world.Frame(kFrame);
    }
    // The frame of the clip the picture shows, or -1.
    int Shown() const {
        // Matching the sprite rather than asking player->frame() tests what is really on the
        // picture. Without a clip the loop ends at once and the result is -1.
        const auto& clip = player->clip();
        for (int i = 0; clip && i < clip->frameCount(); ++i)
            if (picture->sprite == clip->frameSprite(i)) return i;
        return -1;
    }
};

TEST(VideoClipTest, GridLaysFramesOutFromTheTopLeft) {
    // Five frames in three columns need two rows, hence an atlas of 3 * 32 = 96 by 2 * 16 = 32.
    auto clip = VideoClip::Grid("Loop", 32, 16, 3, 5, 10.0f, {0.5f, 0.0f}, 40.0f);
    ASSERT_EQ(clip->frameCount(), 5);
    EXPECT_EQ(clip->atlasWidth(), 96);
    EXPECT_EQ(clip->atlasHeight(), 32);
    EXPECT_EQ(clip->texture()->width(), 96);
    EXPECT_DOUBLE_EQ(clip->length(), 0.5);
    struct Case {
        int frame;
        Rect rect;
    };
    // Texture rows run bottom to top: the first row of frames is the upper one.
    for (const Case& c : {Case{0, {0, 16, 32, 16}}, Case{2, {64, 16, 32, 16}}, Case{3, {0, 0, 32, 16}},
                          Case{4, {32, 0, 32, 16}}, Case{9, {32, 0, 32, 16}}, Case{-1, {0, 16, 32, 16}}}) {
        // Frame numbers outside the clip clamp to its ends: 9 gives the rectangle of frame 4 and
        // -1 that of frame 0.
        EXPECT_EQ(clip->frameRect(c.frame), c.rect) << c.frame;
        EXPECT_EQ(clip->frameSprite(c.frame)->rect, c.rect) << c.frame;
    }
    EXPECT_EQ(clip->frameUv(4), Rect(1.0f / 3.0f, 0.0f, 1.0f / 3.0f, 0.5f));
    EXPECT_EQ(clip->frameSprite(1)->texture, clip->texture());
    EXPECT_EQ(clip->frameSprite(1)->pixelsPerUnit, 40.0f);
    EXPECT_EQ(clip->frameSprite(1)->pivot, Vector2(0.5f, 0.0f));
    // Left unallocated for a preparer to size.
    EXPECT_EQ(VideoClip::Grid("Lazy", 32, 16, 3, 5, 10.0f, {}, 100.0f, false)->texture()->width(), 0);
}

TEST_F(VideoPlayerTest, FramesStepAtTheClipsRateAndLoop) {
    player->SetClip(Clip());
    EXPECT_EQ(player->frame(), -1);
    player->Play();
    EXPECT_EQ(Shown(), 0); // a ready clip shows its first frame at once
    int loops = 0;
    player->loopPointReached.Subscribe([&](VideoPlayer&) { ++loops; });
    struct Step {
        int frames; // world frames to run
        int shown;  // clip frame shown after them
        int loops;
    };
    // World frames add up from row to row: 7 stay short of 0.125 s, the 8th reaches clip frame 1,
    // and 31 still show frame 3. The 32nd completes the 0.5 s clip, so frame 0 returns and one
    // loop is counted; 64 make the second loop, and 72 stand at frame 1 again.
    const Step steps[] = {{7, 0, 0}, {1, 1, 0},  {8, 2, 0}, {15, 3, 0},
                          {1, 0, 1}, {32, 0, 2}, {4, 0, 2}, {4, 1, 2}};
    for (const Step& s : steps) {
        Frames(s.frames);
        EXPECT_EQ(Shown(), s.shown) << player->time();
        EXPECT_EQ(player->frame(), s.shown);
        EXPECT_EQ(loops, s.loops);
    }
    EXPECT_TRUE(player->isPlaying());
}

TEST_F(VideoPlayerTest, AOneShotStopsOnItsLastFrame) {
    player->isLooping = false;
    player->SetClip(Clip());
    player->Play();
    int ends = 0;
    player->loopPointReached.Subscribe([&](VideoPlayer&) { ++ends; });
    // 40 world frames run past the 32 the clip lasts: the end is reported once and the time stays
    // at the clip's length.
    Frames(40);
    EXPECT_FALSE(player->isPlaying());
    EXPECT_EQ(Shown(), 3);
    EXPECT_EQ(ends, 1);
    EXPECT_DOUBLE_EQ(player->time(), player->clip()->length());
}

TEST_F(VideoPlayerTest, PauseHoldsStopRewindsAndPlayResumes) {
    player->SetClip(Clip());
    player->Play();
    Frames(12); // 0.1875 s: frame 1
    player->Pause();
    EXPECT_TRUE(player->isPaused());
    Frames(30);
    EXPECT_EQ(Shown(), 1);
    player->Play();
    Frames(4); // 0.25 s
    EXPECT_EQ(Shown(), 2);
    // Stop resets the time at once but leaves the sprite alone; the picture returns to frame 0
    // only with the next Play.
    player->Stop();
    EXPECT_EQ(player->time(), 0.0);
    Frames(20);
    EXPECT_EQ(Shown(), 2); // the last frame stays on the picture
    player->Play();
    EXPECT_EQ(Shown(), 0);
}

TEST_F(VideoPlayerTest, ClockFollowsTheUpdateMode) {
    struct Case {
        VideoPlayer::TimeUpdateMode mode;
        int shown;
    };
    for (const Case& c : {Case{VideoPlayer::TimeUpdateMode::GameTime, 0},
                          Case{VideoPlayer::TimeUpdateMode::UnscaledGameTime, 2}}) {
        player->timeUpdateMode = c.mode;
        player->SetClip(Clip());
        player->Play();
        // At scale 0 game time stands still on frame 0, while 16 unscaled frames make 0.25 s,
        // which is frame 2. The scale is static, so it goes back to 1 before the next case.
        Time::SetTimeScale(0.0f);
        Frames(16);
        Time::SetTimeScale(1.0f);
        EXPECT_EQ(Shown(), c.shown);
        player->SetClip(nullptr);
    }
}

TEST_F(VideoPlayerTest, APreparedOnDemandClipShowsOnceReadyAndTimeWaits) {
    auto clip = Clip();
    int steps = 0;
    // Reports ready on the third call. The player makes one call per world frame, and only once it
    // is active and asked to play.
    clip->SetPreparer([&](VideoClip&) { return ++steps == 3; });
    auto poster = Sprite::Create(std::make_shared<Texture>(2, 2));
    picture->sprite = poster;
    player->SetClip(clip);
    int ready = 0;
    player->prepareCompleted.Subscribe([&](VideoPlayer&) { ++ready; });
    EXPECT_FALSE(player->isPrepared());
    Frames(5); // nothing asked for it yet
    EXPECT_EQ(steps, 0);
    player->Play();
    EXPECT_EQ(picture->sprite, poster);
    // An inactive player prepares nothing.
    player->gameObject()->SetActive(false);
    Frames(5);
    EXPECT_EQ(steps, 0);
    player->gameObject()->SetActive(true);
    Frames(2);
    EXPECT_EQ(picture->sprite, poster);
    // The step that makes the clip ready also shows frame 0 but adds no time, so frame 1 comes a
    // full 8 world frames later.
    Frames(1);
    EXPECT_EQ(steps, 3);
    EXPECT_EQ(ready, 1);
    EXPECT_EQ(Shown(), 0);
    EXPECT_EQ(player->time(), 0.0);
    Frames(8);
    EXPECT_EQ(Shown(), 1);
    EXPECT_EQ(steps, 3); // ready clips are not prepared again
}

TEST_F(VideoPlayerTest, ARawImageGetsTheAtlasAndTheFramesRectangle) {
    auto* image = GameObject::Create("Image")->AddComponent<RawImage>();
    player->targetSprite = nullptr;
    player->targetImage = image;
    player->SetClip(Clip(3));
    player->Play();
    Frames(16);
    EXPECT_EQ(image->texture(), player->clip()->texture());
    EXPECT_EQ(image->uvRect(), player->clip()->frameUv(2));
}

TEST_F(VideoPlayerTest, PlayingAllocatesNothing) {
    std::vector<VideoPlayer*> players{player};
    auto clip = Clip(12, 30.0f);
    for (int i = 0; i < 20; ++i) {
        GameObject* go = GameObject::Create("Screen");
        auto* p = go->AddComponent<VideoPlayer>();
        p->targetSprite = go->AddComponent<SpriteRenderer>();
        p->targetImage = go->AddComponent<RawImage>();
        players.push_back(p);
    }
    for (VideoPlayer* p : players) {
        p->SetClip(clip);
        p->Play();
    }
    // More than two rounds of the 0.4 s clip, so anything allocated on first use is done before
    // the count is taken.
    Frames(60);
    const size_t before = mp_test::AllocationCount();
    Frames(240);
    if (mp_test::kCountsAllocations) {
        EXPECT_EQ(mp_test::AllocationCount(), before);
    }
    // Keeps an idle player from passing: 300 world frames at 30 clip frames a second give about
    // 140 changes.
    EXPECT_GT(player->frameChanges(), 100);
}

} // namespace
