/*
 * Applies the road's colour and texture by writing to the one shared material, so a single call
 * restyles whatever draws with it.
 */
#include "common/ColorController.h"

#include <algorithm>

#include "platform/render/Material.h"

namespace Game {

namespace {
constexpr const char* kColor = "_Color";
constexpr const char* kMainTex = "_MainTex";
} // namespace

void ColorController::SetRoadColor(engine::Color color) {
    if (road) road->SetColor(kColor, color);
}

void ColorController::SetRoadTexture(int id) {
    // Kept as given, not clamped, and even when nothing can be shown.
    roadTextureID = id;
    if (!road || roadTextures.empty()) return;
    const int last = static_cast<int>(roadTextures.size()) - 1;
    road->SetTexture(kMainTex, roadTextures[static_cast<size_t>(std::clamp(id, 0, last))]);
}

void ColorController::RemoveRoadTexture() {
    if (road) road->SetTexture(kMainTex, nullptr);
}

} // namespace Game
