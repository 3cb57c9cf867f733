/*
 * Draws the interface's icons and panel sprite from formulas instead of image files, and assembles
 * labels, cards and buttons from rects and images. An icon is a signed distance function put
 * together from small shapes; Rasterise turns it into a white sprite whose alpha is the coverage,
 * and the kit keeps that sprite for later requests. The builders go from simple to composite:
 * Title adds to Label, IconImage fetches from the cache, and MakeButton combines both with filled
 * rects.
 */
#include "ui/UIKit.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "common/ButtonAnimator.h"
#include "platform/math/Mathf.h"
#include "platform/render/SdfRaster.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace Game::UI {

using engine::Color;
using engine::Image;
using engine::RectTransform;
using engine::Text;
using engine::Vector2;

namespace {

// Lighter (t > 0) or darker (t < 0) of the same hue.
Color Tone(Color c, float t) {
    Color to = t > 0.0f ? Color::white() : Color::black();
    // With t = -0.32 each channel goes 32% of the way to black, so 0.5 becomes 0.34. Alpha is put
    // back afterwards because the lerp would pull a transparent colour towards the opaque end.
    Color r = Color::Lerp(c, to, std::fabs(t));
    r.a = c.a;
    return r;
}

// --- distance functions on the icon square [-1, 1]², y up; negative inside ---------

float Len(float x, float y) {
    return std::sqrt(x * x + y * y);
}
float Circle(Vector2 p, Vector2 c, float r) {
    return Len(p.x - c.x, p.y - c.y) - r;
}
float RoundBox(Vector2 p, Vector2 c, Vector2 half, float r) {
    // The half size includes the rounding: the box is shrunk by r, measured, and r taken off
    // again. For a half width of 0.36 and r 0.14, a point 0.5 to the side gets qx = 0.28 and so
    // distance 0.14, which is 0.5 - 0.36. The fmin term gives the negative depth inside, where
    // both q values are below zero.
    float qx = std::fabs(p.x - c.x) - half.x + r, qy = std::fabs(p.y - c.y) - half.y + r;
    return Len(std::fmax(qx, 0.0f), std::fmax(qy, 0.0f)) + std::fmin(std::fmax(qx, qy), 0.0f) - r;
}
// A capsule from a to b of radius r.
float Segment(Vector2 p, Vector2 a, Vector2 b, float r) {
    float px = p.x - a.x, py = p.y - a.y, bx = b.x - a.x, by = b.y - a.y;
    // h is the place along a to b nearest to p, held to 0..1 so that the ends come out round. The
    // two points must differ, or this divides by zero.
    float h = engine::Mathf::Clamp01((px * bx + py * by) / (bx * bx + by * by));
    return Len(px - bx * h, py - by * h) - r;
}
// A convex polygon given counter-clockwise (distance approximated by the half-planes).
template <size_t N> float Polygon(Vector2 p, const Vector2 (&v)[N]) {
    // The largest of the edge distances decides, so p counts as inside only when it is behind
    // every edge. Past a corner the value is too small, and taking a constant off the result moves
    // the edges out but leaves the corners sharp.
    float d = -1e9f;
    for (size_t i = 0; i < N; ++i) {
        Vector2 a = v[i], b = v[(i + 1) % N];
        float ex = b.x - a.x, ey = b.y - a.y, l = Len(ex, ey);
        // Outward normal of a counter-clockwise edge is (ey, -ex).
        d = std::fmax(d, ((p.x - a.x) * ey - (p.y - a.y) * ex) / l);
    }
    return d;
}
// A ring of radius r and half-thickness w, kept between two angles (degrees, 0 = +x, ccw).
float Arc(Vector2 p, Vector2 c, float r, float w, float fromDeg, float toDeg) {
    float x = p.x - c.x, y = p.y - c.y;
    float ring = std::fabs(Len(x, y) - r) - w;
    float a = std::atan2(y, x) * engine::Mathf::Rad2Deg;
    auto inside = [&](float ang) {
        // Both angles are measured from the start of the arc and folded into 0..360, so a span may
        // cross the -180/180 seam of atan2. For the monster's mouth, 200 to 340, straight down is
        // -90: -90 - 200 + 720 folds to 70, which is within 140. A full turn folds to 0, so a span
        // must stay below 360.
        float t = std::fmod(ang - fromDeg + 720.0f, 360.0f);
        return t <= std::fmod(toDeg - fromDeg + 720.0f, 360.0f);
    };
    if (inside(a)) return ring;
    // Outside the span: distance to the nearer rounded end.
    auto end = [&](float deg) {
        float rad = deg * engine::Mathf::Deg2Rad;
        return Circle(p, {c.x + r * std::cos(rad), c.y + r * std::sin(rad)}, w);
    };
    return std::fmin(end(fromDeg), end(toDeg));
}
float Union(float a, float b) {
    return std::fmin(a, b);
}
// Inside a and outside b. Like the minimum in Union, this keeps the sign right but not always the
// exact distance.
float Cut(float a, float b) {
    return std::fmax(a, -b);
}

// The box and the flared cone, each convex (Polygon takes convex outlines only).
float Speaker(Vector2 p) {
    // The two outlines overlap by 0.04 in x so that no seam shows between them, and the 0.04 taken
    // off at the end thickens the whole shape.
    const Vector2 box[] = {{-0.75f, -0.28f}, {-0.33f, -0.28f}, {-0.33f, 0.28f}, {-0.75f, 0.28f}};
    const Vector2 cone[] = {{-0.37f, -0.28f}, {0.05f, -0.62f}, {0.05f, 0.62f}, {-0.37f, 0.28f}};
    return Union(Polygon(p, box), Polygon(p, cone)) - 0.04f;
}
float Phone(Vector2 p) {
    float body =
        Cut(RoundBox(p, {0, 0}, {0.36f, 0.66f}, 0.14f), RoundBox(p, {0, 0.04f}, {0.24f, 0.48f}, 0.04f));
    return Union(body, Circle(p, {0, -0.56f}, 0.05f));
}

float IconDistance(Icon icon, Vector2 p) {
    switch (icon) {
    case Icon::Gear: {
        // Each pass turns the point back by the tooth's angle, so one box lying on the x axis
        // serves for all eight teeth. It starts at 0.52, inside the 0.58 disc, and ends at 0.92.
        // The hole is cut last, through everything.
        float d = Circle(p, {0, 0}, 0.58f);
        for (int i = 0; i < 8; ++i) {
            float a = static_cast<float>(i) * 45.0f * engine::Mathf::Deg2Rad;
            float c = std::cos(a), s = std::sin(a);
            Vector2 q{p.x * c + p.y * s, -p.x * s + p.y * c}; // into the tooth's frame
            d = Union(d, RoundBox(q, {0.72f, 0}, {0.2f, 0.16f}, 0.05f));
        }
        return Cut(d, Circle(p, {0, 0}, 0.26f));
    }
    case Icon::SoundOn:
        return Union(Union(Speaker(p), Arc(p, {0.05f, 0}, 0.38f, 0.07f, -50, 50)),
                     Arc(p, {0.05f, 0}, 0.68f, 0.07f, -50, 50));
    case Icon::SoundOff:
        return Union(Union(Speaker(p), Segment(p, {0.32f, -0.3f}, {0.86f, 0.3f}, 0.08f)),
                     Segment(p, {0.32f, 0.3f}, {0.86f, -0.3f}, 0.08f));
    case Icon::VibrationOn: {
        float d = Phone(p);
        for (int side = -1; side <= 1; side += 2) {
            float x = static_cast<float>(side);
            d = Union(d, Segment(p, {0.55f * x, -0.3f}, {0.55f * x, 0.3f}, 0.06f));
            d = Union(d, Segment(p, {0.78f * x, -0.18f}, {0.78f * x, 0.18f}, 0.06f));
        }
        return d;
    }
    case Icon::VibrationOff:
        return Union(Phone(p), Segment(p, {-0.7f, -0.7f}, {0.7f, 0.7f}, 0.08f));
    case Icon::Lock: {
        float shackle = Arc(p, {0, 0.12f}, 0.36f, 0.09f, 0, 180);
        shackle = Union(shackle, Segment(p, {-0.36f, 0.12f}, {-0.36f, -0.1f}, 0.09f));
        shackle = Union(shackle, Segment(p, {0.36f, 0.12f}, {0.36f, -0.1f}, 0.09f));
        float body = RoundBox(p, {0, -0.36f}, {0.6f, 0.42f}, 0.12f);
        return Union(shackle, Cut(body, Union(Circle(p, {0, -0.3f}, 0.1f),
                                              Segment(p, {0, -0.3f}, {0, -0.56f}, 0.05f))));
    }
    case Icon::Back:
        return Union(Segment(p, {-0.55f, 0}, {0.6f, 0}, 0.12f),
                     Union(Segment(p, {-0.55f, 0}, {-0.1f, 0.45f}, 0.12f),
                           Segment(p, {-0.55f, 0}, {-0.1f, -0.45f}, 0.12f)));
    case Icon::Retry: {
        const Vector2 head[] = {{0.30f, 0.38f}, {0.86f, 0.40f}, {0.58f, -0.08f}};
        return Union(Arc(p, {0, 0}, 0.58f, 0.11f, 60, 350), Polygon(p, head) - 0.03f);
    }
    case Icon::Play: {
        const Vector2 tri[] = {{-0.42f, -0.62f}, {0.66f, 0.0f}, {-0.42f, 0.62f}};
        return Polygon(p, tri) - 0.08f;
    }
    case Icon::Gem: {
        const Vector2 gem[] = {{0, -0.8f}, {0.78f, 0.12f}, {0.5f, 0.6f}, {-0.5f, 0.6f}, {-0.78f, 0.12f}};
        float d = Polygon(p, gem) - 0.03f;
        // Facet lines cut into the face.
        d = Cut(d, Segment(p, {-0.7f, 0.16f}, {0.7f, 0.16f}, 0.035f));
        d = Cut(d, Segment(p, {-0.22f, 0.16f}, {0, -0.62f}, 0.03f));
        d = Cut(d, Segment(p, {0.22f, 0.16f}, {0, -0.62f}, 0.03f));
        return d;
    }
    case Icon::Star: {
        // A five-pointed star folded into one wedge by its mirror lines.
        const float k1x = 0.809016994f, k1y = -0.587785252f;
        const float r = 0.9f, inner = 0.45f;
        // Folding by the absolute value and the two mirrors leaves a single edge to measure. The
        // shift of 0.06 lowers the star so that it sits more evenly in the square: its tip is at
        // 0.84 and its lower points near -0.79.
        Vector2 q{std::fabs(p.x), p.y + 0.06f};
        float d1 = std::fmax(k1x * q.x + k1y * q.y, 0.0f);
        q = {q.x - 2.0f * d1 * k1x, q.y - 2.0f * d1 * k1y};
        float d2 = std::fmax(-k1x * q.x + k1y * q.y, 0.0f);
        q = {q.x + 2.0f * d2 * k1x, q.y - 2.0f * d2 * k1y};
        q.x = std::fabs(q.x);
        q.y -= r;
        // The edge runs from the tip at radius 0.9 to the notch at 0.9 * 0.45 = 0.405; which side
        // of it the point lies on gives the sign.
        Vector2 ba{inner * -k1y, inner * k1x - 1.0f};
        float h = std::clamp((q.x * ba.x + q.y * ba.y) / (ba.x * ba.x + ba.y * ba.y), 0.0f, r);
        float dx = q.x - ba.x * h, dy = q.y - ba.y * h;
        float side = q.y * ba.x - q.x * ba.y;
        return Len(dx, dy) * (side > 0 ? 1.0f : -1.0f) - 0.02f;
    }
    case Icon::Monster: {
        float head = RoundBox(p, {0, -0.12f}, {0.62f, 0.56f}, 0.42f);
        const Vector2 hornL[] = {{-0.58f, 0.22f}, {-0.3f, 0.34f}, {-0.62f, 0.82f}};
        const Vector2 hornR[] = {{0.3f, 0.34f}, {0.58f, 0.22f}, {0.62f, 0.82f}};
        float d = Union(head, Union(Polygon(p, hornL) - 0.04f, Polygon(p, hornR) - 0.04f));
        d = Cut(d, Circle(p, {-0.24f, 0.02f}, 0.13f));
        d = Cut(d, Circle(p, {0.24f, 0.02f}, 0.13f));
        return Cut(d, Arc(p, {0, -0.2f}, 0.3f, 0.05f, 200, 340));
    }
    case Icon::Missions: {
        float board = Cut(RoundBox(p, {0, -0.06f}, {0.6f, 0.74f}, 0.12f),
                          RoundBox(p, {0, -0.1f}, {0.46f, 0.56f}, 0.04f));
        float clip = RoundBox(p, {0, 0.7f}, {0.26f, 0.12f}, 0.06f);
        float d = Union(board, clip);
        for (int i = 0; i < 3; ++i) {
            float y = 0.24f - static_cast<float>(i) * 0.32f;
            d = Union(d, Circle(p, {-0.26f, y}, 0.07f));
            d = Union(d, Segment(p, {-0.08f, y}, {0.3f, y}, 0.05f));
        }
        return d;
    }
    case Icon::NoSignal: {
        float d = Circle(p, {0, -0.5f}, 0.11f);
        d = Union(d, Arc(p, {0, -0.5f}, 0.42f, 0.08f, 45, 135));
        d = Union(d, Arc(p, {0, -0.5f}, 0.76f, 0.08f, 45, 135));
        d = Union(d, Arc(p, {0, -0.5f}, 1.1f, 0.08f, 50, 130));
        // The wide stroke is cut out before the thin one is drawn on the same line, leaving a gap
        // of 0.12 on both sides that keeps the slash apart from the arcs.
        return Union(Cut(d, Segment(p, {-0.7f, 0.7f}, {0.7f, -0.7f}, 0.2f)),
                     Segment(p, {-0.7f, 0.7f}, {0.7f, -0.7f}, 0.08f));
    }
    case Icon::Check:
        return Union(Segment(p, {-0.6f, 0.0f}, {-0.18f, -0.44f}, 0.14f),
                     Segment(p, {-0.18f, -0.44f}, {0.62f, 0.5f}, 0.14f));
    case Icon::Close:
        return Union(Segment(p, {-0.5f, -0.5f}, {0.5f, 0.5f}, 0.14f),
                     Segment(p, {-0.5f, 0.5f}, {0.5f, -0.5f}, 0.14f));
    case Icon::Hand: {
        float d = RoundBox(p, {0.08f, -0.42f}, {0.42f, 0.4f}, 0.26f);   // palm
        d = Union(d, Segment(p, {-0.1f, -0.2f}, {-0.1f, 0.7f}, 0.14f)); // pointing finger
        d = Union(d, Segment(p, {0.16f, -0.2f}, {0.16f, 0.18f}, 0.13f));
        d = Union(d, Segment(p, {0.4f, -0.24f}, {0.4f, 0.1f}, 0.12f));
        return Union(d, Segment(p, {-0.28f, -0.5f}, {-0.56f, -0.16f}, 0.12f)); // thumb
    }
    case Icon::Video: {
        float body = RoundBox(p, {-0.12f, 0}, {0.56f, 0.44f}, 0.14f);
        const Vector2 lens[] = {{0.42f, -0.08f}, {0.9f, -0.4f}, {0.9f, 0.4f}, {0.42f, 0.08f}};
        const Vector2 play[] = {{-0.32f, -0.22f}, {0.08f, 0.0f}, {-0.32f, 0.22f}};
        return Cut(Union(body, Polygon(p, lens) - 0.04f), Polygon(p, play) - 0.02f);
    }
    case Icon::Swords: {
        float d = Segment(p, {-0.62f, -0.62f}, {0.6f, 0.6f}, 0.1f);
        d = Union(d, Segment(p, {0.62f, -0.62f}, {-0.6f, 0.6f}, 0.1f));
        d = Union(d, Segment(p, {-0.62f, -0.3f}, {-0.3f, -0.62f}, 0.09f));
        return Union(d, Segment(p, {0.62f, -0.3f}, {0.3f, -0.62f}, 0.09f));
    }
    case Icon::Key: {
        // Tilted up to the right: a ring bow, the shaft and two teeth.
        const float c = 0.82f, sn = 0.57f; // cos and sin of 35 degrees
        const Vector2 q{p.x * c + p.y * sn, -p.x * sn + p.y * c};
        float d = Cut(Circle(q, {-0.42f, 0}, 0.34f), Circle(q, {-0.42f, 0}, 0.15f));
        d = Union(d, Segment(q, {-0.1f, 0}, {0.78f, 0}, 0.09f));
        d = Union(d, Segment(q, {0.52f, 0}, {0.52f, -0.28f}, 0.08f));
        return Union(d, Segment(q, {0.74f, 0}, {0.74f, -0.22f}, 0.08f));
    }
    case Icon::Count:
        break;
    }
    // Icon::Count has no shape: a positive distance everywhere means outside everywhere.
    return 1.0f;
}

std::shared_ptr<engine::Sprite> Rasterise(const char* name, int n, const std::function<float(Vector2)>& sdf) {
    auto t = std::make_shared<engine::Texture>(n, n, Color::clear());
    t->name = name;
    std::vector<float> alpha;
    // Coverage fills alpha with n * n values, read below as rows of n. The colour stays white so
    // that an Image's own colour can tint the icon.
    engine::SdfRaster::Coverage(n, sdf, alpha);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x)
            t->SetPixel(
                x, y,
                Color(1, 1, 1,
                      alpha[static_cast<size_t>(y) * static_cast<size_t>(n) + static_cast<size_t>(x)]));
    t->Apply();
    return engine::Sprite::Create(t);
}

} // namespace

