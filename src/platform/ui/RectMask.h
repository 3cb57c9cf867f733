#pragma once
// Clips every graphic below this object to this object's rectangle (its
// axis-aligned screen bounds), for drawing and for pointer hits. Nested masks
// intersect. A ScrollRect's viewport carries one.
#include "platform/ui/UIBehaviour.h"

namespace engine {

class RectMask final : public UIBehaviour {};

} // namespace engine
