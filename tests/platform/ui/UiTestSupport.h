#pragma once
// A headless world with one canvas, helpers to build rectangles and to drive
// touches at screen points.
#include <memory>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/host/HeadlessHost.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace uitest {

using namespace engine;

inline HeadlessHost::Options Screen(int width, int height, float dpi = 326.0f) {
    HeadlessHost::Options o;
    o.screenWidth = width;
    o.screenHeight = height;
    o.dpi = dpi;
    return o;
}

class UiWorld {
public:
    explicit UiWorld(HeadlessHost::Options options = Screen(1080, 1920))
        : host(std::make_unique<HeadlessHost>(options)) {
        canvas = Canvas::Create("Canvas");
    }

    // A rectangle with a point anchor at anchor, centred (pivot 0.5) at `position` from it.
    RectTransform* Box(const char* name, Transform* parent, Vector2 anchor, Vector2 position, Vector2 size) {
        RectTransform* rt = RectTransform::Create(name, parent ? parent : canvas->transform());
        rt->SetAnchors(anchor, anchor);
        rt->SetAnchoredPosition(position);
        rt->SetSizeDelta(size);
        return rt;
    }
    // A box in the canvas centre with an image.
    Image* Panel(const char* name, Vector2 position, Vector2 size, Transform* parent = nullptr) {
        RectTransform* rt = Box(name, parent, {0.5f, 0.5f}, position, size);
        return rt->gameObject()->AddComponent<Image>();
    }

    // Screen centre of a rectangle.
    static Vector2 Center(const RectTransform* rt) {
        Vector3 c[4];
        rt->GetWorldCorners(c);
        return {(c[0].x + c[2].x) * 0.5f, (c[0].y + c[2].y) * 0.5f};
    }

    void Tap(Vector2 at) {
        host->script().Tap(host->frame(), at, 2);
        host->Run(4);
    }
    void Press(Vector2 at, int id = 0) {
        host->script().Add(host->frame(), TouchScript::Kind::Down, id, at);
        host->Step();
    }
    void Move(Vector2 to, int id = 0) {
        host->script().Add(host->frame(), TouchScript::Kind::Move, id, to);
        host->Step();
    }
    void Release(Vector2 at, int id = 0) {
        host->script().Add(host->frame(), TouchScript::Kind::Up, id, at);
        host->Step();
    }
    // Press, move in `steps` frames, release; then let two frames pass.
    void Drag(Vector2 from, Vector2 to, int steps = 10) {
        host->script().Drag(host->frame(), from, to, steps);
        host->Run(steps + 4);
    }

    std::unique_ptr<HeadlessHost> host;
    Canvas* canvas = nullptr;
};

} // namespace uitest