const std::shared_ptr<engine::Sprite>& UIKit::IconSprite(Icon icon) {
    auto& slot = _icons[static_cast<size_t>(icon)];
    // Drawn at 96 pixels on the first request and kept in its slot. The result is a reference into
    // the kit, so it lasts no longer than the kit.
    if (!slot) slot = Rasterise("UIIcon", 96, [icon](Vector2 p) { return IconDistance(icon, p); });
    return slot;
}

const std::shared_ptr<engine::Sprite>& UIKit::PanelSprite() {
    if (_panel) return _panel;
    const int n = 64;
    auto t = std::make_shared<engine::Texture>(n, n, Color::clear());
    t->name = "UIPanel";
    const float r = 20.0f, rim = 5.0f;
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            float px = static_cast<float>(x) + 0.5f, py = static_cast<float>(y) + 0.5f;
            // The q values say how far the pixel's centre lies beyond the inner square whose
            // corners are the centres of the rounding. Along the straight sides one of them is 0,
            // so d is the plain distance to the edge: in the middle of the left side the first
            // pixel has qx = 31.5 - 12 = 19.5 and d = -0.5.
            float qx = std::fmax(std::fabs(px - n * 0.5f) - (n * 0.5f - r), 0.0f);
            float qy = std::fmax(std::fabs(py - n * 0.5f) - (n * 0.5f - r), 0.0f);
            float d = std::sqrt(qx * qx + qy * qy) - r;
            // Full at d = -0.5, half on the outline and nothing from 0.5 on: a soft edge one pixel
            // wide.
            float a = engine::Mathf::Clamp01(0.5f - d);
            float shade = d > -rim ? 0.84f : (py < n * 0.5f ? 0.95f : 1.0f);
            t->SetPixel(x, y, Color(shade, shade, shade, a));
        }
    t->Apply();
    _panel = engine::Sprite::Create(t);
    return _panel;
}

