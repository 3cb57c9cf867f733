#pragma once
// One visible UI graphic, ready to draw: where it is on the screen, its final
// colour, what to sample and how to clip it. A canvas keeps these in draw
// order (first drawn first), so a backend draws the list without visiting the
// object hierarchy. Positions are screen pixels, origin at the bottom-left.
// The pointers stay valid until the canvas next updates (at least until the end
// of the frame). UIGeometry turns image commands into triangles.
#include "platform/math/Bounds.h"
#include "platform/math/Color.h"
#include "platform/math/Vector2.h"
#include "platform/render/Texture.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectOffset.h"

namespace engine {

class Text;

struct UIDrawCommand {
    Graphic::Kind kind = Graphic::Kind::Image;
    const Graphic* graphic = nullptr;

    // The drawn rectangle in the graphic's local units, and the local-to-screen
    // mapping: screen = origin + axisX * local.x + axisY * local.y.
    Rect localRect;
    Vector2 origin, axisX{1.0f, 0.0f}, axisY{0.0f, 1.0f};
    Rect bounds; // axis-aligned screen bounds of the drawn rectangle

    Color color;        // graphic colour x tint x CanvasGroup alpha
    float alpha = 1.0f; // CanvasGroup alpha alone (for outline and shadow colours)

    bool clipped = false;
    Rect clipRect; // screen pixels; only when clipped

    // Image and RawImage: nullptr texture draws plain colour.
    const Texture* texture = nullptr;
    Vector2 uvMin, uvMax{1.0f, 1.0f};

    // Image only.
    Image::Type imageType = Image::Type::Simple;
    RectOffset border;   // Sliced: border widths in local units
    RectOffset uvBorder; // Sliced: the same borders as fractions of the texture size
    bool fillCenter = true;
    Image::FillMethod fillMethod = Image::FillMethod::Radial360;
    float fillAmount = 1.0f;
    int fillOrigin = 0;
    bool fillClockwise = true;
    float cornerRadius = 0.0f; // local units

    // Text only: the component holds the laid-out lines (Text::lines, LineOrigin).
    const Text* text = nullptr;
    float fontSize = 0.0f; // resolved size in local units

    Vector2 ToScreen(Vector2 local) const { return origin + axisX * local.x + axisY * local.y; }
    // Bottom-left, top-left, top-right, bottom-right of localRect on the screen.
    void GetCorners(Vector2 (&out)[4]) const {
        Rect r = localRect;
        out[0] = ToScreen({r.x, r.y});
        out[1] = ToScreen({r.x, r.y + r.height});
        out[2] = ToScreen({r.x + r.width, r.y + r.height});
        out[3] = ToScreen({r.x + r.width, r.y});
    }
};

} // namespace engine
