#pragma once
// Triangles for an image draw command: a quad for Simple images and raw
// images, nine quads for Sliced images (borders shrink evenly when the
// rectangle is smaller than they are), and the filled part for Filled images
// (a strip for horizontal and vertical fills, a fan around the pivot point for
// radial fills). Text commands produce nothing here: the text renderer places
// glyphs along Text::lines(). Rounded corners are left to the shader, which
// gets each vertex's position relative to the rectangle's centre (`local`)
// and the command's cornerRadius.
#include <vector>

#include "platform/math/Color.h"
#include "platform/math/Vector2.h"
#include "platform/ui/UIDrawCommand.h"

namespace engine {

struct UIVertex {
    Vector2 position; // screen pixels
    Vector2 uv;
    Vector2 local; // local units from the centre of the command's rectangle
    Color color;
};

struct UIGeometry {
    // Appends triangles (three vertices each) for cmd.
    static void Build(const UIDrawCommand& cmd, std::vector<UIVertex>& out);
};

} // namespace engine