RectTransform* UIKit::Box(std::string_view name, engine::Transform* parent, Vector2 anchor, Vector2 position,
                          Vector2 size) {
    RectTransform* rt = RectTransform::Create(std::string(name), parent);
    rt->SetRect(anchor, anchor, position, size);
    return rt;
}

RectTransform* UIKit::Stretch(std::string_view name, engine::Transform* parent, Vector2 offsetMin,
                              Vector2 offsetMax) {
    RectTransform* rt = RectTransform::Create(std::string(name), parent);
    rt->SetStretch({0, 0}, {1, 1}, offsetMin, offsetMax);
    return rt;
}

Image* UIKit::Fill(RectTransform* rect, Color color, float cornerRadius, bool raycastTarget) {
    Image* img = rect->gameObject()->AddComponent<Image>();
    img->SetColor(color);
    img->SetCornerRadius(cornerRadius);
    img->SetRaycastTarget(raycastTarget);
    return img;
}

Image* UIKit::CardPanel(RectTransform* rect, Color color) {
    RectTransform* shadow = Stretch("Shadow", rect->transform(), {6, -16}, {6, -4});
    Fill(shadow, Color(0.05f, 0.08f, 0.2f, 0.25f), 48.0f);
    // A cool rim around the face, thicker at the bottom.
    Fill(rect, Color(0.78f, 0.82f, 0.92f, 1.0f), 48.0f, true); // swallows taps meant for beneath
    // Inset by 8 at the sides and top and 12 at the bottom, which is the width of the rim. The
    // caller gets the face's image, so recolouring it leaves the rim alone.
    RectTransform* face = Stretch("Face", rect->transform(), {8, 12}, {-8, -8});
    return Fill(face, color, 42.0f);
}

