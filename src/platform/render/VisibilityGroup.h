#pragma once
// Renderers watched as one, such as the parts of a figure: the group reads seen
// after a rendered frame in which a camera saw any of its members. A backend
// that draws nothing tests the members only until one is seen, so a figure of
// many parts costs about one test a frame. The group joins a render world on
// Watch and leaves it when cleared or destroyed.
#include <cstdint>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/render/Renderer.h"

namespace engine {

class RenderWorld;

class VisibilityGroup {
public:
    VisibilityGroup() = default;
    ~VisibilityGroup();
    VisibilityGroup(const VisibilityGroup&) = delete;
    VisibilityGroup& operator=(const VisibilityGroup&) = delete;

    // Watches these renderers of `world` from now on, in place of the last ones. The group
    // reads unseen until the next rendered frame.
    void Watch(RenderWorld* world, const std::vector<Renderer*>& members);
    void Clear();

    // Whether a camera saw a member in the last rendered frame (frames whose screen
    // was covered keep the last answer).
    bool seen() const { return _seen; }
    bool watching() const { return _world != nullptr; }
    // Whether any member has not been destroyed.
    bool anyAlive() const;

private:
    friend class RenderWorld;

    std::vector<Ref<Renderer>> _members;
    RenderWorld* _world = nullptr;
    int _index = -1;
    uint32_t _seenFrame = 0; // the frame a member was last found seen in
    bool _seen = false;
};

} // namespace engine
