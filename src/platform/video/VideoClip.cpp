/*
 * Maps time to a frame index, and a frame index to an atlas rectangle, texture coordinates or a
 * ready-made sprite. The constructor builds one sprite per frame, all sharing the texture, so
 * lookups afterwards allocate nothing. Preparation is separate: SetPreparer makes the clip
 * unready, and repeated Prepare calls advance it until the preparer returns true.
 */
#include "platform/video/VideoClip.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace engine {

namespace {

// Gives frameSprite something lasting to return by reference when the clip has no frames.
const std::shared_ptr<Sprite> kNoSprite;

} // namespace

VideoClip::VideoClip(std::shared_ptr<Texture> texture, std::vector<Rect> frames, float frameRate,
                     Vector2 pivot, float pixelsPerUnit)
    : _texture(std::move(texture)), _frames(std::move(frames)),
      _frameRate(frameRate > 0.0f ? frameRate : 1.0f) {
    _sprites.reserve(_frames.size());
    for (const Rect& r : _frames) {
        // The atlas size comes from the farthest frame edges, not from the texture, which may
        // still be unallocated.
        _atlasWidth = std::max(_atlasWidth, static_cast<int>(std::ceil(r.x + r.width)));
        _atlasHeight = std::max(_atlasHeight, static_cast<int>(std::ceil(r.y + r.height)));
        auto s = std::make_shared<Sprite>();
        s->texture = _texture;
        s->rect = r;
        s->pivot = pivot;
        s->pixelsPerUnit = pixelsPerUnit > 0.0f ? pixelsPerUnit : 100.0f;
        _sprites.push_back(std::move(s));
    }
}

std::shared_ptr<VideoClip> VideoClip::Grid(std::string name, int frameWidth, int frameHeight, int columns,
                                           int frameCount, float frameRate, Vector2 pivot,
                                           float pixelsPerUnit, bool allocate) {
    frameWidth = std::max(frameWidth, 1);
    frameHeight = std::max(frameHeight, 1);
    frameCount = std::max(frameCount, 1);
    // More columns than frames would only widen the atlas with empty cells.
    columns = std::clamp(columns, 1, frameCount);
    // Division rounded up: 10 frames in 4 columns need 13 / 4 = 3 rows.
    const int rows = (frameCount + columns - 1) / columns;
    const int width = columns * frameWidth, height = rows * frameHeight;
    std::vector<Rect> frames;
    frames.reserve(static_cast<size_t>(frameCount));
    for (int i = 0; i < frameCount; ++i) {
        const int column = i % columns, row = i / columns;
        // y counts from the bottom. With those 3 rows of height 50, frame 5 sits in row 1, column
        // 1, at y = 150 - 100 = 50.
        frames.emplace_back(static_cast<float>(column * frameWidth),
                            static_cast<float>(height - (row + 1) * frameHeight),
                            static_cast<float>(frameWidth), static_cast<float>(frameHeight));
    }
    auto texture =
        allocate ? std::make_shared<Texture>(width, height, Color::clear()) : std::make_shared<Texture>();
    texture->name = name;
    auto clip =
        std::make_shared<VideoClip>(std::move(texture), std::move(frames), frameRate, pivot, pixelsPerUnit);
    clip->name = std::move(name);
    return clip;
}

int VideoClip::FrameAt(double seconds) const {
    if (_frames.empty()) return 0;
    const double f = std::floor(seconds * static_cast<double>(_frameRate));
    // Written as a negation so that NaN also gives frame 0.
    if (!(f > 0.0)) return 0;
    // The comparison is made in double, before the cast, because a huge time would not fit an int.
    // At 10 frames a second, 0.37 s gives frame 3.
    return f >= static_cast<double>(_frames.size()) ? frameCount() - 1 : static_cast<int>(f);
}

Rect VideoClip::frameRect(int frame) const {
    if (_frames.empty()) return {};
    return _frames[static_cast<size_t>(std::clamp(frame, 0, frameCount() - 1))];
}

Rect VideoClip::frameUv(int frame) const {
    const Rect r = frameRect(frame);
    const float w = static_cast<float>(atlasWidth()), h = static_cast<float>(atlasHeight());
    if (w <= 0.0f || h <= 0.0f) return {0.0f, 0.0f, 1.0f, 1.0f};
    return {r.x / w, r.y / h, r.width / w, r.height / h};
}

const std::shared_ptr<Sprite>& VideoClip::frameSprite(int frame) const {
    if (_sprites.empty()) return kNoSprite;
    return _sprites[static_cast<size_t>(std::clamp(frame, 0, frameCount() - 1))];
}

void VideoClip::SetPreparer(Preparer preparer) {
    _preparer = std::move(preparer);
    // An empty preparer makes the clip ready at once.
    _prepared = !_preparer;
}

bool VideoClip::Prepare() {
    if (_prepared) return true;
    // A false result keeps the preparer for the next call.
    if (!_preparer || _preparer(*this)) {
        _prepared = true;
        _preparer = nullptr; // what it captured (models, scratch images) is let go
    }
    return _prepared;
}

} // namespace engine
