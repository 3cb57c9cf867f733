#pragma once
// A short looping film: frames laid out on one atlas texture, shown at a fixed
// frame rate. Each frame is a rectangle of the atlas, with a sprite over it for
// sprite renderers (pivot and pixels per unit given at creation), so showing a
// frame swaps a pointer and allocates nothing.
//
// A clip may make its pictures on demand (drawn or decoded when first played):
// its preparer is called once per step of a player that wants the clip until
// it reports the clip ready. A clip without a preparer is ready at once.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/math/Bounds.h"
#include "platform/render/Sprite.h"
#include "platform/render/Texture.h"

namespace engine {

class VideoClip {
public:
    // One step of making the pictures; true once the clip is ready.
    using Preparer = std::function<bool(VideoClip&)>;

    std::string name;

    // Frames as pixel rectangles of `texture`, in play order; frameRate in frames a second
    // (values of 0 or less count as 1).
    VideoClip(std::shared_ptr<Texture> texture, std::vector<Rect> frames, float frameRate,
              Vector2 pivot = {0.5f, 0.5f}, float pixelsPerUnit = 100.0f);

    // `frameCount` frames of frameWidth x frameHeight in rows of `columns`, the first at the
    // atlas's top left (rows of the texture run bottom to top). The atlas is left
    // unallocated (0 x 0) when `allocate` is false: a preparer sizes it with atlasWidth()
    // and atlasHeight() when it first draws.
    static std::shared_ptr<VideoClip> Grid(std::string name, int frameWidth, int frameHeight, int columns,
                                           int frameCount, float frameRate, Vector2 pivot = {0.5f, 0.5f},
                                           float pixelsPerUnit = 100.0f, bool allocate = true);

    const std::shared_ptr<Texture>& texture() const { return _texture; }
    int frameCount() const { return static_cast<int>(_frames.size()); }
    float frameRate() const { return _frameRate; }
    // Seconds of one pass through every frame.
    double length() const { return static_cast<double>(_frames.size()) / _frameRate; }
    // The frame showing `seconds` into a pass (clamped to the frames).
    int FrameAt(double seconds) const;
    // Pixels of the atlas (the frame index is clamped; an empty clip gives an empty rect).
    Rect frameRect(int frame) const;
    // The same rectangle in 0..1 texture coordinates.
    Rect frameUv(int frame) const;
    const std::shared_ptr<Sprite>& frameSprite(int frame) const;
    // The atlas's size the frames need.
    int atlasWidth() const { return _atlasWidth; }
    int atlasHeight() const { return _atlasHeight; }

    void SetPreparer(Preparer preparer);
    bool isPrepared() const { return _prepared; }
    // Runs one preparation step when not ready yet; returns isPrepared().
    bool Prepare();

private:
    std::shared_ptr<Texture> _texture;
    std::vector<Rect> _frames;
    std::vector<std::shared_ptr<Sprite>> _sprites;
    float _frameRate = 1.0f;
    int _atlasWidth = 0, _atlasHeight = 0;
    Preparer _preparer;
    bool _prepared = true;
};

} // namespace engine
