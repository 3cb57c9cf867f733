/*
 * Ties a list of renderers to one render world: Watch first leaves the previous world through
 * Clear, then takes the new members and registers, and destruction leaves the world too.
 */
#include "platform/render/VisibilityGroup.h"

#include "platform/render/RenderWorld.h"

namespace engine {

VisibilityGroup::~VisibilityGroup() {
    Clear();
}

void VisibilityGroup::Watch(RenderWorld* world, const std::vector<Renderer*>& members) {
    Clear();
    _members.assign(members.begin(), members.end());
    if (world) world->Register(this);
}

void VisibilityGroup::Clear() {
    if (_world) _world->Unregister(this);
    _members.clear();
    _seen = false;
}

bool VisibilityGroup::anyAlive() const {
    for (const Ref<Renderer>& m : _members)
        if (m.Get()) return true;
    return false;
}

} // namespace engine
