/*
 * Builds a small lit scene and a UI panel by hand in a real window, draws a few frames and
 * requests one picture at /tmp/smoke.png. Apart from the check that the host opened, nothing is
 * asserted.
 */
#include <gtest/gtest.h>

#include "platform/core/GameObject.h"
#include "platform/host/sdl/DesktopHost.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderWorld.h"
#include "platform/render/TextLabel.h"
#include "platform/render/gl/GlScreenshot.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

using namespace engine;

TEST(Smoke, Draws) {
    DesktopOptions o;
    o.fixedFrameTime = 1.0f / 60.0f;
    o.audio = false;
    DesktopHost host(o);
    ASSERT_TRUE(host.ok()) << host.error();
    auto* camGo = GameObject::Create("Cam");
    camGo->AddComponent<Camera>();
    camGo->transform()->SetPosition({0, 4, -8});
    camGo->transform()->SetEulerAngles({20, 0, 0});
    auto* lightGo = GameObject::Create("Sun");
    lightGo->AddComponent<Light>();
    lightGo->transform()->SetEulerAngles({50, 30, 0});
    // The meshes are held by shared pointers because several renderers use the same one: two get
    // the box and three the sphere.
    auto box = std::make_shared<Mesh>(MeshBuilder::Box({1, 1, 1}, Color(1, 0.5f, 0.2f)));
    auto sph = std::make_shared<Mesh>(MeshBuilder::Sphere(0.6f, Color(0.3f, 0.7f, 1.0f)));
    auto plane = std::make_shared<Mesh>(MeshBuilder::Plane({20, 40}, Color(0.5f, 0.8f, 0.4f)));
    auto* g = GameObject::Create("Ground");
    g->AddComponent<MeshRenderer>(plane);
    for (int i = 0; i < 5; ++i) {
        auto* b = GameObject::Create("Box");
        // Even i gives a sphere and odd i a box, though each object is named Box. With i from 0 to
        // 4, x runs from -4 to 4 in steps of 2.
        b->AddComponent<MeshRenderer>(i % 2 ? box : sph);
        b->transform()->SetPosition({-4.0f + 2.0f * i, 0.6f, 2.0f});
    }
    auto* lab = GameObject::Create("Label");
    // Latin and Chinese characters share one string, here in the world and again in the UI text,
    // so both text paths must draw glyphs beyond ASCII.
    auto* tl = lab->AddComponent<TextLabel>("Hello 你好", 0.8f);
    tl->outlineWidth = 0.1f;
    lab->transform()->SetPosition({0, 2.5f, 2});
    RenderWorld::Get()->settings.fog = true;
    Canvas* canvas = Canvas::Create("UI");
    auto* panel = RectTransform::Create("Panel", canvas->transform());
    panel->SetSizeDelta({600, 200});
    panel->SetAnchoredPosition({0, -600});
    auto* img = panel->gameObject()->AddComponent<Image>();
    img->SetColor(Color(1, 0.8f, 0.2f));
    img->SetCornerRadius(40);
    auto* trt = RectTransform::Create("Text", panel->transform());
    trt->SetSizeDelta({600, 200});
    auto* txt = trt->gameObject()->AddComponent<Text>();
    txt->SetText("Play 开始");
    txt->SetFontSize(80);
    txt->SetAlignment(TextAnchor::MiddleCenter);
    txt->SetOutline(true, Color(0.2f, 0.1f, 0, 1), 4);
    // Three frames pass before the request. The picture is taken from a frame drawn after it, so
    // the extra Step is needed.
    host.Run(3);
    host.RequestScreenshot("/tmp/smoke.png");
    host.Step();
}
