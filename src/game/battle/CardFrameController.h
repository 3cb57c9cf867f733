#pragma once
// Marks a card template's frame; it has no behaviour of its own.
#include "platform/core/Component.h"

namespace Game {

class CardFrameController : public engine::Component {};

} // namespace Game