Text* UIKit::Label(engine::Transform* parent, std::string_view text, float size, Color color,
                   engine::TextAnchor align) {
    RectTransform* rt = Stretch("Text", parent);
    Text* t = rt->gameObject()->AddComponent<Text>();
    t->SetText(text);
    t->SetFontSize(size);
    t->SetColor(color);
    t->SetAlignment(align);
    t->SetRaycastTarget(false);
    // One line unless asked otherwise; long words and translations shrink to fit their box.
    t->SetWrap(false);
    t->SetBestFit(true, size * 0.5f, size);
    return t;
}

Text* UIKit::Title(engine::Transform* parent, std::string_view text, float size, Color color, Color outline) {
    Text* t = Label(parent, text, size, color);
    t->SetBold(true);
    // 6% of the size, but at least 3: size 60 gives 3.6, and sizes below 50 get 3.
    t->SetOutline(true, outline, std::fmax(3.0f, size * 0.06f));
    t->SetShadow(true, Color(0, 0, 0, 0.25f), {0, -4});
    return t;
}

Image* UIKit::IconImage(engine::Transform* parent, Icon icon, Vector2 anchor, Vector2 position, Vector2 size,
                        Color color) {
    RectTransform* rt = Box("Icon", parent, anchor, position, size);
    Image* img = rt->gameObject()->AddComponent<Image>();
    img->SetSprite(IconSprite(icon));
    img->SetPreserveAspect(true);
    img->SetColor(color);
    // Taps pass through the icon to what lies beneath, such as a button's touch area.
    img->SetRaycastTarget(false);
    return img;
}

