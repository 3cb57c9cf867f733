#pragma once
// The graphics quality level the game runs at. Components that draw optional
// effects read graphicQuality; UpdateQuality stores a new level and announces it.
#include <cstdint>

#include "platform/core/Event.h"

namespace Game {

enum class GraphicQuality : int32_t { Low = 0, Mid = 1, High = 2 };

class GraphicQualityController {
public:
    static inline GraphicQuality graphicQuality = GraphicQuality::Mid;
    static inline engine::Event<GraphicQuality> OnGraphicQualitySet;

    // Stores "Quality" = level, raises OnGraphicQualitySet, then makes it current.
    static void UpdateQuality(GraphicQuality level);
    static bool IsLow() { return graphicQuality == GraphicQuality::Low; }
};

} // namespace Game
