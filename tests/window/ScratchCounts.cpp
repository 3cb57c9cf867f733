/*
 * Prints triangle counts of sampled characters and built props to stdout, then, in a second test,
 * runs the art gallery in a desktop window that takes a screenshot. Neither test asserts anything.
 */
#include <gtest/gtest.h>
#include <cstdio>
#include "platform/art/ArtKit.h"
#include "platform/art/CharacterBuilder.h"
#include "platform/art/PropBuilder.h"
#include "platform/host/HeadlessHost.h"
#include "platform/host/sdl/ArtGallery.h"
#include "platform/render/MeshRenderer.h"
#include "platform/core/GameObject.h"
using namespace engine;
// Walks the hierarchy under go with an explicit stack, last child first. Objects without a mesh
// add nothing, but their children are still visited. The per-mesh lines appear before the caller's
// total, since the argument is evaluated first.
static int Tris(GameObject* go) {
    int n = 0;
    for (auto* r : {go}) (void)r;
    std::vector<Transform*> st{go->transform()};
    while (!st.empty()) { Transform* t = st.back(); st.pop_back();
        if (auto* mr = t->gameObject()->GetComponent<MeshRenderer>()) if (mr->mesh) { n += mr->mesh->triangleCount(); printf("   %s %d\n", t->gameObject()->name().c_str(), mr->mesh->triangleCount()); }
        for (auto* c : t->children()) st.push_back(c); }
    return n;
}
TEST(Scratch, Counts) {
    HeadlessHost host;
    ArtKit kit;
    auto looks = ArtGallery::SampleLooks();
    for (size_t i = 0; i < looks.size(); ++i) { auto p = CharacterBuilder::Build(kit, looks[i]); printf("look %zu: %d\n", i, Tris(p.root)); }
    // Kinds are walked as integers from 0 through Coin, so a kind numbered above Coin is not
    // printed.
    for (int k = 0; k <= (int)PropBuilder::Kind::Coin; ++k) printf("prop %d: %d\n", k, Tris(PropBuilder::Build(kit, (PropBuilder::Kind)k)));
    printf("pile: %d\n", Tris(PropBuilder::BuildMoneyPile(kit, 5)));
    printf("key: %d\n", Tris(PropBuilder::BuildKey(kit)));
    printf("road: %d\n", Tris(PropBuilder::BuildRoad(kit, 4)));
}
#include <cstdlib>
#include "platform/host/sdl/DesktopHost.h"
TEST(Scratch, Shot) {
    const char* f = std::getenv("SHOT_FRAMES");
    if (!f) GTEST_SKIP();
    DesktopOptions o; o.fixedFrameTime = 1.0f/60; o.audio=false; o.paceFrames=false; o.vsync=false;
    o.screenshotPath = "/tmp/shot.png"; o.screenshotFrames = atoi(f);
    DesktopHost host(o);
    ArtGallery::Create();
    host.Run(100000);
}