UIKit::ButtonParts UIKit::MakeButton(engine::Transform* parent, std::string_view name, std::string_view text,
                                     Vector2 anchor, Vector2 position, Vector2 size, Color color, Icon icon,
                                     float fontSize, bool pressAnimation) {
    ButtonParts b;
    const float radius = std::fmin(size.y * 0.5f, 34.0f);
    b.rect = Box(name, parent, anchor, position, size);
    // The touch area: transparent, the size of the button, so a pressed (shrunk) face keeps it.
    Image* hit = Fill(b.rect, Color::clear(), 0.0f, true);
    (void)hit;
    // The same -10 on both offsets moves the lip down by 10 without changing its size. It is
    // created before the face, which then covers all but that bottom edge.
    RectTransform* lip = Stretch("Lip", b.rect->transform(), {0, -10}, {0, -10});
    b.lip = Fill(lip, Tone(color, -0.32f), radius);
    RectTransform* face = Stretch("Face", b.rect->transform());
    b.face = Fill(face, color, radius);
    // A lighter band on the upper half reads as a glossy, raised face.
    RectTransform* gloss = RectTransform::Create("Gloss", face->transform());
    gloss->SetStretch({0, 0.5f}, {1, 1}, {8, 0}, {-8, -6});
    Fill(gloss, Color(1, 1, 1, 0.16f), radius * 0.8f);
    const bool hasText = !text.empty();
    const bool hasIcon = icon != Icon::Count;
    if (hasIcon) {
        // For a button 100 high with text, the icon is 62 wide and centred 55 from the left, so it
        // ends at 86, and the label starts at 95. Without text the icon moves to the middle. Above
        // a height of about 177 the icon stays at 110.
        float s = std::fmin(size.y * 0.62f, 110.0f);
        Vector2 at = hasText ? Vector2(size.y * 0.55f, 0) : Vector2(0, 0);
        b.icon =
            IconImage(face->transform(), icon, hasText ? Vector2(0, 0.5f) : Vector2(0.5f, 0.5f), at, {s, s});
        b.icon->SetColor(Color::white());
    }
    if (hasText) {
        RectTransform* holder =
            Stretch("Label", face->transform(), {hasIcon ? size.y * 0.95f : 20.0f, 6}, {-20.0f, -4});
        b.label = Title(holder->transform(), text, fontSize, Color::white(), Tone(color, -0.5f));
    }
    b.button = b.rect->gameObject()->AddComponent<engine::Button>();
    b.button->SetTargetGraphic(b.face);
    if (pressAnimation) b.rect->gameObject()->AddComponent<ButtonAnimator>()->CreatePlaceholder();
    return b;
}

void UIKit::SetButtonColor(const ButtonParts& parts, Color color) {
    if (parts.face) parts.face->SetColor(color);
    if (parts.lip) parts.lip->SetColor(Tone(color, -0.32f));
    // The width was derived from the font size, so it is read back and kept; only the colour
    // changes. The tone factors here have to match those in MakeButton. Icon and gloss keep their
    // white.
    if (parts.label) parts.label->SetOutline(true, Tone(color, -0.5f), parts.label->outlineWidth());
}

} // namespace Game::UI
